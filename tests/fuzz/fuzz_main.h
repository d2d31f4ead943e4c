#pragma once
// A harness stops the run with the problem found; libFuzzer then keeps the
// input that did it.

#include <cstdio>
#include <cstdlib>
#include <string>

inline void stopOn(const std::string& problem) {
    if (problem.empty()) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", problem.c_str());
    std::abort();
}
