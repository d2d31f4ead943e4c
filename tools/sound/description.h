#pragma once
// Reads a sound description: a small text score of instruments and the
// notes and noises they play. The format is described in
// art/sounds/README.md.

#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "voice.h"

namespace sound {

struct Score {
    long samples = 0;    // length of the sound (one turn, for a loop)
    bool loop = false;   // everything past the end wraps round to the start
    double peakDb = -1;  // the loudest sample is scaled to this level
    std::vector<Event> events;
};

// A mistake in a description, with the line it was found on.
class DescriptionError : public std::runtime_error {
public:
    DescriptionError(int line, const std::string& message)
        : std::runtime_error(message), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

Score readDescription(std::istream& in);
// The description in the file at `path` (std::runtime_error when it cannot
// be read).
Score readDescriptionFile(const std::string& path);

}  // namespace sound
