/*
 * Feeds arbitrary bytes to the store, the replay script reader and the particle loader, and
 * returns the first broken rule as text, or an empty string when all held. The store checks work
 * on real files in a folder given by the caller: the first input byte may choose an odd kind of
 * file for the store or its lock, and the rest is its content. The script check works in memory
 * and keeps nothing between calls. The particle check needs a bench that holds one engine and one
 * drawing target across many inputs.
 */
#include "tests/fuzz/loader_checks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/backend/core.h"
#include "engine/engine.h"
#include "engine/headless/headless_engine.h"
#include "engine/particles.h"
#include "engine/sdl_drawing/offscreen_target.h"
#include "engine/store/file_store.h"
#include "engine/store/store_file.h"
#include "engine/store/store_text.h"
#include "game/shell/game_application.h"
#include "host/desktop/script.h"

namespace loader_checks {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the final name over the X's, so it needs a writable buffer. If it fails,
    // path_ stays empty.
    std::string pattern = (fs::temp_directory_path() / "barbershop-loader-XXXXXX").string();
    if (mkdtemp(pattern.data())) path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // remove_all deletes symbolic links without following them, so the real assets that
    // ParticleBench links into its folder survive. The error_code form keeps a failed removal from
    // throwing out of the destructor.
    if (!path_.empty()) fs::remove_all(path_, ignored);
}

