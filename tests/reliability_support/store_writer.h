#pragma once
// What the store writer writes, shared with the test that kills it.

namespace store_writer {

struct Padding {
    const char* key;
    int value;
};

inline constexpr Padding kPadding[] = {
    {"pad01", 1111111111}, {"pad02", -222222222}, {"pad03", 333333333}, {"pad04", -44444444},
    {"pad05", 555555555},  {"pad06", -66666666},  {"pad07", 777777777}, {"pad08", -8888888},
};
inline constexpr const char* kFlippingKey = "final";
inline constexpr int kFirstValue = 1;
inline constexpr int kSecondValue = -2000000000;

// The value the flipping key holds after its write number `write` (0 is the
// first write after the padding).
inline constexpr int flippedValue(int write) { return write % 2 == 0 ? kFirstValue : kSecondValue; }

}  // namespace store_writer
