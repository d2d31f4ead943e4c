// The store file as whatever bytes a broken disk or a curious hand leaves
// there.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_main.h"
#include "tests/fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const loader_checks::ScratchFolder folder;
    stopOn(loader_checks::storeProblem(std::string(reinterpret_cast<const char*>(data), size),
                                       folder.path()));
    return 0;
}
