#pragma once
// The store behind the Store service, kept in a file on disk.

#include <map>
#include <string>

#include "engine/services.h"
#include "engine/trace/recorder.h"

namespace engine {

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

}  // namespace engine
