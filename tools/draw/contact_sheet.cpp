/*
 * Lays out the pictures named in a manifest as labelled thumbnails on numbered PNG sheets.
 * makeContactSheets takes the entries 24 at a time, loads each through readPicture and fits it
 * into a cell over a checkerboard. readPicture chooses between libjpeg and cairo's PNG loader, and
 * either way returns a surface that frees itself. A picture that throws while loading only changes
 * its own label, and the rest of the sheet goes on. Unlike Canvas, this code draws in cairo's own
 * coordinates, with y growing downwards.
 */
#include "contact_sheet.h"

#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "canvas.h"
#include "manifest.h"

namespace draw {

namespace {

namespace fs = std::filesystem;

using SurfacePtr = std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)>;

SurfacePtr readJpeg(const fs::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file.get());
    jpeg_read_header(&info, TRUE);
    // Must stand between reading the header, which sets a default, and starting the decompression,
    // which fixes the output format and size used below.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h),
                       &cairo_surface_destroy);
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.output_scanline < info.output_height) {
        // The row number is taken before the read, because jpeg_read_scanlines advances
        // output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        auto* px = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        // Packs each pixel into one word: red 255, green 128 and blue 0 become 0xffff8000.
        for (int x = 0; x < w; ++x)
            px[x] = 0xff000000u | (unsigned{row[x * 3]} << 16) | (unsigned{row[x * 3 + 1]} << 8) |
                    row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Tells cairo that the pixels were changed behind its back, so it doesn't use stale copies.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

SurfacePtr readPicture(const fs::path& path) {
    if (path.extension() == ".jpg") return readJpeg(path);
    SurfacePtr s(cairo_image_surface_create_from_png(path.c_str()), &cairo_surface_destroy);
    // On failure cairo returns a surface in an error state, not a null pointer, so the status has
    // to be asked for.
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot read " + path.string());
    return s;
}

}  // namespace

void makeContactSheets(const fs::path& manifest, const fs::path& assets, const fs::path& out) {
    const auto entries = readManifest(manifest);
    fs::create_directories(out);
    constexpr int kColumns = 6, kRows = 4, kCell = 300, kLabel = 34;
    const int perSheet = kColumns * kRows;
    // 30 entries give two sheets, the second with 6 pictures. An empty manifest gives none, though
    // the output directory is still created.
    for (size_t first = 0; first < entries.size(); first += perSheet) {
        const int sheetNumber = static_cast<int>(first / perSheet) + 1;
        cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kColumns * kCell,
                                                            kRows * (kCell + kLabel));
        cairo_t* cr = cairo_create(sheet);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.33);
        cairo_paint(cr);
        for (size_t i = first; i < std::min(entries.size(), first + perSheet); ++i) {
            const int slot = static_cast<int>(i - first);
            // Slots fill row by row: slot 8 is column 2 of row 1, so x = 600 and y = 334. The
            // integer division is what finds the row.
            const double x = (slot % kColumns) * kCell, y = (slot / kColumns) * (kCell + kLabel);
            // Checkers show what is transparent.
            for (int cy = 0; cy < kCell; cy += 20)
                for (int cx = 0; cx < kCell; cx += 20) {
                    const bool dark = ((cx + cy) / 20) % 2;
                    cairo_set_source_rgb(cr, dark ? 0.78 : 0.9, dark ? 0.78 : 0.9,
                                         dark ? 0.8 : 0.92);
                    cairo_rectangle(cr, x + cx, y + cy, 20, 20);
                    cairo_fill(cr);
                }
            const ManifestEntry& e = entries[i];
            std::string label = e.name;
            // Loading throws before cairo_save is reached, so a failed picture leaves the context
            // as it was for the label.
            try {
                SurfacePtr pic = readPicture(assets / e.name);
                const int w = cairo_image_surface_get_width(pic.get()),
                          h = cairo_image_surface_get_height(pic.get());
                // Shrinks to fit with 5 units free on each side, but never enlarges. A 580x290
                // picture gets scale 0.5 and is drawn 290x145, centred in the cell.
                const double s = std::min(1.0, std::min((kCell - 10.0) / w, (kCell - 10.0) / h));
                cairo_save(cr);
                cairo_translate(cr, x + (kCell - w * s) / 2, y + (kCell - h * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, pic.get(), 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                label += "  " + std::to_string(w) + "x" + std::to_string(h);
            } catch (const std::exception& ex) {
                // An unreadable PNG ends here just like an absent file, so both get this label.
                label += "  MISSING";
            }
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 15);
            // The text baseline lies 22 below the cell, inside the 34 high strip kept for labels.
            cairo_move_to(cr, x + 6, y + kCell + 22);
            cairo_show_text(cr, label.c_str());
        }
        cairo_destroy(cr);
        const fs::path file = out / ("sheet_" + std::to_string(sheetNumber) + ".png");
        cairo_surface_write_to_png(sheet, file.c_str());
        cairo_surface_destroy(sheet);
        std::cout << file.string() << "\n";
    }
}

}  // namespace draw
