// What sits where the store or its lock should be: a FIFO, a folder, a link
// to a device, a huge file, whatever it holds.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_main.h"
#include "tests/fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const loader_checks::ScratchFolder folder;
    stopOn(loader_checks::storeKindProblem(std::string(reinterpret_cast<const char*>(data), size),
                                           folder.path()));
    return 0;
}
