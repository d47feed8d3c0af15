// Order of character keys in an index, chosen by the table's language byte
// (DBF byte 29, repeated in the .MDX header at byte 31).
//
// 0x58 and 0x59 (the Western European Windows driver) compare byte weights from
// a fixed table: lower case just before upper case of the same letter, accented
// letters after the plain one, most punctuation before digits. Every other
// language byte (0x57, 0x03, 0x00, ...) compares unsigned bytes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace th::index {

// The weight of every byte value under a language byte. The table is a
// permutation of 0..255, so comparing weights never makes two different
// bytes equal; for byte order it is the identity.
const std::array<std::uint8_t, 256>& collationWeights(std::uint8_t language);

// Compares two character keys: weight by weight, then the shorter first.
// Returns <0, 0 or >0.
int compareCharKeys(std::uint8_t language, std::string_view a, std::string_view b);

}  // namespace th::index
