// Writing .MDX files and reading them back; the layout is checked byte by
// byte where other dBase software depends on it.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/mdx.h"
#include "support/error_text.h"

namespace th::index {
namespace {

using test::MemoryFiles;

constexpr std::chrono::year_month_day kToday{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{11}};

std::uint32_t u32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}
std::uint16_t u16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// Rows with duplicates in every tag: a 4-byte code, a 40-byte name, a number
// with negatives, zeros, blanks and fractions.
std::vector<TagDefinition> tagsFor(std::uint32_t rows) {
  TagDefinition cod{"cod", "COD", {'C', 4, 0x58, {}, {}}, {}};
  TagDefinition name{"NOMBRE", "NOMBRE", {'C', 40, 0x58, {}, {}}, {}};
  TagDefinition qty{"Qty", "QTY", {'N', 12, 0x58, {}, {}}, {}};
  for (std::uint32_t r = 1; r <= rows; ++r) {
    cod.keys.addField(r % 10 == 0 ? "DUP" : fmt::format("{}{}", char('A' + r * 7 % 26), r * 31 % 97), r);
    name.keys.addField(fmt::format("Nombre {}", r * 7919 % 613), r);
    qty.keys.addField(r % 11 == 0 ? "" : fmt::format("{}.{}", int(r * 37 % 401) - 200, r % 3 * 25), r);
  }
  return {cod, name, qty};
}

// The names tagsFor() gives, as the file must store them.
const char* const kStoredNames[] = {"COD", "NOMBRE", "QTY"};

void writeTags(MemoryFiles& files, const std::vector<TagDefinition>& tags, std::uint8_t language = 0x58) {
  auto out = files.create("T.MDX");
  writeMdx(*out, "t", language, tags, kToday);
  out->close();
}

// Checks the tree under page against the shape the writer promises: interior
// nodes of 1..M-1 keys whose key i is the largest key below child i, leaves
// at one depth, all full but the last one. Returns the largest key below.
std::string checkNode(const std::string& b, const TagInfo& tag, std::uint32_t page, int depth, int& leafDepth,
                      std::vector<std::uint32_t>& leafSizes) {
  const std::size_t at = std::size_t(page) * 512;
  const std::uint32_t n = u32(b, at);
  const std::uint32_t word = u32(b, at + 8 + n * tag.entryLength);
  if (word == 0) {
    if (leafDepth < 0) leafDepth = depth;
    EXPECT_EQ(depth, leafDepth) << "leaf at page " << page;
    EXPECT_LE(n, std::uint32_t(tag.maxKeys));
    leafSizes.push_back(n);
    return n == 0 ? "" : b.substr(at + 8 + (n - 1) * tag.entryLength + 4, tag.keyLength);
  }
  EXPECT_GE(n, 1u) << "page " << page;
  EXPECT_LE(n, std::uint32_t(tag.maxKeys - 1)) << "page " << page;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::size_t entry = at + 8 + i * tag.entryLength;
    EXPECT_EQ(checkNode(b, tag, u32(b, entry), depth + 1, leafDepth, leafSizes), b.substr(entry + 4, tag.keyLength));
  }
  return checkNode(b, tag, word, depth + 1, leafDepth, leafSizes);
}

