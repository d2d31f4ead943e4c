#pragma once

namespace bench {

// The engine's pieces one at a time, through Google Benchmark.
int runMicro(int argc, char** argv);

}  // namespace bench
