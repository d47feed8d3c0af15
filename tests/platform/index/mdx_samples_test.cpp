// Reading .MDX files written by other dBase software.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/mdx.h"
#include "platform/index/numeric_key.h"
#include "support/shared_folder.h"

namespace th::index {
namespace {

using test::columnOf;
using test::keySetOf;
using test::openShared;
using test::readShared;
using test::recnosInOrder;

// Folders fixed at build time; tests skip when they are absent.
const std::string kSamples = TH_SAMPLES_DIR;
const std::string kRealWorld = TH_REALWORLD_DIR;

// What each tag of DB4IDX.MDX should hold, and where its field lies in a DB4IDX.DBF record.
struct ExpectedTag {
  const char* name;
  char keyType;
  int keyLength;
  int maxKeys;
  std::uint32_t headerPage;
  std::uint32_t rootPage;
  int fieldOffset;  // in the DB4IDX record
  int fieldWidth;
};

// QTY's key is 12 bytes although its field is 9 wide.
const ExpectedTag kDb4Tags[] = {
    {"COD", 'C', 4, 127, 4, 34, 1, 4},
    {"CODVALEN", 'C', 10, 63, 10, 22, 53, 10},
    {"QTY", 'N', 12, 63, 16, 26, 81, 9},
};

class Db4Idx : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also skips the test body.
    TH_SKIP_WITHOUT_FOLDER(kSamples);
    mdx = openShared(kSamples + "/DB4IDX.MDX");
    tags = readTagTable(*mdx);
    dbf = readShared(kSamples + "/DB4IDX.DBF");
  }
  KeySet keysOf(const ExpectedTag& t) const {
    // Builds the keys the DBF column should give, with the tags' language byte, so recnosInOrder
    // yields the order a correct walk must match.
    return keySetOf(t.keyType, t.keyLength, 0x58, columnOf(dbf, 289, 99, 300, t.fieldOffset, t.fieldWidth));
  }
  std::unique_ptr<files::File> mdx;
  std::vector<TagInfo> tags;
  std::string dbf;
};

TEST_F(Db4Idx, ReadsTheTagTable) {
  ASSERT_EQ(tags.size(), 3u);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const ExpectedTag& e = kDb4Tags[i];
    EXPECT_EQ(tags[i].name, e.name);
    EXPECT_EQ(tags[i].expression, e.name);
    EXPECT_EQ(tags[i].keyType, e.keyType);
    EXPECT_EQ(tags[i].keyLength, e.keyLength);
    EXPECT_EQ(tags[i].maxKeys, e.maxKeys);
    EXPECT_EQ(tags[i].headerPage, e.headerPage);
    EXPECT_EQ(tags[i].rootPage, e.rootPage);
    EXPECT_EQ(tags[i].language, 0x58);
  }
}

TEST_F(Db4Idx, WalksEveryTagInTheOrderOfTheTableKeys) {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // Besides matching the order, 300 distinct numbers with maximum 300 show no record is lost or
    // listed twice.
    const std::vector<std::uint32_t> walked = walkTag(*mdx, tags[i]);
    EXPECT_EQ(walked, recnosInOrder(keysOf(kDb4Tags[i]))) << tags[i].name;
    EXPECT_EQ(std::set<std::uint32_t>(walked.begin(), walked.end()).size(), 300u);
    EXPECT_EQ(*std::max_element(walked.begin(), walked.end()), 300u);
  }
}

// Requires from + n <= v.size().
std::vector<std::uint32_t> slice(const std::vector<std::uint32_t>& v, std::size_t from, std::size_t n) {
  return {v.begin() + from, v.begin() + from + n};
}

TEST_F(Db4Idx, WalksTheListedOrders) {
  const auto cod = walkTag(*mdx, tags[0]);
  EXPECT_EQ(slice(cod, 0, 5), (std::vector<std::uint32_t>{26, 52, 78, 104, 130}));
  EXPECT_EQ(slice(cod, 297, 3), (std::vector<std::uint32_t>{297, 89, 219}));
  std::vector<std::uint32_t> dup, expectedDup;
  for (const TagEntry& e : readTagEntries(*mdx, tags[0])) {
    // Keys are stored at the full length 4, hence the trailing blank.
    if (std::string(e.key.begin(), e.key.end()) == "DUP ") dup.push_back(e.recno);
  }
  // Every tenth record except 130 and 260 holds "DUP", and duplicates must come in ascending
  // record order.
  for (std::uint32_t r = 10; r <= 300; r += 10) {
    if (r != 130 && r != 260) expectedDup.push_back(r);
  }
  EXPECT_EQ(dup, expectedDup);

  const auto codvalen = walkTag(*mdx, tags[1]);
  EXPECT_EQ(slice(codvalen, 0, 3), (std::vector<std::uint32_t>{100, 292, 184}));
  EXPECT_EQ(codvalen[84], 1u);
  EXPECT_EQ(slice(codvalen, 297, 3), (std::vector<std::uint32_t>{243, 135, 27}));

  const auto qty = walkTag(*mdx, tags[2]);
  EXPECT_EQ(slice(qty, 0, 3), (std::vector<std::uint32_t>{266, 131, 262}));
  EXPECT_EQ(slice(qty, 297, 3), (std::vector<std::uint32_t>{4, 270, 135}));
  std::vector<std::uint32_t> zeros, expectedZeros;
  // Records carrying the encoded zero key: every eleventh one plus record 268.
  const NumericKey zero = encodeNumericKey(0.0);
  for (const TagEntry& e : readTagEntries(*mdx, tags[2])) {
    if (std::equal(e.key.begin(), e.key.end(), zero.begin())) zeros.push_back(e.recno);
  }
  for (std::uint32_t r = 11; r <= 300; r += 11) expectedZeros.push_back(r);
  // upper_bound puts 268 in its sorted place, so the expected list stays ascending.
  expectedZeros.insert(std::upper_bound(expectedZeros.begin(), expectedZeros.end(), 268u), 268u);
  EXPECT_EQ(zeros, expectedZeros);
}

