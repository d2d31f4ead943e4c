#pragma once
// The engine's own services behind the interfaces in services.h, and the
// recorder that writes every call to the outside into the trace and the
// event list in the order the calls are made.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/audio_device.h"
#include "engine/backend/core.h"
#include "engine/internal/picture_load.h"
#include "engine/services.h"
#include "engine/trace.h"

namespace engine {

class Recorder {
public:
    explicit Recorder(std::function<double()> clock) : clock_(std::move(clock)) {}

    Trace& trace() { return trace_; }
    const std::vector<CoreEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    void setLogSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }

    void scene(const std::string& name, double fade);
    void host(const std::string& message);
    void log(const std::string& text);
    void music(const std::string& file, bool loop);
    void musicStop();
    void effect(const std::string& file, bool loop);
    void effectsStopped();
    void store(const std::string& key, int value);
    void end();

private:
    CoreEvent& add(const char* type, std::string name = {});
    std::function<double()> clock_;
    Trace trace_;
    std::vector<CoreEvent> events_;
    std::function<void(const std::string&)> sink_;
};

// Where the assets folder is. Every file of it the game opens has its path
// made here, which names the file to whoever listens (see CoreOptions).
class AssetFiles {
public:
    AssetFiles(std::string dir, std::function<void(const std::string&)> onOpened)
        : dir_(std::move(dir)), onOpened_(std::move(onOpened)) {}
    std::string open(const std::string& file) const;

private:
    std::string dir_;
    std::function<void(const std::string&)> onOpened_;
};

class TextureCache final : public Textures {
public:
    TextureCache(Recorder& recorder, const AssetFiles& files, Arrivals& arrivals);
    ~TextureCache() override;
    std::shared_ptr<Texture> get(const std::string& file) override;
    std::size_t bytesHeld() const override;  // decoded pixels
    void clear() override { cache_.clear(); }

    // Starts decoding on a loader thread, if it still waits.
    void decodeAhead(const std::shared_ptr<Texture>& texture);
    // Pictures the loader threads have decoded become their textures' own
    // (what the cache holds is then what it says it holds).
    void collectDecoded();
    // Forgets every picture nothing else holds, except those named in `keep`.
    void dropUnused(const std::set<std::string>& keep);
    // The pictures something besides the cache holds.
    std::set<std::string> namesInUse() const;

private:
    std::function<void(const std::string&)> errorSink();
    Recorder& recorder_;
    const AssetFiles& files_;
    Arrivals& arrivals_;
    std::unordered_map<std::string, std::shared_ptr<Texture>> cache_;
    std::vector<std::weak_ptr<Texture>> decoding_;  // given to the loader threads
    std::shared_ptr<bool> alive_;  // a decode finished after the cache is gone reports nothing
    PictureLoader loader_;         // last: its threads stop before the rest goes
};

class AudioService final : public Audio {
public:
    AudioService(Recorder& recorder, std::unique_ptr<AudioDevice> device, const AssetFiles& files,
                 Arrivals& arrivals)
        : recorder_(recorder), device_(std::move(device)), files_(files), arrivals_(arrivals) {}
    void playMusic(const std::string& file, bool loop) override;
    void stopMusic() override;
    void playEffect(const std::string& file, bool loop) override;
    void stopAllEffects() override;
    // Music asked for before its file had come starts once it has (each frame).
    void startArrivedMusic();

private:
    struct Music {
        std::string file;
        bool loop = false;
    };
    void startMusic(const Music& music);
    void reportMissing(const std::string& file);
    Recorder& recorder_;
    std::unique_ptr<AudioDevice> device_;
    const AssetFiles& files_;
    Arrivals& arrivals_;
    std::set<std::string> reported_;
    std::optional<Music> waitingMusic_;
};

// Integers by key in `key=value` lines; every write merges this game's
// changes into the file as it is then and replaces it atomically. An empty
// path keeps them in memory only.
class FileStore final : public Store {
public:
    FileStore(Recorder& recorder, std::string path);
    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;

private:
    void load();
    bool save(std::string& error);
    void warnUnreadable(const std::string& error);
    Recorder& recorder_;
    std::string path_;
    std::map<std::string, int> values_;
    std::map<std::string, int> changed_;  // written here, not yet in the file
    bool unreadable_ = false;             // exists but cannot be read: never replaced
};

class HostService final : public Host {
public:
    explicit HostService(Recorder& recorder) : recorder_(recorder) {}
    void send(const std::string& name) override { recorder_.host(name); }

private:
    Recorder& recorder_;
};

std::string joinPath(const std::string& dir, const std::string& file);

}  // namespace engine
