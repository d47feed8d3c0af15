/*
 * Converts numeric field text and doubles into the 12-byte decimal index key, back into a double,
 * and into a byte-comparable sort form. Text is first split by parseDecimal into sign, significant
 * digits and exponent, and encodeDecimal then packs that Decimal into the key. A double is
 * formatted to its shortest text so that it takes the same path as field text. Decoding rebuilds
 * "0.<digits>e<exp>" text and reads it with from_chars. compareNumericKeys never compares keys
 * directly: it runs both through numericSortForm and uses memcmp on the results.
 */
#include "platform/index/numeric_key.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace th::index {

namespace {

constexpr int kExponentBias = 0x34;
// Twenty digits at two per byte exactly fill the digit bytes 2 to 11 of the key.
constexpr std::size_t kMaxDigits = 20;

// |value| = 0.digits x 10^exponent; digits has no leading or trailing zeros
// and is empty for zero.
struct Decimal {
  bool negative = false;
  std::string digits;
  int exponent = 0;
};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads an exponent after 'e'; leaves pos alone when no digits follow it.
int readExponent(std::string_view text, std::size_t& pos) {
  std::size_t i = pos + 1;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i >= text.size() || !isDigit(text[i])) return 0;
  int value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) value = std::min(value * 10 + (text[i] - '0'), 10000);
  pos = i;
  return negative ? -value : value;
}

// Example: " -012.50e1" collects digits "01250" with 3 integer digits and exponent 1. One leading
// zero is dropped, giving exponent 3-1+1 = 3, and the trailing zero is trimmed, giving -0.125 x
// 10^3.
Decimal parseDecimal(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) d.negative = text[i++] == '-';
  int integerDigits = 0;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      d.digits.push_back(text[i]);
      if (!seenPoint) ++integerDigits;
    } else if (text[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  int exponent = 0;
  // The exponent is read only after at least one digit, so "e5" alone stays zero.
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E') && !d.digits.empty()) exponent = readExponent(text, i);
  // For all-zero digits find_first_not_of gives npos, and min turns it into the full length so
  // that every digit is erased. Example: "0.005" has 3 leading zeros, so the exponent is 1-3 = -2.
  const std::size_t leadingZeros = std::min(d.digits.find_first_not_of('0'), d.digits.size());
  d.digits.erase(0, leadingZeros);
  d.exponent = integerDigits - static_cast<int>(leadingZeros) + exponent;
  // Cutting happens before trailing zeros are trimmed, so zeros left at the end of the cut digits
  // are removed too.
  if (d.digits.size() > kMaxDigits) d.digits.resize(kMaxDigits);
  d.digits.erase(d.digits.find_last_not_of('0') + 1);
  return d;
}

NumericKey zeroKey() {
  NumericKey key{};
  key[0] = kExponentBias;
  key[1] = 0x01;
  return key;
}

NumericKey encodeDecimal(const Decimal& d) {
  // Magnitudes below 10^-52 do not fit the exponent byte and count as zero;
  // above 10^203 the exponent stays at its largest value.
  if (d.digits.empty() || d.exponent < -kExponentBias) return zeroKey();
  NumericKey key{};
  key[0] = static_cast<std::uint8_t>(std::min(kExponentBias + d.exponent, 0xFF));
  const std::size_t n = d.digits.size();
  // The value is the digit count rounded up to even, held in bits 6..2. Example: 3 digits give
  // 2*8+1 = 0x11, or 0x91 when negative.
  key[1] = static_cast<std::uint8_t>(((n + 1) / 2) * 8 + 1 + (d.negative ? 0x80 : 0));
  for (std::size_t j = 0; j < n; ++j) {
    const int digit = d.digits[j] - '0';
    // The key starts zeroed, so OR-ing each nibble into place is enough.
    key[2 + j / 2] |= static_cast<std::uint8_t>(j % 2 == 0 ? digit << 4 : digit);
  }
  return key;
}

int nibble(const std::uint8_t* key, std::size_t j) {
  const std::uint8_t b = key[2 + j / 2];
  return j % 2 == 0 ? b >> 4 : b & 0x0F;
}

}  // namespace

NumericKey encodeNumericKey(std::string_view fieldText) { return encodeDecimal(parseDecimal(fieldText)); }

NumericKey encodeNumericKey(double value) {
  if (!std::isfinite(value)) return zeroKey();
  return encodeDecimal(parseDecimal(fmt::format("{}", value)));
}

double decodeNumericKey(const std::uint8_t* key) {
  std::string text = "0.";
  // Nibbles above 9 are clamped to 9 so that from_chars sees only decimal digits.
  for (std::size_t j = 0; j < kMaxDigits; ++j) text.push_back(static_cast<char>('0' + std::min(nibble(key, j), 9)));
  text += fmt::format("e{}", int(key[0]) - kExponentBias);
  double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  // The value != 0 test keeps a negative-flagged zero from becoming -0.0.
  return (key[1] & 0x80) && value != 0 ? -value : value;
}

void numericSortForm(const std::uint8_t* key, std::uint8_t* out) {
  // The output is zeroed first because the digits are OR-ed in below.
  std::memset(out, 0, kNumericKeyLength);
  std::size_t leadingZeros = 0;
  while (leadingZeros < kMaxDigits && nibble(key, leadingZeros) == 0) ++leadingZeros;
  // A key with no nonzero digit gets class 1 and all-zero bytes, so every zero compares equal
  // whatever its sign or exponent bytes hold.
  if (leadingZeros == kMaxDigits) {
    out[0] = 1;
    return;
  }
  // Other writers may leave zero digits in front; shifting them out keeps
  // equal values equal.
  for (std::size_t j = leadingZeros; j < kMaxDigits; ++j) {
    const std::size_t k = j - leadingZeros;
    out[2 + k / 2] |= static_cast<std::uint8_t>(k % 2 == 0 ? nibble(key, j) << 4 : nibble(key, j));
  }
  // Shifting k zero digits out lowers the exponent by k. Example: 0x36 with one leading zero
  // becomes 0x35.
  const int exponent = std::max(0, int(key[0]) - static_cast<int>(leadingZeros));
  const bool negative = (key[1] & 0x80) != 0;
  out[0] = negative ? 0 : 2;
  out[1] = static_cast<std::uint8_t>(negative ? 0xFF - exponent : exponent);
  if (negative) {
    for (int j = 2; j < kNumericKeyLength; ++j) out[j] = static_cast<std::uint8_t>(0xFF - out[j]);
  }
}

// Both keys get the same sort form, so the memcmp sign gives their numeric order.
int compareNumericKeys(const std::uint8_t* a, const std::uint8_t* b) {
  std::uint8_t fa[kNumericKeyLength];
  std::uint8_t fb[kNumericKeyLength];
  numericSortForm(a, fa);
  numericSortForm(b, fb);
  return std::memcmp(fa, fb, kNumericKeyLength);
}

}  // namespace th::index
