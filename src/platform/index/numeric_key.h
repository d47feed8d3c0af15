// The 12-byte decimal key that .MDX tags hold for N and F fields.
//
//   byte 0      0x34 + e, where |value| = 0.d1 d2 d3 ... x 10^e (d1 != 0)
//   byte 1      bit 7 sign (1 = negative); bits 6..2 digit count, rounded up to
//               even as other dBase software writes it; bit 0 always 1
//   bytes 2-11  the digits d1 d2 ... two per byte, high nibble first, zero-padded
//
// Zero (and a blank field) is 34 01 followed by zeros.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace th::index {

inline constexpr int kNumericKeyLength = 12;
using NumericKey = std::array<std::uint8_t, kNumericKeyLength>;

// The key of a field's text. Reads like dBase's VAL(): spaces around, a sign,
// digits with one decimal point (and an optional exponent); it stops at the
// first other character, and text without digits (blank, overflow stars) is 0.
// More than 20 significant digits are cut.
NumericKey encodeNumericKey(std::string_view fieldText);
// The key of a number, for seeks: the shortest decimal text that reads back as
// the same double, so 0.1 finds a field holding "0.10". Not finite -> zero key.
NumericKey encodeNumericKey(double value);

double decodeNumericKey(const std::uint8_t* key);

// Orders two keys by numeric value (negatives, zero, positives). Returns <0, 0, >0.
int compareNumericKeys(const std::uint8_t* a, const std::uint8_t* b);

// Writes 12 bytes whose unsigned byte order is the numeric order of key:
// a class byte (0 negative, 1 zero, 2 positive), then the exponent and the
// digits, complemented for negatives so that larger magnitudes come first.
void numericSortForm(const std::uint8_t* key, std::uint8_t* out);

}  // namespace th::index
