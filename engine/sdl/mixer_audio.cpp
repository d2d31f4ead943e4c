// Sound through SDL2_mixer. Music is streamed by SDL2_mixer's music player
// and kept loaded after a stop, so the home scene's toggle restarts it at
// once; effects are decoded once into chunks and cached by path, since the
// tools play the same few sounds over and over.

#include "engine/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

namespace engine::sdl {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkBytes = 2048;
constexpr int kFirstChannels = 16;
constexpr int kMostChannels = 128;

class MixerAudioDevice : public AudioDevice {
public:
    ~MixerAudioDevice() override {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
        for (auto& [path, music] : music_) Mix_FreeMusic(music);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool playMusic(const std::string& path, bool loop) override {
        Mix_Music* music = musicFor(path);
        if (music == nullptr) return false;
        // SDL2_mixer counts plays: -1 for ever, 1 once.
        return Mix_PlayMusic(music, loop ? -1 : 1) == 0;
    }

    void stopMusic() override { Mix_HaltMusic(); }

    bool playEffect(const std::string& path, bool loop) override {
        Mix_Chunk* chunk = chunkFor(path);
        if (chunk == nullptr) return false;
        int loops = loop ? -1 : 0;
        if (Mix_PlayChannel(-1, chunk, loops) >= 0) return true;
        // Every channel busy: a child tapping fast should still hear each tap.
        int channels = Mix_AllocateChannels(-1);
        if (channels < kMostChannels) Mix_AllocateChannels(channels * 2);
        Mix_PlayChannel(-1, chunk, loops);
        return true;  // the file is fine even when no channel was left
    }

    void stopAllEffects() override { Mix_HaltChannel(-1); }

private:
    Mix_Music* musicFor(const std::string& path) {
        auto found = music_.find(path);
        if (found != music_.end()) return found->second;
        Mix_Music* music = Mix_LoadMUS(path.c_str());
        if (music != nullptr) music_[path] = music;
        return music;
    }

    Mix_Chunk* chunkFor(const std::string& path) {
        auto found = chunks_.find(path);
        if (found != chunks_.end()) return found->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (chunk != nullptr) chunks_[path] = chunk;
        return chunk;
    }

    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace

std::unique_ptr<AudioDevice> openMixerAudio(std::string& warning) {
    warning.clear();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warning = std::string("no sound: ") + SDL_GetError();
        return std::make_unique<SilentAudioDevice>();
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        warning = std::string("no sound: MP3 is not supported here: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioDevice>();
    }
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        warning = std::string("no sound: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return std::make_unique<SilentAudioDevice>();
    }
    Mix_AllocateChannels(kFirstChannels);
    return std::make_unique<MixerAudioDevice>();
}

}  // namespace engine::sdl
