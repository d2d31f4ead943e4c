#pragma once
// The window's sound output.

#include <memory>
#include <string>

#include "engine/backend/audio_device.h"

namespace engine::sdl {

// SDL2_mixer output: music streamed and looped, effects as chunks cached by
// path. When no sound device can be opened it gives a silent device and puts
// the reason in `warning`, so the game still plays.
std::unique_ptr<AudioDevice> openMixerAudio(std::string& warning);

}  // namespace engine::sdl
