// barbershop_palette IN.png OUT.png [REPORT]: writes the picture for the
// web's data, a palette PNG where it looks the same (see palette.h), else
// the original bytes, and prints what it decided and what it measured (into
// REPORT when given).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tools/web_data/palette.h"

// Runs one picture through paletteVersion and puts the outcome in place of OUT. Wrong arguments
// return 2, and any exception along the way is printed with the input's path and returns 1. The
// picture is written before the report, so a report that cannot be written still leaves the
// finished picture behind.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: barbershop_palette IN.png OUT.png [REPORT]\n";
        return 2;
    }
    const std::filesystem::path in = argv[1];
    const std::filesystem::path out = argv[2];
    try {
        std::ifstream file(in, std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        // A file that could not be opened is caught here, before its missing bytes reach the
        // decoder.
        if (!file) throw std::runtime_error("cannot read the file");
        const web_data::PaletteResult result = web_data::paletteVersion(bytes.str());
        std::filesystem::path part = out;
        part += ".part";
        {
            // Closed at the end of this block, so the rename moves a finished file and OUT never
            // holds half a picture.
            std::ofstream written(part, std::ios::binary | std::ios::trunc);
            written.write(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
            if (!written) throw std::runtime_error("cannot write " + part.string());
        }
        std::filesystem::rename(part, out);
        char line[256];
        // snprintf cuts the line at 255 characters, so a long file name shortens the report and
        // cannot overrun the buffer. The quality reads 0 when the original was kept, and fractions
        // become percentages: a mean of 0.004 prints as 0.400%.
        std::snprintf(line, sizeof line,
                      "%s: %s (quality %d), %zu -> %zu bytes, mean difference %.3f%%, %.3f%% of "
                      "pixels visibly off%s%s",
                      in.filename().c_str(), result.palette ? "palette" : "kept", result.quality,
                      bytes.str().size(), result.bytes.size(), 100 * result.difference.mean,
                      100 * result.difference.visible, result.why.empty() ? "" : ": ",
                      result.why.c_str());
        if (argc == 4) {
            std::ofstream report(argv[3], std::ios::trunc);
            report << line << "\n";
            if (!report) throw std::runtime_error(std::string("cannot write ") + argv[3]);
        } else {
            std::cout << line << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "barbershop_palette: " << in.string() << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
