// barbershop_store_writer DIR [PREFIX WRITES]
//
// Writes the store in DIR through the engine, as the game does, in a tight
// loop that never ends: first "final" and a few keys that pad the file, then
// "final" flipping between two values of different lengths. It prints
// "ready" once every key is written, so from then on any whole file holds
// all of them.
//
// With PREFIX and WRITES (a second game on the same folder) every key starts
// with PREFIX, the loop stops after WRITES flips, and the exit status is 1
// when the store warned of anything but a write put off while the other
// game held the lock (every warning goes to stderr).

#include "tests/reliability_support/store_writer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"

int main(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: barbershop_store_writer DIR [PREFIX WRITES]\n");
        return 2;
    }
    const std::string prefix = argc == 4 ? argv[2] : "";
    const long writes = argc == 4 ? std::strtol(argv[3], nullptr, 10) : -1;
    engine::headless::Options options;
    options.app = {"store writer", {640, 1096}};  // draws nothing; only the store matters
    options.dataDir = argv[1];
    auto eng = engine::headless::HeadlessEngine::create(options);
    engine::install(eng.get());
    bool warned = false;
    eng->core().setLogSink([&warned](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        // Two games writing flat out: one may wait past the lock's bound and
        // put its write off to the next, which is no failure.
        const bool putOff = line.find("another program holds the lock") != std::string::npos ||
                            line.find("is written again") != std::string::npos;
        warned = warned || !putOff;
    });
    engine::Store& store = eng->store();
    const std::string flipping = prefix + store_writer::kFlippingKey;
    store.setInt(flipping, store_writer::kFirstValue);
    for (const store_writer::Padding& p : store_writer::kPadding)
        store.setInt(prefix + p.key, p.value);
    std::printf("ready\n");
    std::fflush(stdout);
    for (long write = 0; writes < 0 || write < writes; ++write) {
        store.setInt(flipping, store_writer::flippedValue(static_cast<int>(write % 2)));
        eng->clearEvents();
    }
    eng->finishTrace();  // what was put off last is written now, or said lost
    return warned ? 1 : 0;
}
