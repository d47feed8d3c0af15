#include "platform/index/collation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/key_set.h"

namespace th::index {
namespace {

const std::vector<std::string> kByteOrder = {" Z", ",x", "-1", "01", "1", "A", "B",
                                             "E",  "Z",  "_",  "a",  "b", "e", "\xE9"};
const std::vector<std::string> kWesternOrder = {" Z", "_", "-1", ",x", "01", "1",    "a",
                                                "A",  "b", "B",  "e",  "E",  "\xE9", "Z"};

struct LanguageCase {
  std::uint8_t language;
  const std::vector<std::string>* expected;
};

const LanguageCase kLanguages[] = {
    {0x57, &kByteOrder}, {0x00, &kByteOrder},    {0x03, &kByteOrder},
    {0x1B, &kByteOrder}, {0x58, &kWesternOrder}, {0x59, &kWesternOrder},
};

TEST(Collation, SortsTextsInTheOrderOfTheLanguageByte) {
  for (const LanguageCase& c : kLanguages) {
    std::vector<std::string> texts(c.expected->rbegin(), c.expected->rend());
    std::sort(texts.begin(), texts.end(),
              [&](const std::string& a, const std::string& b) { return compareCharKeys(c.language, a, b) < 0; });
    EXPECT_EQ(texts, *c.expected) << "language 0x" << std::hex << int(c.language);
  }
}

TEST(Collation, KeySetOrderAgreesWithTheComparison) {
  // The same texts as 2-byte keys padded with blanks, in reverse record order:
  // sortedOrder rewrites keys through the weights and must land where
  // compareCharKeys does.
  for (const LanguageCase& c : kLanguages) {
    KeySet keys{'C', 2, c.language, {}, {}};
    for (std::size_t i = c.expected->size(); i-- > 0;) {
      keys.addField((*c.expected)[i], static_cast<std::uint32_t>(keys.size() + 1));
    }
    std::vector<std::string> sorted;
    for (std::uint32_t position : sortedOrder(keys)) {
      sorted.emplace_back(reinterpret_cast<const char*>(keys.key(position)), 2);
    }
    for (std::size_t i = 1; i < sorted.size(); ++i) {
      EXPECT_LT(compareCharKeys(c.language, sorted[i - 1], sorted[i]), 0) << sorted[i - 1] << " / " << sorted[i];
    }
  }
}

TEST(Collation, ComparesWeightsThenLength) {
  EXPECT_EQ(compareCharKeys(0x58, "abc", "abc"), 0);
  EXPECT_LT(compareCharKeys(0x58, "ab", "abc"), 0);
  EXPECT_GT(compareCharKeys(0x58, "b", "abc"), 0);
  EXPECT_LT(compareCharKeys(0x58, "", "a"), 0);
  // Weighted, 'a' comes before 'B'; as bytes, after it.
  EXPECT_LT(compareCharKeys(0x58, "a", "B"), 0);
  EXPECT_GT(compareCharKeys(0x57, "a", "B"), 0);
  // Every byte has a weight of its own: only equal bytes compare equal.
  const auto& weights = collationWeights(0x58);
  std::vector<int> seen(256, 0);
  for (std::uint8_t w : weights) ++seen[w];
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), 256);
}

}  // namespace
}  // namespace th::index
