// Replay scripts as any text.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/fuzz_main.h"
#include "tests/fuzz/loader_checks.h"

// Views the input in place, with no copy and no terminating zero, and aborts on a problem
// scriptProblem reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    stopOn(
        loader_checks::scriptProblem(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
