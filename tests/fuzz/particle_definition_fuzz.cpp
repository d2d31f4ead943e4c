// Particle definitions as any bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_main.h"
#include "tests/fuzz/loader_checks.h"

// Runs each input through one shared bench, static so that linking the assets and creating the
// engine happen only once.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static loader_checks::ParticleBench bench(BARBERSHOP_FUZZ_ASSETS);
    stopOn(bench.problem(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