bool writeFile(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the fuzz bytes unchanged. A failed open makes the write fail too, so the
    // one test at the end covers both.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The store ------------------------------------------------------------------------

namespace {

bool warnedOfFailure(const engine::Recorder& recorder) {
    return std::any_of(recorder.events().begin(), recorder.events().end(),
                       [](const engine::CoreEvent& e) {
                           // (not a skipped line that merely quotes the word)
                           return e.type == "log" && e.name.rfind("store: cannot", 0) == 0;
                       });
}

std::vector<std::string> keptTexts(const std::string& text) {
    std::vector<std::string> texts;
    // Only the texts are collected, in order, so two files compare equal when their unreadable
    // lines match and stand in the same sequence.
    for (const auto& line : engine::store_text::parse(text).kept) texts.push_back(line.text);
    return texts;
}

}  // namespace

std::string storeProblem(const std::string& bytes, const std::string& folder) {
    const std::string path = folder + "/store.txt";
    if (!writeFile(path, bytes)) return "cannot write " + path;
    const engine::store_text::Parsed before = engine::store_text::parse(bytes);
    engine::Recorder first([] { return 0.0; });
    engine::Recorder other([] { return 0.0; });
    {
        // Two games on the file: each write merges its own key into it.
        engine::FileStore store(first, path);
        // Both stores are opened before either writes, so the second has not seen fuzz.a when it
        // loads. Its save has to merge with what the file holds by then, or the first game's value
        // is lost.
        engine::FileStore second(other, path);
        store.setInt("fuzz.a", 7);
        second.setInt("fuzz.b", -8);
        if (warnedOfFailure(first) || warnedOfFailure(other)) return "a write failed";
    }
    const std::string saved = readFile(path);
    engine::store_text::Parsed after = engine::store_text::parse(saved);
    // Indexing a missing key inserts 0, which differs from both 7 and -8, so a lost key is
    // reported as well as a wrong value.
    if (after.values["fuzz.a"] != 7 || after.values["fuzz.b"] != -8)
        return "one game's write was lost";
    after.values.erase("fuzz.a");
    after.values.erase("fuzz.b");
    // The input may already hold the two test keys, so they are taken out of both sides. With x=2
    // and fuzz.a=1 before, and x=2, fuzz.a=7 and fuzz.b=-8 after, both sides come down to x=2.
    auto expected = before.values;
    expected.erase("fuzz.a");
    expected.erase("fuzz.b");
    if (after.values != expected) return "keys already in the file changed";
    if (keptTexts(saved) != keptTexts(bytes))
        return "lines it cannot read were not kept as they were";
    engine::Recorder third([] { return 0.0; });
    {
        engine::FileStore reloaded(third, path);
        if (reloaded.getInt("fuzz.a", 0) != 7) return "the value written is not read back";
        // Setting the value it already has must leave the file byte for byte as it was, whether
        // the store skips the write or repeats it.
        reloaded.setInt("fuzz.a", 7);
    }
    if (readFile(path) != saved) return "saving a reloaded store changed the file";
    return {};
}

// What else than a store file may sit where the store or its lock should be.
enum class Kind { regular, fifo, folder, zeroLink, nullLink, fifoLink, huge, folderLink, dangling };
// Must equal the number of enumerators in Kind: storeKindProblem takes the input byte modulo this,
// so a kind beyond it would never be picked.
constexpr int kKinds = 9;

namespace {

// Puts a thing of `kind` at `path`, holding `bytes` where it holds anything.
bool makeThing(Kind kind, const std::string& path, const std::string& bytes,
               const std::string& folder) {
    std::error_code ec;
    switch (kind) {
        case Kind::regular: return writeFile(path, bytes);
        // Opening a FIFO for reading normally blocks until a writer comes, so code that opens one
        // carelessly shows up as a hang.
        case Kind::fifo: return mkfifo(path.c_str(), 0644) == 0;
        case Kind::folder: return fs::create_directory(path, ec) && writeFile(path + "/x", bytes);
        // Reading /dev/zero never reaches an end, so a loader that followed this link and read to
        // the end would not return.
        case Kind::zeroLink: fs::create_symlink("/dev/zero", path, ec); break;
        case Kind::nullLink: fs::create_symlink("/dev/null", path, ec); break;
        case Kind::fifoLink:
            if (mkfifo((folder + "/elsewhere").c_str(), 0644) != 0) return false;
            fs::create_symlink(folder + "/elsewhere", path, ec);
            break;
        case Kind::huge: {
            // The content is doubled until it passes the limit. An empty string would stay empty
            // however often it is doubled, so it starts from one newline instead.
            std::string big = bytes.empty() ? "\n" : bytes;
            while (big.size() <= engine::store_file::kMaxBytes) big += big;
            return writeFile(path, big);
        }
        case Kind::folderLink: fs::create_symlink(folder, path, ec); break;
        case Kind::dangling: fs::create_symlink(folder + "/nowhere", path, ec); break;
    }
    // Reached by the link kinds alone; the others have returned their own result above.
    return !ec;
}

// What a thing looks like from outside: its type, where a link points, what
// a file or a folder's file holds.
std::string lookOf(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, not at its target, so a dangling link still has a type and a FIFO
    // behind a link is never opened.
    const fs::file_status status = fs::symlink_status(path, ec);
    std::string look = std::to_string(static_cast<int>(status.type()));
    if (fs::is_symlink(status)) look += " -> " + fs::read_symlink(path, ec).string();
    // A regular file is described by its size, so the huge one need not be read.
    if (fs::is_regular_file(status)) look += " " + std::to_string(fs::file_size(path, ec));
    if (fs::is_directory(status)) look += " " + readFile(path + "/x");
    return look;
}

int linesStarting(const engine::Recorder& recorder, const std::string& start) {
    int n = 0;
    for (const auto& e : recorder.events()) n += e.type == "log" && e.name.rfind(start, 0) == 0;
    return n;
}

void clear(const std::string& folder) {
    std::error_code ec;
    // A link is removed as a link. This matters for folderLink, which points back at this very
    // folder.
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

// A store that is no store file: read as unreadable, said once, left as it
// is, the values kept in memory. A dangling link is no file yet: the store
// is written in its place, never through it.
std::string strangeStoreProblem(Kind kind, const std::string& path, const std::string& folder) {
    const std::string before = lookOf(path);
    engine::Recorder recorder([] { return 0.0; });
    {
        engine::FileStore store(recorder, path);
        store.setInt("fuzz.a", 7);
        store.setInt("fuzz.b", -8);
        // Asks for another save after the two writes; the complaint must not be repeated here, nor
        // when the block ends and the store is destroyed.
        store.saveWaiting();
        if (store.getInt("fuzz.a", 0) != 7 || store.getInt("fuzz.b", 0) != -8)
            return "the values were not kept in memory";
    }
    if (kind == Kind::dangling) {
        // Has to come before the content check: reading path follows links, so a store written
        // through the link would show the right text there too.
        if (fs::exists(folder + "/nowhere")) return "written through a dangling link";
        return readFile(path) == "fuzz.a=7\nfuzz.b=-8\n" ? "" : "the store was not written";
    }
    // Besides the one complaint there is room for two events, one for each setInt, so any further
    // message fails the check.
    if (linesStarting(recorder, "store: cannot read") != 1 || recorder.events().size() != 3)
        return "not said exactly once that the store cannot be read";
    return lookOf(path) == before ? "" : "the store was changed";
}

// A strange lock: a FIFO or a folder still locks; a link is never opened
// (said once, kept in memory, said lost as the game ends), and stays.
std::string strangeLockProblem(const std::string& store, const std::string& lock) {
    const std::string before = lookOf(lock);
    // Sorts the kinds by what is on disk: regular, fifo, folder and huge are expected to lock,
    // while the five link kinds are expected to be refused.
    const bool link = fs::is_symlink(fs::symlink_status(lock));
    engine::Recorder recorder([] { return 0.0; });
    {
        engine::FileStore file(recorder, store);
        file.setInt("fuzz.a", 7);
        file.setInt("fuzz.b", -8);
        file.saveWaiting();
    }
    if (lookOf(lock) != before) return "the lock was changed";
    if (!link) {
        if (linesStarting(recorder, "store:") != 0) return "a lock that locks was complained of";
        // Nothing was placed at the store's path in this case, so the file must hold exactly the
        // two new values.
        return readFile(store) == "fuzz.a=7\nfuzz.b=-8\n" ? "" : "the store was not written";
    }
    // Counted after the block has closed, because the second message comes when the store is
    // destroyed with its values unsaved.
    if (linesStarting(recorder, "store: cannot write") != 2) return "a link as the lock not said";
    return fs::exists(store) ? "the store was written without its lock" : "";
}

}  // namespace

std::string storeKindProblem(const std::string& bytes, const std::string& folder) {
    clear(folder);
    // The cast keeps bytes above 127 positive; a negative remainder would be no Kind at all.
    const int pick = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    const auto kind = static_cast<Kind>(pick % kKinds);
    // The remainder picks the kind and the quotient picks the place. Byte 3 puts a zeroLink at the
    // store; byte 12 gives 12 % 9 = 3 and 12 / 9 = 1, the same link at the lock. Bytes 0 and 18,
    // and an empty input, mean an ordinary store file.
    const bool atTheLock = (pick / kKinds) % 2 == 1;
    const std::string content = bytes.empty() ? bytes : bytes.substr(1);
    const std::string store = folder + "/store.txt";
    const std::string lock = engine::storeLockOf(store);
    if (kind == Kind::regular && !atTheLock) return storeProblem(content, folder);
    if (!makeThing(kind, atTheLock ? lock : store, content, folder))
        return "cannot make the thing to test";
    return atTheLock ? strangeLockProblem(store, lock) : strangeStoreProblem(kind, store, folder);
}

// Replay scripts ----------------------------------------------------------------------

namespace {

bool finitePoint(engine::Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Returns a string literal, or null when the command keeps its limits; scriptProblem adds the line
// number.
const char* commandProblem(const host::ScriptCommand& c) {
    using host::CommandKind;
    switch (c.kind) {
        case CommandKind::Wait: {
            // Written as a negated range so that NaN, which fails both comparisons, is reported
            // too.
            if (!(c.seconds >= 0 && c.seconds <= host::kMaxWaitSeconds)) return "wait out of range";
            const int frames = host::framesForSeconds(c.seconds);
            return frames < 0 || frames > host::kMaxFrames ? "a wait runs too many frames"
                                                           : nullptr;
        }
        case CommandKind::Frames:
            return c.count < 0 || c.count > host::kMaxFrames ? "frames out of range" : nullptr;
        case CommandKind::Drag:
            if (c.count < 1 || c.count > host::kMaxDragMoves) return "drag moves out of range";
            return finitePoint(c.point) && finitePoint(c.endPoint) ? nullptr
                                                                   : "drag point not finite";
        case CommandKind::Down:
        case CommandKind::Move:
        case CommandKind::Up:
        case CommandKind::Tap:
            if (c.finger < 0 || c.finger > host::kMaxFinger) return "finger out of range";
            return finitePoint(c.point) ? nullptr : "touch point not finite";
        case CommandKind::Shot:
            // The length test rejects a bare ".png", which has no name before the ending.
            return c.path.size() > 4 && c.path.ends_with(".png") ? nullptr : "shot not a .png";
        default: return nullptr;
    }
}

// The whole-file checks, with limits small enough for a fuzzer's inputs to
// cross them: a refused file is one error, and an accepted one was within
// every limit.
const char* limitProblem(std::string_view text, const host::ScriptResult& result,
                         const host::ScriptLimits& limits) {
    // Recognises a refusal by the wording of its error, so these phrases must change together with
    // the reader's messages.
    const bool refused = result.errors.size() == 1 && result.commands.empty() &&
                         (result.errors[0].find("at most") != std::string::npos ||
                          result.errors[0].find("not a text file") != std::string::npos);
    if (text.size() > limits.bytes && !refused) return "a script over the size limit was read";
    if (text.find('\0') != text.npos && !refused) return "a NUL byte was taken for text";
    if (result.errors.size() > host::kMaxErrorsKept) return "more errors kept than a screenful";
    std::size_t line = 0;
    for (char c : text) {
        // Counts the bytes since the last newline. With a line limit of 80, a line of 84 bytes may
        // still pass, since a byte-order mark takes three and a CR one, but at 85 the script must
        // have been refused.
        line = c == '\n' ? 0 : line + 1;
        // (room for a byte-order mark and a CR)
        if (line > limits.lineBytes + 4 && !refused) return "a line over the limit was read";
    }
    return nullptr;
}

}  // namespace

std::string scriptProblem(std::string_view text) {
    const host::ScriptLimits small{2048, 80};
    const host::ScriptResult bounded = host::readScript(text, "fuzz.script", small);
    if (const char* problem = limitProblem(text, bounded, small)) return problem;
    // Read again with the default limits, so that commands in a text the small limits refuse are
    // checked as well.
    const host::ScriptResult result = host::readScript(text, "fuzz.script");
    int lastLine = 0;
    for (const host::ScriptCommand& c : result.commands) {
        if (const char* problem = commandProblem(c))
            return "line " + std::to_string(c.line) + ": " + problem;
        // Line numbers must rise strictly from 1, so two commands from the same line are reported
        // too.
        if (c.line <= lastLine) return "commands out of line order";
        lastLine = c.line;
    }
    for (const std::string& error : result.errors) {
        if (error.rfind("fuzz.script:", 0) != 0) return "an error without its place: " + error;
    }
    return {};
}

// Particle definitions -------------------------------------------------------------------

ParticleBench::ParticleBench(const std::string& realAssetsDir) {
    std::error_code ec;
    // Links instead of copies let the definition under test sit beside the real assets without
    // writing into their folder.
    for (const auto& entry : fs::directory_iterator(realAssetsDir, ec))
        fs::create_symlink(entry.path(), fs::path(folder_.path()) / entry.path().filename(), ec);
    engine::headless::Options options;
    options.app = game::appInfo();
    options.assetsDir = folder_.path();
    eng_ = engine::headless::HeadlessEngine::create(options);
    // ParticleSystem::fromFile is given a name and no engine, so the engine must be installed
    // before problem() runs. Two benches must not overlap, as destroying one uninstalls the
    // engine.
    engine::install(eng_.get());
    // A small picture: every particle is still drawn, only faster.
    target_ = engine::sdl::OffscreenTarget::create(
        160, 274, [this](const std::string& text) { eng_->log(text); });
}

ParticleBench::~ParticleBench() {
    // The target's message callback uses eng_, so the target goes first. The installed pointer is
    // cleared last, so none is left to a destroyed engine.
    target_.reset();
    eng_.reset();
    engine::install(nullptr);
}

std::string ParticleBench::problem(const std::string& bytes) {
    if (!target_) return "no offscreen picture to draw on";
    // The name must not be that of a real asset, because writing would then go through the link to
    // the asset itself.
    if (!writeFile(folder_.path() + "/fuzz.plist", bytes)) return "cannot write the definition";
    auto system = engine::ParticleSystem::fromFile("fuzz.plist");
    // A definition may ask for a negative number; that counts as 0, so a single living particle is
    // then too many.
    const int allowed = std::max(0, system->settings().maxParticles);
    system->setPosition(320, 548);
    system->restart();
    // A second of frames at 1/60 s, then one long frame (a stalled device).
    for (int i = 0; i <= 60; ++i) {
        system->advance(i < 60 ? 1.0 / 60.0 : 0.5);
        // Checked after each step, so a count that goes over the limit and falls again is still
        // caught.
        if (system->particleCount() > allowed) return "more particles alive than it allows";
    }
    // The target is a quarter of the 640 by 1096 scene in both directions (160 and 274), so the
    // shape is kept and the system at 320, 548 sits in the middle.
    target_->renderer().beginFrame(target_->width(), target_->height(), {640, 1096});
    system->draw(target_->renderer(), engine::Affine{});
    target_->present();
    // The engine lives on from input to input, so its recorded events would pile up over a long
    // run.
    eng_->clearEvents();
    return {};
}

}  // namespace loader_checks
