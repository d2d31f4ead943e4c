// The store file as whatever bytes a broken disk or a curious hand leaves
// there: loading must never crash, and what the store then writes must load
// back cleanly and unchanged (a second save gives the same bytes).

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/internal/services_impl.h"
#include "tests/fuzz/fuzz_files.h"

namespace {

bool loggedAnything(const engine::Recorder& recorder) {
    for (const auto& e : recorder.events()) {
        if (e.type == "log") return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fuzz_support::fail;
    const std::string path = fuzz_support::scratchFolder() + "/store.txt";
    fuzz_support::writeFile(path, data, size);

    engine::Recorder recorder([] { return 0.0; });
    {
        engine::FileStore store(recorder, path);
        store.setInt("fuzz", 7);  // makes it write the whole file again
    }
    const std::string saved = fuzz_support::readFile(path);

    engine::Recorder again([] { return 0.0; });
    {
        engine::FileStore reloaded(again, path);
        if (loggedAnything(again)) fail("the store cannot read back the file it wrote");
        if (reloaded.getInt("fuzz", 0) != 7) fail("the value written is not read back");
        reloaded.setInt("fuzz", 7);
    }
    if (fuzz_support::readFile(path) != saved) fail("saving a reloaded store changed the file");
    return 0;
}
