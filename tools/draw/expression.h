#pragma once
// Arithmetic in the shape scripts: numbers, named values, + - * / %,
// parentheses and a few functions (sin, cos, abs, min, max, pow, sqrt,
// rand(n): a repeatable number in 0..1 for each n). Angles are degrees.

#include <map>
#include <string>
#include <string_view>

namespace draw {

using Variables = std::map<std::string, double>;

// Throws std::runtime_error naming the expression when it does not parse.
double evaluate(std::string_view expression, const Variables& variables);

}  // namespace draw
