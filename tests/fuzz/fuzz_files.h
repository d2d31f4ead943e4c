#pragma once
// What the harnesses share: a private temporary folder for the files the
// loaders under test read, and writing a fuzz input into one of them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz_support {

// A folder made once per process (removed when the process ends normally).
const std::string& scratchFolder();

// Writes the bytes to `path` (replacing it); aborts when it cannot, since
// every later result would be meaningless.
void writeFile(const std::string& path, const std::uint8_t* data, std::size_t size);
std::string readFile(const std::string& path);

// Stops the run with a message; libFuzzer keeps the input that did it.
[[noreturn]] void fail(const std::string& what);

}  // namespace fuzz_support