class MdxRoundTrip : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(MdxRoundTrip, WalksSeeksAndKeepsTheTreeShape) {
  const std::uint32_t rows = GetParam();
  const std::vector<TagDefinition> tags = tagsFor(rows);
  MemoryFiles files;
  writeTags(files, tags);
  const std::string bytes = files.bytes("T.MDX");
  EXPECT_EQ(u32(bytes, 32) * 512u, bytes.size());
  auto in = files.open("T.MDX");
  const std::vector<TagInfo> infos = readTagTable(*in);
  ASSERT_EQ(infos.size(), tags.size());
  for (std::size_t t = 0; t < tags.size(); ++t) {
    const KeySet& keys = tags[t].keys;
    const TagInfo& info = infos[t];
    EXPECT_EQ(info.name, kStoredNames[t]);
    EXPECT_EQ(info.expression, tags[t].expression);
    EXPECT_EQ(info.keyType, keys.keyType);
    EXPECT_EQ(info.keyLength, keys.keyLength);
    EXPECT_EQ(walkTag(*in, info), test::recnosInOrder(keys)) << info.name;

    int leafDepth = -1;
    std::vector<std::uint32_t> leafSizes;
    checkNode(bytes, info, info.rootPage, 0, leafDepth, leafSizes);
    for (std::size_t i = 0; i + 1 < leafSizes.size(); ++i) EXPECT_EQ(leafSizes[i], std::uint32_t(info.maxKeys));

    const std::vector<std::uint32_t> order = sortedOrder(keys);
    for (std::size_t k = 0; k < order.size(); k += (order.size() > 400 ? 7 : 1)) {
      // The first record of the run of equal keys that k lies in.
      std::size_t first = k;
      while (first > 0 &&
             compareKeys(keys.keyType, 0x58, keys.keyLength, keys.key(order[first - 1]), keys.key(order[k])) == 0) {
        --first;
      }
      ASSERT_EQ(seekTag(*in, info, keys.key(order[k])), keys.recnos[order[first]]) << info.name << " entry " << k;
    }
  }
  EXPECT_FALSE(seekTag(*in, infos[0], makeSearchKey('C', 4, "ZZZZ").data()).has_value());
  EXPECT_FALSE(seekTag(*in, infos[0], makeSearchKey('C', 4, "A").data()).has_value());
  EXPECT_FALSE(seekTag(*in, infos[2], makeSearchKey('N', 12, "0.1").data()).has_value());
  EXPECT_FALSE(seekTag(*in, infos[2], makeSearchKey('N', 12, "-1000").data()).has_value());
}

// Around node boundaries: one entry in the last leaf, interior nodes of one
// key, a root of M-1 keys, three levels (key length 4: M = 126).
INSTANTIATE_TEST_SUITE_P(Sizes, MdxRoundTrip, ::testing::Values(0u, 1u, 2u, 126u, 127u, 300u, 5000u, 16003u));

