/*
 * Orders the character keys of an index by per-byte weights. collationWeights() picks one of two
 * 256-entry tables by the language byte, and compareCharKeys() compares two keys through that
 * table weight by weight, settling ties by length.
 */
#include "platform/index/collation.h"

#include <algorithm>

namespace th::index {

namespace {

// Weights of the Western European Windows driver, indexed by byte value.
constexpr std::array<std::uint8_t, 256> kWesternWeights = {
    0,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,   // 0x00
    17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,   // 0x10
    1,   41,  55,  77,  71,  78,  76,  54,  58,  59,  74,  79,  38,  37,  46,  45,   // 0x20
    111, 115, 117, 119, 121, 122, 123, 124, 125, 126, 40,  39,  83,  84,  85,  43,   // 0x30
    68,  128, 145, 147, 151, 155, 165, 167, 169, 171, 181, 183, 185, 187, 189, 193,  // 0x40
    210, 212, 214, 216, 221, 225, 235, 237, 239, 241, 247, 60,  75,  61,  49,  34,   // 0x50
    48,  127, 144, 146, 150, 154, 164, 166, 168, 170, 180, 182, 184, 186, 188, 192,  // 0x60
    209, 211, 213, 215, 220, 224, 234, 236, 238, 240, 246, 62,  87,  63,  51,  91,   // 0x70
    248, 249, 92,  93,  94,  95,  96,  97,  98,  99,  218, 100, 208, 250, 251, 252,  // 0x80
    253, 101, 102, 103, 104, 105, 106, 107, 108, 109, 217, 110, 207, 254, 255, 245,  // 0x90
    33,  42,  70,  72,  69,  73,  88,  64,  50,  66,  129, 56,  86,  36,  67,  35,   // 0xA0
    89,  80,  118, 120, 47,  90,  65,  52,  53,  116, 194, 57,  112, 113, 114, 44,   // 0xB0
    133, 131, 135, 141, 139, 137, 143, 149, 159, 157, 161, 163, 175, 173, 177, 179,  // 0xC0
    153, 191, 198, 196, 200, 204, 202, 82,  206, 229, 227, 231, 233, 243, 223, 219,  // 0xD0
    132, 130, 134, 140, 138, 136, 142, 148, 158, 156, 160, 162, 174, 172, 176, 178,  // 0xE0
    152, 190, 197, 195, 199, 203, 201, 81,  205, 228, 226, 230, 232, 242, 222, 244,  // 0xF0
};

// Built at compile time; entry i holds i, giving plain unsigned byte order.
constexpr std::array<std::uint8_t, 256> identityWeights() {
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = static_cast<std::uint8_t>(i);
  return table;
}

constexpr std::array<std::uint8_t, 256> kByteWeights = identityWeights();

}  // namespace

const std::array<std::uint8_t, 256>& collationWeights(std::uint8_t language) {
  // Only these two language bytes choose the fixed table; every other value, including 0, gets the
  // identity table.
  return language == 0x58 || language == 0x59 ? kWesternWeights : kByteWeights;
}

int compareCharKeys(std::uint8_t language, std::string_view a, std::string_view b) {
  const auto& weights = collationWeights(language);
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Each byte is cast to unsigned char first, so bytes above 0x7F index entries 128 to 255
    // rather than a negative position.
    const int wa = weights[static_cast<unsigned char>(a[i])];
    const int wb = weights[static_cast<unsigned char>(b[i])];
    // Returns the weight difference, not just its sign: under byte order, 'a' (97) against 'B'
    // (66) gives 31.
    if (wa != wb) return wa - wb;
  }
  if (a.size() == b.size()) return 0;
  // When the keys are equal up to the shorter length, the shorter key sorts first: "AB" against
  // "ABC" gives -1 under any language byte.
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace th::index
