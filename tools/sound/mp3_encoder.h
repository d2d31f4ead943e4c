#pragma once
// Mono MP3 at 44.1 kHz, constant bit rate, with an info frame that tells a
// decoder how many samples the encoder added before and after the sound, so
// that it decodes to exactly the samples given (and a loop stays seamless).
// Nothing in the file depends on the time or the machine it was made on.
// A loop is coded as one turn of a sound that runs on, so that its seam is
// coded as cleanly as any other moment of it.

#include <cstdint>
#include <vector>

namespace sound {

std::vector<std::uint8_t> encodeMp3(const std::vector<float>& samples, int kbps, bool loop);

}  // namespace sound
