#pragma once
// Decimal text for floating-point numbers, the same on every platform the
// game is built for (some standard libraries lack floating-point
// std::to_chars/std::from_chars, and the trace must read the same
// everywhere).

#include <string>
#include <string_view>

namespace engine::decimal {

// The shortest text that reads back as exactly `value`, laid out as
// std::to_chars(first, last, value) lays it out: fixed or scientific,
// whichever is shorter (fixed on a tie): 547.5, 958, 0.8, 1e+22, -1.5e-07.
// Infinities and NaNs give "inf", "-inf", "nan".
std::string shortest(double value);
std::string shortest(float value);

// Reads `text` when all of it is a finite decimal number:
// -?DIGITS[.DIGITS][(e|E)[+-]DIGITS], with digits on at least one side of the
// point. No sign other than '-', no spaces, no hexadecimal, no "inf" or
// "nan", nothing out of double's range; independent of the C locale.
bool parse(std::string_view text, double& value);

}  // namespace engine::decimal