TEST(MdxWriter, WritesTheHeaderOtherSoftwareReads) {
  MemoryFiles files;
  std::vector<TagDefinition> tags = tagsFor(300);
  writeTags(files, tags, 0x58);
  const std::string b = files.bytes("T.MDX");
  EXPECT_EQ(b.substr(0, 4), std::string("\x02\x7E\x0C\x0B", 4));
  EXPECT_EQ(b.substr(4, 16), std::string("T\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(u16(b, 20), 2);
  EXPECT_EQ(u16(b, 22), 1024);
  EXPECT_EQ(b.substr(24, 3), "\x01\x30\x20");
  EXPECT_EQ(u16(b, 28), 3);
  EXPECT_EQ(std::uint8_t(b[31]), 0x58);
  EXPECT_EQ(b.substr(36, 8), std::string(8, '\0'));
  EXPECT_EQ(b.substr(44, 3), "\x7E\x0C\x0B");
  EXPECT_EQ(b[529], 1);
  // Tag 1: header page 4, "COD", key format 0x10, threads 0/2/0, 0x02, 'C'.
  EXPECT_EQ(b.substr(544, 21), std::string("\x04\0\0\0COD\0\0\0\0\0\0\0\0\x10\0\x02\0\x02"
                                           "C",
                                           21));
  // Tag 2 NOMBRE hangs right of COD, tag 3 QTY right of NOMBRE.
  EXPECT_EQ(b.substr(576 + 15, 6), std::string("\x10\0\x03\x01\x02"
                                               "C",
                                               6));
  EXPECT_EQ(b.substr(608 + 15, 6), std::string("\x10\0\0\x02\x02N", 6));
  // COD's header block and tree: 300 keys of 4 bytes make leaves of 126, 126
  // and 48 entries at pages 6, 8, 10 under a root at 12 (n = 2, extra child 10).
  const std::size_t h = 4 * 512;
  EXPECT_EQ(u32(b, h), 12u);
  EXPECT_EQ(b.substr(h + 8, 2),
            "\x10"
            "C");
  EXPECT_EQ(u16(b, h + 12), 4);
  EXPECT_EQ(u16(b, h + 14), 126);
  EXPECT_EQ(u16(b, h + 18), 8);
  EXPECT_EQ(u16(b, h + 20), 2);
  EXPECT_EQ(std::string(b.c_str() + h + 24), "COD");
  EXPECT_EQ(b[h + 246], 1);
  EXPECT_EQ(u32(b, 6 * 512), 126u);
  EXPECT_EQ(u32(b, 10 * 512), 48u);
  EXPECT_EQ(u32(b, 10 * 512 + 8 + 48 * 8), 0u);
  EXPECT_EQ(u32(b, 12 * 512), 2u);
  EXPECT_EQ(u32(b, 12 * 512 + 8), 6u);
  EXPECT_EQ(u32(b, 12 * 512 + 16), 8u);
  EXPECT_EQ(u32(b, 12 * 512 + 24), 10u);
  // The numeric tag: key format 0, M = 63 for 16-byte entries.
  const std::uint32_t qtyHeader = u32(b, 608);
  EXPECT_EQ(b.substr(qtyHeader * 512 + 8, 2), std::string("\0N", 2));
  EXPECT_EQ(u16(b, qtyHeader * 512 + 14), 63);
}

TEST(MdxWriter, WritesMinimalFiles) {
  for (std::uint32_t rows : {0u, 1u}) {
    MemoryFiles files;
    std::vector<TagDefinition> tags = tagsFor(rows);
    tags.resize(1);
    writeTags(files, tags);
    const std::string b = files.bytes("T.MDX");
    EXPECT_EQ(b.size(), 4096u) << rows;
    EXPECT_EQ(u32(b, 4 * 512), 6u);
    EXPECT_EQ(u32(b, 6 * 512), rows);
    EXPECT_EQ(u32(b, 6 * 512 + 8 + rows * 8), 0u);
  }
  MemoryFiles files;
  writeTags(files, {});
  EXPECT_EQ(files.bytes("T.MDX").size(), 2048u);
  auto in = files.open("T.MDX");
  EXPECT_TRUE(readTagTable(*in).empty());
}

TEST(MdxWriter, RewritesAnExistingFileToTheNewSize) {
  MemoryFiles files;
  writeTags(files, tagsFor(5000));
  writeTags(files, tagsFor(2));
  EXPECT_EQ(files.bytes("T.MDX").size(), (4u + 3 * 4) * 512);
}

TEST(MdxWriter, UsesAGivenOrder) {
  MemoryFiles files;
  std::vector<TagDefinition> tags = tagsFor(300);
  for (TagDefinition& tag : tags) tag.order = sortedOrder(tag.keys);
  writeTags(files, tags);
  MemoryFiles sorted;
  writeTags(sorted, tagsFor(300));
  EXPECT_EQ(files.bytes("T.MDX"), sorted.bytes("T.MDX"));
}

TEST(MdxWriter, RejectsTagsItCannotWrite) {
  struct Case {
    const char* what;
    void (*change)(std::vector<TagDefinition>&);
    const char* text;
  };
  const Case cases[] = {
      {"empty name", [](auto& t) { t[0].name = ""; }, "El nombre de etiqueta '' no es v\xE1lido"},
      {"long name", [](auto& t) { t[0].name = "ABCDEFGHIJK"; }, "El nombre de etiqueta 'ABCDEFGHIJK' no es v\xE1lido"},
      {"blank in name", [](auto& t) { t[0].name = "A B"; }, "El nombre de etiqueta 'A B' no es v\xE1lido"},
      {"repeated", [](auto& t) { t[1].name = "Cod"; }, "La etiqueta 'Cod' est\xE1 repetida"},
      {"no expression", [](auto& t) { t[2].expression = ""; }, "La expresi\xF3n de la etiqueta 'Qty' no es v\xE1lida"},
      {"short order", [](auto& t) { t[0].order = {0}; }, "Las claves de la etiqueta 'cod' no son coherentes"},
      {"order out of range", [](auto& t) { t[0].order.assign(3, 7); },
       "Las claves de la etiqueta 'cod' no son coherentes"},
      {"numeric key length", [](auto& t) { t[2].keys.keyLength = 10; },
       "Una clave de tipo 'N' y longitud 10 no est\xE1 admitida"},
      {"too many tags",
       [](auto& t) {
         t.resize(48, t[0]);
         for (std::size_t i = 0; i < t.size(); ++i) t[i].name = fmt::format("T{}", i);
       },
       "Un \xEDndice no admite 48 etiquetas (como m\xE1ximo 47)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<TagDefinition> tags = tagsFor(3);
    c.change(tags);
    MemoryFiles files;
    auto out = files.create("T.MDX");
    EXPECT_ERROR_TEXT(writeMdx(*out, "T", 0x58, tags, kToday), c.text);
  }
}

}  // namespace
}  // namespace th::index