TEST_F(Db4Idx, SeeksTheFirstRecordOfEveryKey) {
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const KeySet keys = keysOf(kDb4Tags[i]);
    const std::vector<std::uint32_t> order = sortedOrder(keys);
    for (std::size_t k = 0; k < order.size(); ++k) {
      // Only the first entry of each run of equal keys is sought, since a seek returns the first
      // record of the run.
      if (k > 0 && compareKeys(keys.keyType, 0x58, keys.keyLength, keys.key(order[k - 1]), keys.key(order[k])) == 0) {
        continue;
      }
      EXPECT_EQ(seekTag(*mdx, tags[i], keys.key(order[k])), keys.recnos[order[k]]) << tags[i].name << " entry " << k;
    }
  }
  // Keys the sample lacks, such as "DUQ" just after "DUP" and 0.5 between integers: seekTag must
  // report no match rather than the next key.
  EXPECT_FALSE(seekTag(*mdx, tags[0], makeSearchKey('C', 4, "DUQ").data()).has_value());
  EXPECT_FALSE(seekTag(*mdx, tags[0], makeSearchKey('C', 4, "ZZZ").data()).has_value());
  EXPECT_FALSE(seekTag(*mdx, tags[2], makeSearchKey('N', 12, "1000").data()).has_value());
  EXPECT_FALSE(seekTag(*mdx, tags[2], makeSearchKey('N', 12, "0.5").data()).has_value());
}

TEST(MdxSamples, ReadsEmptyTags) {
  TH_SKIP_WITHOUT_FOLDER(kSamples);
  auto mdx = openShared(kSamples + "/DB4EMPTY.MDX");
  const auto tags = readTagTable(*mdx);
  ASSERT_EQ(tags.size(), 3u);
  const std::uint32_t headers[] = {4, 10, 16};
  // In the empty sample each root sits four pages after its tag header.
  const std::uint32_t roots[] = {8, 14, 20};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(tags[i].name, kDb4Tags[i].name);
    EXPECT_EQ(tags[i].headerPage, headers[i]);
    EXPECT_EQ(tags[i].rootPage, roots[i]);
    EXPECT_TRUE(walkTag(*mdx, tags[i]).empty());
    EXPECT_FALSE(seekTag(*mdx, tags[i], makeSearchKey(tags[i].keyType, tags[i].keyLength, "0").data()).has_value());
  }
}

TEST(MdxSamples, ReadsAnIndexOfAnotherWriter) {
  TH_SKIP_WITHOUT_FOLDER(kRealWorld);
  auto mdx = openShared(kRealWorld + "/db3_mdx_two_tags.MDX");
  const auto tags = readTagTable(*mdx);
  ASSERT_EQ(tags.size(), 2u);
  EXPECT_EQ(tags[0].name, "TEST1");
  EXPECT_EQ(tags[0].keyType, 'C');
  EXPECT_EQ(tags[0].keyLength, 50);
  EXPECT_EQ(tags[1].name, "TEST2");
  EXPECT_EQ(tags[1].keyType, 'N');
  EXPECT_EQ(walkTag(*mdx, tags[0]), (std::vector<std::uint32_t>{3, 1, 2}));
  EXPECT_EQ(walkTag(*mdx, tags[1]), (std::vector<std::uint32_t>{1, 3, 2}));
  EXPECT_EQ(seekTag(*mdx, tags[0], makeSearchKey('C', 50, "test2").data()), 2u);
  EXPECT_EQ(seekTag(*mdx, tags[0], makeSearchKey('C', 50, "0test3").data()), 3u);
  // "test" begins record 2's key yet is not found, so a seek matches whole keys only.
  EXPECT_FALSE(seekTag(*mdx, tags[0], makeSearchKey('C', 50, "test").data()).has_value());
  EXPECT_EQ(seekTag(*mdx, tags[1], makeSearchKey('N', 12, "15").data()), 3u);
  EXPECT_FALSE(seekTag(*mdx, tags[1], makeSearchKey('N', 12, "16").data()).has_value());
}

TEST(MdxSamples, ReadsAnIndexWithoutTags) {
  // This sample lies in a subfolder that may be missing on its own.
  TH_SKIP_WITHOUT_FOLDER(kRealWorld + "/more");
  // 544 bytes: the header alone, as another library leaves it.
  auto mdx = openShared(kRealWorld + "/more/db3_mdx_notags.mdx");
  EXPECT_TRUE(readTagTable(*mdx).empty());
}

}  // namespace
}  // namespace th::index
