#include "mp3_encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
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

// Samples of a loop's own end put before its start, and of its start after
// its end: an encoder that starts from silence smears its first and last
// frames, and a loop's seam would carry that smear as a tick every turn.
// Fed the loop as if it ran on, the encoder codes the seam like any other
// moment, and the extra samples are then skipped by the decoder.
constexpr std::size_t kLoopLead = 1728;

std::vector<float> runOn(const std::vector<float>& turn, std::size_t lead) {
    const std::size_t n = turn.size();
    std::vector<float> out;
    out.reserve(n + 2 * lead);
    for (std::size_t i = 0; i < lead; ++i) out.push_back(turn[(n - lead % n + i) % n]);
    out.insert(out.end(), turn.begin(), turn.end());
    for (std::size_t i = 0; i < lead; ++i) out.push_back(turn[i % n]);
    return out;
}

// The info tag's own check: CRC-16 (polynomial 0x8005, bits reflected).
std::uint16_t crc16(const std::uint8_t* data, std::size_t size) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

// Adds `lead` to the samples the info frame tells a decoder to skip at the
// start and to drop at the end (twelve bits each), and renews its check.
void skipLeadOnDecode(std::vector<std::uint8_t>& frame, std::size_t lead) {
    // The encoder's fields follow the frame's "Info" header and its 120
    // bytes of counts and seek table; the skip counts sit 21 bytes in and
    // the check, over everything before it, 34 bytes in.
    const char* info = "Info";
    const auto at = std::search(frame.begin(), frame.end(), info, info + 4);
    const std::size_t tag = static_cast<std::size_t>(at - frame.begin()) + 120;
    if (at == frame.end() || tag + 36 > frame.size() || std::memcmp(&frame[tag], "LAME", 4) != 0)
        throw std::runtime_error("MP3 encoder: info frame not as expected");
    std::uint8_t* skip = &frame[tag + 21];
    const std::size_t delay = static_cast<std::size_t>((skip[0] << 4) | (skip[1] >> 4)) + lead;
    const std::size_t padding = static_cast<std::size_t>(((skip[1] & 0x0F) << 8) | skip[2]) + lead;
    if (delay > 0xFFF || padding > 0xFFF)
        throw std::runtime_error("MP3 encoder: a loop's lead does not fit the info frame");
    skip[0] = static_cast<std::uint8_t>(delay >> 4);
    skip[1] = static_cast<std::uint8_t>(((delay & 0x0F) << 4) | (padding >> 8));
    skip[2] = static_cast<std::uint8_t>(padding & 0xFF);
    const std::uint16_t crc = crc16(frame.data(), tag + 34);
    frame[tag + 34] = static_cast<std::uint8_t>(crc >> 8);
    frame[tag + 35] = static_cast<std::uint8_t>(crc & 0xFF);
}

}  // namespace

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& sound, int kbps, bool loop) {
    const std::size_t lead = loop && !sound.empty() ? kLoopLead : 0;
    const std::vector<float> samples = lead > 0 ? runOn(sound, lead) : sound;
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
    tag.resize(tagSize);
    if (lead > 0) skipLeadOnDecode(tag, lead);
    std::copy_n(tag.begin(), tagSize, out.begin());
    return out;
}

}  // namespace sound
