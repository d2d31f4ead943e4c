#include "engine/decimal.h"

#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine::decimal {

namespace {

// Significant digits (no point, no sign) and the power of ten of the first.
struct Digits {
    std::string digits;
    int exponent = 0;
};

// Takes "-d.ddde+XX" as printf wrote it, whatever the locale's point.
Digits fromScientific(const char* text) {
    Digits out;
    const char* at = text;
    for (; *at && *at != 'e'; ++at) {
        if (std::isdigit(static_cast<unsigned char>(*at))) out.digits += *at;
    }
    if (*at == 'e') out.exponent = std::atoi(at + 1);
    return out;
}

template <class T>
T readBack(const char* text) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// Adds one to the last digit, carrying; "999" becomes "1" one power up.
Digits nextUp(Digits d) {
    int at = static_cast<int>(d.digits.size()) - 1;
    while (at >= 0 && d.digits[at] == '9') d.digits[at--] = '0';
    if (at < 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exponent;
    } else {
        ++d.digits[at];
    }
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string scientificText(const Digits& d) {
    std::string text = d.digits.substr(0, 1);
    if (d.digits.size() > 1) {
        // Appended in place: GCC 12 at -O3 takes `"." + substr(1)` for an
        // overlapping copy (-Wrestrict) though it is none.
        text += '.';
        text.append(d.digits, 1);
    }
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                  std::abs(d.exponent));
    return text + exponent;
}

// Whether the digits, read back in this program's locale, are `value`.
template <class T>
bool readsBackAs(const Digits& d, T value) {
    std::string text = scientificText(d);
    const std::size_t point = text.find('.');
    if (point != std::string::npos) text.replace(point, 1, std::localeconv()->decimal_point);
    return readBack<T>(text.c_str()) == value;
}

// A power of two lies nearer the number below it than the one above, so the
// correctly rounded digits may fall just outside below while the digits one
// step up still read back.
template <class T>
bool isPowerOfTwo(T value) {
    int exponent = 0;
    return std::frexp(value, &exponent) == T(0.5);
}

// The fewest significant digits that read back as `value`; of several, the
// nearest to it (printf rounds correctly).
template <class T>
Digits shortestDigits(T value) {
    constexpr int kMostDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    Digits found;
    for (int precision = 0; precision < kMostDigits; ++precision) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*e", precision, static_cast<double>(value));
        found = fromScientific(text);
        if (readBack<T>(text) == value) return found;
        if (isPowerOfTwo(value)) {
            const Digits up = nextUp(found);
            if (up.digits.size() <= found.digits.size() && readsBackAs(up, value)) return up;
        }
    }
    return found;
}

// A whole number is written with all of its exact digits, as printf's %f
// writes it: only its length counts in the choice of layout.
template <class T>
std::string fixedText(const Digits& d, T value) {
    const int count = static_cast<int>(d.digits.size());
    if (d.exponent > count - 1) {
        char text[400];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    if (d.exponent == count - 1) return d.digits;
    if (d.exponent >= 0) {
        return d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
    }
    return "0." + std::string(-d.exponent - 1, '0') + d.digits;
}

template <class T>
std::string shortestText(T value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    const std::string sign = std::signbit(value) ? "-" : "";
    if (std::isinf(value)) return sign + "inf";
    if (value == 0) return sign + "0";
    const Digits d = shortestDigits(std::fabs(value));
    const std::string fixed = fixedText(d, std::fabs(value));
    const std::string scientific = scientificText(d);
    return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::size_t digitsFrom(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
    return end - at;
}

// Whether `text` is -?DIGITS[.DIGITS][(e|E)[+-]DIGITS] and nothing else.
bool isDecimal(std::string_view text) {
    std::size_t at = (!text.empty() && text[0] == '-') ? 1 : 0;
    const std::size_t whole = digitsFrom(text, at);
    at += whole;
    std::size_t fraction = 0;
    if (at < text.size() && text[at] == '.') {
        fraction = digitsFrom(text, at + 1);
        at += 1 + fraction;
    }
    if (whole + fraction == 0) return false;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
        const std::size_t power = digitsFrom(text, at);
        if (power == 0) return false;
        at += power;
    }
    return at == text.size();
}

}  // namespace

std::string shortest(double value) { return shortestText(value); }
std::string shortest(float value) { return shortestText(value); }

bool parse(std::string_view text, double& value) {
    if (!isDecimal(text)) return false;
    // strtod reads the point of the C locale in force; the text always has '.'.
    std::string local(text);
    const std::size_t point = local.find('.');
    if (point != std::string::npos) local.replace(point, 1, std::localeconv()->decimal_point);
    char* end = nullptr;
    const double read = std::strtod(local.c_str(), &end);
    if (end != local.c_str() + local.size() || !std::isfinite(read)) return false;
    value = read;
    return true;
}

}  // namespace engine::decimal
