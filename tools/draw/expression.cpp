/*
 * Works out the value of an arithmetic expression with named variables while reading it once from
 * left to right, without building a tree. Each level of precedence is a method that calls the next
 * tighter one: sum, product, unary, primary, and primary returns to sum for brackets and function
 * arguments. They share the position `at_`, which only moves forward, so a Parser serves for one
 * parse. Failures are thrown as exceptions.
 */
#include "expression.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace draw {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives a repeatable value from 0 up to but not including 1: the same `n` gives the same result,
// and 0 gives 0. Inputs are told apart in steps of 1/7919, and the low 24 bits of the mixed number
// make the fraction.
double hashed(double n) {
    auto x = static_cast<unsigned>(static_cast<long long>(std::floor(n * 7919)) & 0xffffffff);
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return (x & 0xffffff) / static_cast<double>(0x1000000);
}

class Parser {
public:
    Parser(std::string_view text, const Variables& vars) : text_(text), vars_(vars) {}

    double parse() {
        double v = sum();
        skip();
        // Text left over after a complete sum is an error, so "2 3" is refused rather than read as
        // 2.
        if (at_ != text_.size()) error();
        return v;
    }

private:
    [[noreturn]] void error() const {
        throw std::runtime_error("cannot read the number '" + std::string(text_) + "'");
    }
    void skip() {
        while (at_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[at_]))) ++at_;
    }
    // Skips spaces even when the character does not match, so callers can try several operators in
    // turn.
    bool take(char c) {
        skip();
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    // Looping rather than recursing groups from the left: 10 - 4 - 3 gives 3, not 9.
    double sum() {
        double v = product();
        for (;;) {
            if (take('+'))
                v += product();
            else if (take('-'))
                v -= product();
            else
                return v;
        }
    }
    double product() {
        double v = unary();
        for (;;) {
            if (take('*'))
                v *= unary();
            else if (take('/'))
                v /= unary();
            else if (take('%'))
                v = std::fmod(v, unary());
            else
                return v;
        }
    }
    double unary() {
        if (take('-')) return -unary();
        if (take('+')) return unary();
        return primary();
    }
    double primary() {
        skip();
        if (take('(')) {
            double v = sum();
            if (!take(')')) error();
            return v;
        }
        if (at_ < text_.size() &&
            (std::isdigit(static_cast<unsigned char>(text_[at_])) || text_[at_] == '.')) {
            size_t used = 0;
            // std::stod also reads exponents, so "1e3" is one number; `used` tells how far to move
            // on.
            double v = std::stod(std::string(text_.substr(at_)), &used);
            at_ += used;
            return v;
        }
        std::string name;
        while (at_ < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[at_])) || text_[at_] == '_'))
            name += text_[at_++];
        if (name.empty()) error();
        // The bracket is tested before the variables, so a name followed by "(" is always a call.
        // Likewise "pi" hides a variable of that name.
        if (take('(')) return call(name);
        if (name == "pi") return kPi;
        auto it = vars_.find(name);
        if (it == vars_.end())
            throw std::runtime_error("unknown value '" + name + "' in '" + std::string(text_) +
                                     "'");
        return it->second;
    }
    double call(const std::string& name) {
        std::vector<double> args;
        if (!take(')')) {
            do args.push_back(sum());
            while (take(','));
            if (!take(')')) error();
        }
        // The comma operator in the lines below runs this check before args[0] or args[1] is
        // touched.
        auto need = [&](size_t n) {
            if (args.size() != n)
                throw std::runtime_error(name + " takes " + std::to_string(n) + " values");
        };
        // Angles are in degrees: sin(30) gives 0.5.
        if (name == "sin") return need(1), std::sin(args[0] * kPi / 180);
        if (name == "cos") return need(1), std::cos(args[0] * kPi / 180);
        if (name == "abs") return need(1), std::fabs(args[0]);
        if (name == "sqrt") return need(1), std::sqrt(args[0]);
        if (name == "floor") return need(1), std::floor(args[0]);
        if (name == "rand") return need(1), hashed(args[0]);
        if (name == "min") return need(2), std::min(args[0], args[1]);
        if (name == "max") return need(2), std::max(args[0], args[1]);
        if (name == "pow") return need(2), std::pow(args[0], args[1]);
        throw std::runtime_error("unknown function '" + name + "'");
    }

    std::string_view text_;
    // Held by reference, and `text_` is a view, so both must outlive the Parser; evaluate finishes
    // with it inside one statement.
    const Variables& vars_;
    size_t at_ = 0;
};

}  // namespace

double evaluate(std::string_view expression, const Variables& variables) {
    return Parser(expression, variables).parse();
}

}  // namespace draw
