/*
 * Checks KeySet and the functions built on it. Fields are added with their record numbers, and
 * sortedOrder returns positions into the set, ordered by compareKeys and then by record number.
 * findKey and lowerBound search that order using a search key built by makeSearchKey, which pads
 * or cuts character values and reads numeric ones as numbers. sortedOrder, makeSearchKey and
 * checkKeySet fail with a fixed message for a key type or length they reject, or for key bytes
 * that do not match the record count.
 */
#include "platform/index/key_set.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/numeric_key.h"
#include "support/error_text.h"

namespace th::index {
namespace {

using test::keySetOf;
using test::recnosInOrder;

// Equal keys must come out in record-number order whatever order they were added in.
TEST(KeySet, EqualKeysFollowRecordNumbers) {
  // Rows 1-8 hold A,B,A,B,C,B,A,B; row 1 became B and row 5 A. Added in
  // reverse, so that only the record number can put equal keys in order.
  const std::vector<std::string> values = {"B", "B", "A", "B", "A", "B", "A", "B"};
  KeySet keys{'C', 1, 0x58, {}, {}};
  // Record numbers 8 down to 1 are added, each with values[recno - 1].
  for (std::uint32_t recno = 8; recno >= 1; --recno) keys.addField(values[recno - 1], recno);
  // The A records (3, 5, 7) come first, then the B records (1, 2, 4, 6, 8), each group in record
  // order.
  EXPECT_EQ(recnosInOrder(keys), (std::vector<std::uint32_t>{3, 5, 7, 1, 2, 4, 6, 8}));
}

TEST(KeySet, NumericFieldsSortByValueWithBlanksAsZero) {
  const KeySet keys =
      keySetOf('N', 12, 0x58, {"   10", "     ", " -0.5", "0.001", "   -3", "    0", "  0.5", " -0.001"});
  // Values in order: -3 (5), -0.5 (3), -0.001 (8), then blank (2) and 0 (6) tied at zero and
  // ordered by record number, then 0.001 (4), 0.5 (7) and 10 (1).
  EXPECT_EQ(recnosInOrder(keys), (std::vector<std::uint32_t>{5, 3, 8, 2, 6, 4, 7, 1}));
}

TEST(KeySet, OrderFollowsTheKeyComparisonThenTheRecordNumber) {
  // Many equal keys and keys alike in their first bytes, collated (accents,
  // case) and numeric, short and long: each order must be a permutation in
  // which every neighbour pair is in (compareKeys, record number) order.
  struct Case {
    char type;
    int length;
    std::uint8_t language;
  };
  const Case cases[] = {{'C', 1, 0x58},  {'C', 4, 0x58},  {'C', 8, 0x58},  {'C', 10, 0x58}, {'C', 10, 0},
                        {'C', 16, 0x58}, {'C', 17, 0x58}, {'C', 40, 0x58}, {'N', 12, 0x58}};
  const std::string letters = "aAbB\xE1\xC1 0-9.";
  std::uint32_t seed = 12345;
  // A fixed seed keeps the data the same on every run; only the high bits of the state are
  // returned.
  auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (const Case& c : cases) {
    std::vector<std::string> fields;
    for (int i = 0; i < 3000; ++i) {
      std::string field;
      if (c.type == 'N') {
        // Values from -100.0 to 99.9 in steps of 0.1, right-aligned to width 10, so many values
        // repeat.
        field = fmt::format("{:>10}", fmt::format("{}.{}", int(next() % 200) - 100, next() % 10));
      } else {
        // Three of four bytes before the last three are 'X', so keys share long prefixes. The last
        // three bytes always come from letters, with their case, accents, blanks and digits.
        for (int j = 0; j < c.length; ++j)
          field += j < c.length - 3 && next() % 4 != 0 ? 'X' : letters[next() % letters.size()];
      }
      fields.push_back(field);
    }
    const KeySet keys = keySetOf(c.type, c.length, c.language, fields);
    const std::vector<std::uint32_t> order = sortedOrder(keys);
    // The checks in this loop prove order is a permutation: one position for each field, each in
    // range and none repeated.
    ASSERT_EQ(order.size(), fields.size()) << c.type << c.length;
    std::vector<bool> seen(order.size());
    for (std::uint32_t position : order) {
      ASSERT_LT(position, order.size());
      ASSERT_FALSE(seen[position]);
      seen[position] = true;
    }
    // Neighbours must be in compareKeys order, and neighbours with equal keys must be in
    // record-number order.
    for (std::size_t i = 1; i < order.size(); ++i) {
      const int compared =
          compareKeys(keys.keyType, keys.language, keys.keyLength, keys.key(order[i - 1]), keys.key(order[i]));
      ASSERT_LE(compared, 0) << c.type << c.length << " at " << i;
      if (compared == 0) {
        ASSERT_LT(keys.recnos[order[i - 1]], keys.recnos[order[i]]) << c.type << c.length;
      }
    }
  }
}

TEST(KeySet, FindKeyPadsOrCutsCharacterValues) {
  const KeySet keys = keySetOf('C', 4, 0x58, {"ABC ", "AB  ", "B   ", "AB  ", "ABCD"});
  const std::vector<std::uint32_t> order = sortedOrder(keys);  // AB#2 AB#4 ABC#1 ABCD#5 B#3
  struct Case {
    const char* value;
    std::optional<std::uint32_t> recno;
  };
  // "AB" finds record 2, the first of the two equal keys in the order. "ABCDEF" is cut to "ABCD".
  // "" is padded to blanks, and no key is all blanks.
  const Case cases[] = {{"AB", 2},          {"ABC", 1},          {"ABCDEF", 5},      {"B", 3}, {"ABD", std::nullopt},
                        {"", std::nullopt}, {"C", std::nullopt}, {"A", std::nullopt}};
  for (const Case& c : cases) {
    const auto found = findKey(keys, order, c.value);
    ASSERT_EQ(found.has_value(), c.recno.has_value()) << c.value;
    if (found) {
      EXPECT_EQ(keys.recnos[order[*found]], *c.recno) << c.value;
    }
  }
  // "ABD" is absent, and its lower bound is 4: after ABCD and before B.
  const auto search = makeSearchKey('C', 4, "ABD");
  EXPECT_EQ(lowerBound(keys, order, search.data()), 4u);
  // A value above every key gives 5, the size of the order, one past the end.
  EXPECT_EQ(lowerBound(keys, order, makeSearchKey('C', 4, "Z").data()), 5u);
}

TEST(KeySet, FindKeyReadsNumericValues) {
  const KeySet keys = keySetOf('N', 12, 0, {"  100.00", "   -2.50", "        ", "  100.00", "    0.00"});
  const std::vector<std::uint32_t> order = sortedOrder(keys);
  EXPECT_EQ(keys.recnos[order[*findKey(keys, order, "100")]], 1u);
  EXPECT_EQ(keys.recnos[order[*findKey(keys, order, "-2.5")]], 2u);
  // "0" finds the blank record 3 rather than record 5's 0.00, since a blank counts as zero and
  // record 3 comes first.
  EXPECT_EQ(keys.recnos[order[*findKey(keys, order, "0")]], 3u);
  EXPECT_FALSE(findKey(keys, order, "99.99").has_value());
}

TEST(KeySet, RejectsKeysNoTagCanHold) {
  // 'N' is rejected at length 8 but accepted at 12 elsewhere in these tests; 'C' is rejected at
  // 101 but accepted at 40.
  EXPECT_ERROR_TEXT(sortedOrder(KeySet{'N', 8, 0, {}, {}}), "Una clave de tipo 'N' y longitud 8 no est\xE1 admitida");
  EXPECT_ERROR_TEXT(sortedOrder(KeySet{'C', 101, 0, {}, {}}),
                    "Una clave de tipo 'C' y longitud 101 no est\xE1 admitida");
  EXPECT_ERROR_TEXT(makeSearchKey('D', 8, "x"), "Una clave de tipo 'D' y longitud 8 no est\xE1 admitida");
  // Three key bytes for two record numbers do not fit a key length of 2, since two keys need four
  // bytes.
  KeySet uneven{'C', 2, 0, {'A', 'B', 'C'}, {1, 2}};
  EXPECT_ERROR_TEXT(checkKeySet(uneven, "COD"), "Las claves de la etiqueta 'COD' no son coherentes");
}

// A million keys with many duplicates: sorted in one pass over byte forms;
// a comparison that allocated or re-decoded keys would make this crawl.
TEST(KeySet, SortsAMillionKeys) {
  // One run with 'C' keys of length 10 and one with 'N' keys of length 12.
  for (char type : {'C', 'N'}) {
    KeySet keys{type, type == 'C' ? 10 : 12, 0x58, {}, {}};
    std::uint32_t seed = 12345;
    for (std::uint32_t recno = 1; recno <= 1000000; ++recno) {
      seed = seed * 1103515245u + 12345u;
      // v takes 50000 distinct values over a million records, so each key has about 20 duplicates.
      const std::uint32_t v = (seed >> 8) % 50000;
      // 'C' fields are v * 7 % 99991 right-aligned to width 10; 'N' fields are v - 25000 with v %
      // 8 as the decimal digit.
      keys.addField(type == 'C' ? fmt::format("{:>10}", v * 7 % 99991) : fmt::format("{}.{}", int(v) - 25000, v % 8),
                    recno);
    }
    const std::vector<std::uint32_t> order = sortedOrder(keys);
    ASSERT_EQ(order.size(), keys.size());
    std::vector<bool> seen(keys.size(), false);
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Each position must appear once, as in the permutation check above.
      ASSERT_FALSE(seen[order[i]]);
      seen[order[i]] = true;
      if (i == 0) continue;
      const int c = compareKeys(type, 0x58, keys.keyLength, keys.key(order[i - 1]), keys.key(order[i]));
      // Each neighbour pair must be strictly ascending, or equal with ascending record numbers.
      ASSERT_TRUE(c < 0 || (c == 0 && keys.recnos[order[i - 1]] < keys.recnos[order[i]])) << type << " at " << i;
    }
  }
}

}  // namespace
}  // namespace th::index
