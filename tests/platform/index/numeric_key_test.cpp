/*
 * Checks the 12-byte numeric index key. encodeNumericKey must give the same bytes whether it
 * starts from field text or from a double, decodeNumericKey must return the double, and
 * compareNumericKeys must order keys by value. Expected bytes are written as the leading hex bytes
 * only. hex renders a whole key and padded fills the zero tail, so each expectation is one string
 * compare and a mismatch prints readably.
 */
#include "platform/index/numeric_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace th::index {
namespace {

// Renders each byte as two uppercase hex digits, high nibble first, with one space between bytes:
// 0x3A then 0x29 becomes "3A 29". The space is added before every byte but the first, so there is
// no trailing space.
std::string hex(const NumericKey& key) {
  std::string text;
  for (std::uint8_t b : key) {
    static const char* digits = "0123456789ABCDEF";
    if (!text.empty()) text += ' ';
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// The leading bytes given, the rest of the 12 zero.
std::string padded(std::string leading) {
  while (leading.size() < 12 * 3 - 1) leading += " 00";
  // Each byte takes three characters except the first, which has no leading space, so 12 bytes
  // make 35 characters. "34 01" is 5 characters and gets ten " 00" appended.
  return leading;
}

// One expected encoding: the field text (some entries carry leading spaces, as a padded field
// would), the same number as a double, and the leading key bytes that padded completes.
struct Encoding {
  const char* text;
  double value;
  const char* bytes;
};

const Encoding kEncodings[] = {
    {"0", 0, "34 01"},
    {"      0.25", 0.25, "34 09 25"},
    {"0.05", 0.05, "33 09 50"},
    {"0.001", 0.001, "32 09 10"},
    {"-0.001", -0.001, "32 89 10"},
    {"        5", 5, "35 09 50"},
    {"-20", -20, "36 89 20"},
    {"100", 100, "37 09 10"},
    {"-100", -100, "37 89 10"},
    {"-2995.5", -2995.5, "38 99 29 95 50"},
    {"123456.125", 123456.125, "3A 29 12 34 56 12 50"},
};

TEST(NumericKey, EncodesFieldTextAsOtherDbaseSoftwareDoes) {
  for (const Encoding& e : kEncodings) {
    // Text is passed as string_view to pick the text overload; streaming e.text names the failing
    // entry.
    EXPECT_EQ(hex(encodeNumericKey(std::string_view(e.text))), padded(e.bytes)) << e.text;
  }
}

// The double path must give the same bytes as the text path. It must also decode back exactly,
// because EXPECT_EQ compares doubles with no tolerance.
TEST(NumericKey, EncodesNumbersForSeeksAndDecodesBack) {
  for (const Encoding& e : kEncodings) {
    const NumericKey key = encodeNumericKey(e.value);
    EXPECT_EQ(hex(key), padded(e.bytes)) << e.text;
    EXPECT_EQ(decodeNumericKey(key.data()), e.value) << e.text;
  }
  // 0.1 as a double and "0.10" as text must give one key, so neither the trailing zero nor the
  // double's binary form shows in the encoding.
  EXPECT_EQ(encodeNumericKey(0.1), encodeNumericKey(std::string_view("0.10")));
  EXPECT_EQ(encodeNumericKey(1e20), encodeNumericKey(std::string_view("100000000000000000000")));
  // NaN encodes like empty text, which ReadsFieldTextLikeVal shows encodes like "0"; NaN and zero
  // therefore share one key.
  EXPECT_EQ(encodeNumericKey(std::nan("")), encodeNumericKey(std::string_view("")));
  EXPECT_EQ(decodeNumericKey(encodeNumericKey(std::string_view("-1234567.875")).data()), -1234567.875);
}

// Each text must encode exactly as its sameAs text. Spaces around the number are skipped, a field
// of stars reads as 0, and -0 reads as 0. Reading stops where the text can no longer continue a
// number, so "12abc" is 12, "1.5.2" is 1.5, and "1e" keeps the 1 and drops the bare exponent mark.
TEST(NumericKey, ReadsFieldTextLikeVal) {
  struct Case {
    const char* text;
    const char* sameAs;
  };
  const Case cases[] = {
      {"", "0"},      {"         ", "0"}, {"*********", "0"}, {"-0", "0"},     {"0.000", "0"},
      {"+5", "5"},    {"5.000", "5"},     {"  -7  ", "-7"},   {"12abc", "12"}, {"1.5.2", "1.5"},
      {"1e2", "100"}, {"1e", "1"},        {"007", "7"},       {"-.5", "-0.5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hex(encodeNumericKey(std::string_view(c.text))), hex(encodeNumericKey(std::string_view(c.sameAs))))
        << "'" << c.text << "'";
  }
  // More than 20 significant digits are cut; the exponent still counts them all.
  EXPECT_EQ(hex(encodeNumericKey(std::string_view("1234567890123456789012345"))),
            "4D 51 12 34 56 78 90 12 34 56 78 90");
}

// Fourteen shuffled values are sorted only through compareNumericKeys, then decoded back. They
// must come out in numeric order: larger negatives first, and 0 between -0.001 and 0.001.
TEST(NumericKey, OrdersByValueWithZeroBetweenSigns) {
  std::vector<std::string> texts = {"123456.125", "-0.001", "0",   "100",  "-2995.5", "0.05", "-100",
                                    "0.001",      "5",      "-20", "0.25", "-0.05",   "1000", "-1000"};
  std::vector<NumericKey> keys;
  for (const auto& t : texts) keys.push_back(encodeNumericKey(std::string_view(t)));
  std::sort(keys.begin(), keys.end(),
            [](const NumericKey& a, const NumericKey& b) { return compareNumericKeys(a.data(), b.data()) < 0; });
  std::vector<double> values;
  for (const auto& k : keys) values.push_back(decodeNumericKey(k.data()));
  EXPECT_EQ(values, (std::vector<double>{-2995.5, -1000, -100, -20, -0.05, -0.001, 0, 0.001, 0.05, 0.25, 5, 100, 1000,
                                         123456.125}));
}

TEST(NumericKey, ComparesKeysOfOtherWritersByValue) {
  const NumericKey half = encodeNumericKey(std::string_view("0.5"));
  // 0.05 x 10^1, with a zero digit in front.
  const NumericKey unnormalised = {0x35, 0x09, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The exact digit count in byte 1 (one digit: 0x05) instead of the even one.
  const NumericKey exactCount = {0x34, 0x05, 0x50, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  const NumericKey negativeZero = {0x34, 0x81, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // Keys whose bytes differ but that stand for one value must compare equal, so comparison works
  // on the value and not on the raw bytes.
  EXPECT_EQ(compareNumericKeys(half.data(), unnormalised.data()), 0);
  EXPECT_EQ(compareNumericKeys(half.data(), exactCount.data()), 0);
  EXPECT_EQ(compareNumericKeys(negativeZero.data(), encodeNumericKey(0.0).data()), 0);
  EXPECT_EQ(decodeNumericKey(unnormalised.data()), 0.5);
}

}  // namespace
}  // namespace th::index
