/*
 * Turns the command line into a RunOptions, refusing whatever it doesn't recognise, and prints the
 * usage line.
 */
#include "examples/support/run_options.h"

#include <cstdio>
#include <cstdlib>

namespace examples {

RunOptions parseRunOptions(int argc, char** argv) {
    RunOptions run;
    for (int i = 1; i < argc && run.ok; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headless" && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // "12x" stops strtol at the x and is refused; an overflowing number comes back as
            // LONG_MAX or LONG_MIN, outside the range.
            run.ok = end && *end == '\0' && n > 0 && n <= 1000000;
            run.frames = static_cast<int>(n);
        } else if (arg == "--shot" && hasValue) {
            run.shot = argv[++i];
        } else {
            run.ok = false;
        }
    }
    // Checked after the loop, so --shot may come before --headless.
    run.ok = run.ok && (run.shot.empty() || run.headless());
    return run;
}

int usage(const char* program) {
    std::fprintf(stderr, "usage: %s [--headless FRAMES [--shot FILE.png]]\n", program);
    return 2;
}

}  // namespace examples
