#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "voice.h"

namespace sound {
namespace {

struct LameDeleter {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

void check(int status, const char* what) {
    if (status < 0) throw std::runtime_error(std::string("MP3 encoder: ") + what + " failed");
}

}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int kbps) {
    std::unique_ptr<lame_global_flags, LameDeleter> lame(lame_init());
    if (!lame) throw std::runtime_error("MP3 encoder: cannot start");
    lame_global_flags* gf = lame.get();
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 2);
    // The info frame carries the encoder delay and padding; no ID3 tag, so
    // no dates or names end up in the file.
    lame_set_bWriteVbrTag(gf, 1);
    lame_set_write_id3tag_automatic(gf, 0);
    lame_set_findReplayGain(gf, 0);
    check(lame_init_params(gf), "setting up");

    const int count = static_cast<int>(samples.size());
    std::vector<std::uint8_t> out(static_cast<std::size_t>(count + count / 4 + 7200));
    int written = lame_encode_buffer_ieee_float(gf, samples.data(), samples.data(), count,
                                                out.data(), static_cast<int>(out.size()));
    check(written, "encoding");
    std::size_t used = static_cast<std::size_t>(written);
    out.resize(used + 7200);
    written = lame_encode_flush(gf, out.data() + used, static_cast<int>(out.size() - used));
    check(written, "flushing");
    used += static_cast<std::size_t>(written);
    out.resize(used);

    // The encoder left room for the info frame at the very start.
    std::vector<std::uint8_t> tag(8192);
    const std::size_t tagSize = lame_get_lametag_frame(gf, tag.data(), tag.size());
    if (tagSize == 0 || tagSize > tag.size() || tagSize > out.size())
        throw std::runtime_error("MP3 encoder: no info frame");
    std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

}  // namespace sound
