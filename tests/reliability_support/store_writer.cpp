// barbershop_store_writer DIR
//
// Writes the store in DIR through the engine, as the game does, in a tight
// loop that never ends: first "final" and a few keys that pad the file, then
// "final" flipping between two values of different lengths. It prints
// "ready" once every key is written, so from then on any whole file holds
// all of them.

#include "tests/reliability_support/store_writer.h"

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/headless/headless_engine.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: barbershop_store_writer DIR\n");
        return 2;
    }
    engine::headless::Options options;
    options.dataDir = argv[1];
    auto eng = engine::headless::HeadlessEngine::create(options);
    engine::install(eng.get());
    engine::Store& store = eng->store();
    store.setInt(store_writer::kFlippingKey, store_writer::kFirstValue);
    for (const store_writer::Padding& p : store_writer::kPadding) store.setInt(p.key, p.value);
    std::printf("ready\n");
    std::fflush(stdout);
    for (bool flip = false;; flip = !flip) {
        store.setInt(store_writer::kFlippingKey,
                     flip ? store_writer::kSecondValue : store_writer::kFirstValue);
    }
}
