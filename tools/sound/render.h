#pragma once
// Turns events into samples.

#include <vector>

#include "description.h"
#include "voice.h"

namespace sound {

// Seconds from an event's start until it has faded away completely.
double eventLength(const Event& event);

// Adds the event into `mix`. With `loop`, the buffer is one turn of a loop:
// whatever sounds past its end wraps round to its start, and a whole-loop
// event's frequencies and modulation rates are rounded to whole cycles per
// turn so that it meets itself at the seam.
void renderEvent(const Event& event, std::vector<double>& mix, bool loop);

// Every event of the score mixed, the loudest sample scaled to its peak.
std::vector<float> renderScore(const Score& score);

}  // namespace sound
