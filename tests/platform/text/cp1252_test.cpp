/*
 * Checks the conversions between CP1252 bytes and UTF-8 and the code page's case folding. Every
 * byte value must survive a trip to UTF-8 and back, each byte maps to one character, and
 * characters the code page lacks or malformed UTF-8 come out as question marks. upper and lower
 * must pair letters with their partners and leave all other bytes alone, and equalsNoCase compares
 * with that same folding.
 */
#include "platform/text/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace th::text {
namespace {

// Each byte value 0 to 255 once, in order.
std::string allBytes() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

TEST(Cp1252Conversion, EveryByteSurvivesTheRoundTrip) {
  const std::string bytes = allBytes();
  // The round trip covers the unassigned bytes too, since they map to the controls of the same
  // number.
  EXPECT_EQ(utf8ToCp1252(cp1252ToUtf8(bytes)), bytes);
}

TEST(Cp1252Conversion, BytesBecomeTheirCharacters) {
  struct Case {
    std::string cp1252;
    std::string utf8;
  };
  const Case cases[] = {
      {"A", "A"},
      {"\x80", "\xE2\x82\xAC"},  // euro sign
      {"\x8A", "\xC5\xA0"},      // S caron
      {"\x9F", "\xC5\xB8"},      // Y diaeresis
      {"\x99", "\xE2\x84\xA2"},  // trade mark
      {"\x81", "\xC2\x81"},      // unassigned: same-numbered control
      {"\xA0", "\xC2\xA0"},      // no-break space
      {"A\xD1O \xE1\xE9\xED\xF3\xFA\xFC", "A\xC3\x91O \xC3\xA1\xC3\xA9\xC3\xAD\xC3\xB3\xC3\xBA\xC3\xBC"},
      {"\xFF", "\xC3\xBF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252) << c.cp1252;
  }
}

TEST(Cp1252Conversion, WhatTheCodePageLacksBecomesAQuestionMark) {
  struct Case {
    std::string utf8;
    std::string cp1252;
  };
  const Case cases[] = {
      {"a\xE4\xB8\xAD"
       "b",
       "a?b"},                    // a CJK character
      {"\xF0\x9F\x98\x80", "?"},  // outside the basic plane
      {"\xC4\x80", "?"},          // A macron: Latin, but not in the code page
      {"\xC3", "?"},              // cut short at the end
      {"\xC3(", "?("},            // continuation missing
      {"\xC0\xAF", "??"},         // overlong '/'
      {"\xED\xA0\x80", "???"},    // a lone surrogate
      {"\x80x", "?x"},            // a stray continuation byte
  };
  // A valid character the code page lacks gives one question mark however many bytes it uses,
  // while each byte of an invalid sequence gives its own: two for the overlong form, three for the
  // surrogate.
  for (const Case& c : cases) EXPECT_EQ(utf8ToCp1252(c.utf8), c.cp1252);
}

TEST(Cp1252Case, LettersFoldWithTheirPartners) {
  const std::pair<char, char> pairs[] = {
      {'a', 'A'},       {'z', 'Z'},       {'\xE0', '\xC0'}, {'\xF1', '\xD1'}, {'\xFE', '\xDE'},
      {'\x9A', '\x8A'}, {'\x9C', '\x8C'}, {'\x9E', '\x8E'}, {'\xFF', '\x9F'},
  };
  for (auto [small, capital] : pairs) {
    // Both directions are checked, and each letter must already be in its own case under the other
    // function.
    EXPECT_EQ(upper(small), capital) << int(static_cast<unsigned char>(small));
    EXPECT_EQ(lower(capital), small) << int(static_cast<unsigned char>(capital));
    EXPECT_EQ(upper(capital), capital);
    EXPECT_EQ(lower(small), small);
  }
}

TEST(Cp1252Case, NonLettersAndCaselessLettersStay) {
  // Includes bytes next to the letter ranges and letters with no partner in the code page, all of
  // which must come back unchanged.
  for (char c : std::string("\xF7\xD7\xDF\xB5\xAA@[`{09 \x80\x9B\x8B")) {
    EXPECT_EQ(upper(c), c) << int(static_cast<unsigned char>(c));
    EXPECT_EQ(lower(c), c) << int(static_cast<unsigned char>(c));
  }
}

TEST(Cp1252Case, ExactlySixtyBytesHaveACapitalAndFoldingIsAPairing) {
  int changed = 0;
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    if (upper(c) == c) continue;
    ++changed;
    EXPECT_EQ(lower(upper(c)), c) << b;
  }
  // 26 ASCII letters, 30 from the upper half (0xE0 to 0xFE without 0xF7) and the 4 small letters
  // in 0x80 to 0x9F listed above.
  EXPECT_EQ(changed, 26 + 30 + 4);
}

TEST(Cp1252Case, TextComparisonIgnoresCase) {
  EXPECT_EQ(upper("Espa\xF1"
                  "a \x9Ctre"),
            "ESPA\xD1"
            "A \x8CTRE");
  EXPECT_EQ(lower("HORPROF.DBF"), "horprof.dbf");
  EXPECT_TRUE(
      equalsNoCase("\xD1"
                   "and\xFA.dbf",
                   "\xF1"
                   "AND\xDA.DBF"));
  // Two empty strings compare equal, and a string differing only by a missing last character does
  // not.
  EXPECT_TRUE(equalsNoCase("", ""));
  EXPECT_FALSE(equalsNoCase("grupos.dbf", "grupos.db"));
  EXPECT_FALSE(equalsNoCase("\xD7", "\xF7"));  // multiplication and division signs
  EXPECT_FALSE(equalsNoCase("a", "b"));
}

}  // namespace
}  // namespace th::text
