// The persistent integer store: `key=value` lines, one integer a line.
// Two games may run with the same data folder, so a write never trusts what
// it read at the start: under a lock beside the file it reads the file
// again, applies only the keys this game has changed since its last write,
// and replaces the whole file through a fresh temporary file flushed to disk,
// so the file on disk is always an old or a new version, never half. Lines
// it cannot read are carried through; a file it cannot read is never
// replaced. A write that cannot be made now (the lock held elsewhere, a
// full disk) stays in memory and goes with the next write, or on leaving.

#include <filesystem>

#include "engine/backend/core.h"
#include "engine/core/paths.h"
#include "engine/store/file_store.h"
#include "engine/store/store_file.h"
#include "engine/store/store_text.h"

namespace engine {

namespace {

// Enough to see what is wrong with a damaged file, not a screenful of it.
constexpr std::size_t kLineWarnings = 10;

// On leaving nothing waits for the next write, so the lock is waited for a
// little longer (still bounded: a stopped game may hold it for ever).
constexpr std::chrono::milliseconds kLeavingLockWait{1000};

}  // namespace

std::string storeFileIn(const std::string& dataDir) { return joinPath(dataDir, "store.txt"); }
std::string storeLockOf(const std::string& storeFile) { return storeFile + ".lock"; }

FileStore::FileStore(Recorder& recorder, std::string path)
    : recorder_(recorder), path_(std::move(path)) {
    load();
}

// The last chance for changes still waiting; whoever wanted to hear about a
// failure has asked already (saveWaiting).
FileStore::~FileStore() {
    if (!waiting()) return;
    std::string error;
    save(error, kLeavingLockWait);
}

void FileStore::warnUnreadable(const std::string& error) {
    if (unreadable_) return;
    unreadable_ = true;
    recorder_.log("store: cannot read " + path_ + ": " + error +
                  "; it is left as it is, and changes are kept for this run only");
}

void FileStore::load() {
    if (path_.empty()) return;
    std::string text, error;
    const store_file::Read read = store_file::readWhole(path_, text, error);
    if (read == store_file::Read::Failed) warnUnreadable(error);
    if (read != store_file::Read::Ok) return;  // no file yet: every key has its default
    store_text::Parsed parsed = store_text::parse(text);
    values_ = std::move(parsed.values);
    for (std::size_t i = 0; i < parsed.kept.size() && i < kLineWarnings; ++i) {
        const store_text::KeptLine& line = parsed.kept[i];
        recorder_.log("store: skipping line " + std::to_string(line.number) + " of " + path_ +
                      ": \"" + store_text::printable(line.text) +
                      "\" is not key=value with a 32-bit integer (kept in the file)");
    }
    if (parsed.kept.size() > kLineWarnings) {
        recorder_.log("store: and " + std::to_string(parsed.kept.size() - kLineWarnings) +
                      " more such lines in " + path_);
    }
}

bool FileStore::save(std::string& error, std::chrono::milliseconds lockWait) {
    std::error_code ec;
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    store_file::Lock lock(path_, lockWait);
    if (!lock.ok()) {
        error = lock.error();
        return false;
    }
    std::string onDisk, readError;
    if (store_file::readWhole(path_, onDisk, readError) == store_file::Read::Failed) {
        warnUnreadable(readError);
        return true;  // nothing more to say: the warning told why
    }
    store_file::removeLeftovers(path_);
    if (!store_file::replace(path_, store_text::merged(onDisk, changed_), error)) return false;
    changed_.clear();
    return true;
}

bool FileStore::waiting() const { return !path_.empty() && !unreadable_ && !changed_.empty(); }

// Said when writing starts to fail and when it works again, not at every
// write in between.
void FileStore::saveNow() {
    std::string error;
    const bool saved = save(error, store_file::kLockWait);
    if (saved && writeFailing_) {
        recorder_.log("store: " + path_ + " is written again, with every change kept meanwhile");
    } else if (!saved && !writeFailing_) {
        recorder_.log("store: cannot write " + path_ + ": " + error +
                      " (the values are kept in memory and written at the next write or when "
                      "the game ends)");
    }
    writeFailing_ = !saved;
}

void FileStore::saveWaiting() {
    if (!waiting()) return;
    std::string error;
    if (save(error, kLeavingLockWait)) return;
    recorder_.log("store: cannot write " + path_ + " as the game ends: " + error + "; " +
                  std::to_string(changed_.size()) + " changed value(s) of this run are lost");
    changed_.clear();
}

int FileStore::getInt(const std::string& key, int defaultValue) {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second;
}

void FileStore::setInt(const std::string& key, int value) {
    if (!store_text::isSaneKey(key)) {
        recorder_.log("store: refusing key \"" + store_text::printable(key) +
                      "\": it must be non-empty, without '=' or line breaks");
        return;
    }
    values_[key] = value;
    changed_[key] = value;
    recorder_.store(key, value);
    if (waiting()) saveNow();
}

std::string mergedStoreText(std::string_view kept, std::string_view changes) {
    return store_text::merged(kept, store_text::parse(changes).values);
}

}  // namespace engine
