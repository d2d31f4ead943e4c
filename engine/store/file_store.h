#pragma once
// The store behind the Store service, kept in a file on disk.

#include <chrono>
#include <map>
#include <string>

#include "engine/services.h"
#include "engine/trace/recorder.h"

namespace engine {

// Integers by key in `key=value` lines; every write merges this game's
// changes into the file as it is then and replaces it atomically. An empty
// path keeps them in memory only. A write that cannot be made waits in
// memory for the next one.
class FileStore final : public Store {
public:
    FileStore(Recorder& recorder, std::string path);
    ~FileStore() override;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;
    int getInt(const std::string& key, int defaultValue) override;
    void setInt(const std::string& key, int value) override;
    // As the game ends: writes what still waits, or says what is lost.
    void saveWaiting();

private:
    void load();
    bool save(std::string& error, std::chrono::milliseconds lockWait);
    void saveNow();
    bool waiting() const;
    void warnUnreadable(const std::string& error);
    Recorder& recorder_;
    std::string path_;
    std::map<std::string, int> values_;
    std::map<std::string, int> changed_;  // written here, not yet in the file
    bool unreadable_ = false;             // exists but cannot be read: never replaced
    bool writeFailing_ = false;           // the last write failed (and said so)
};

}  // namespace engine
