// Another dBase engine opens a table with the index this program writes,
// walks every tag, and finds keys the way our key order says it must.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "index_fixtures.h"
#include "platform/index/mdx.h"
#include "platform/text/cp1252.h"
#include "support/probe.h"
#include "support/shared_folder.h"

namespace th::index {
namespace {

using test::MemoryFiles;

struct Column {
  const char* name;
  char type;
  int width;
};

// Records are 1 + 4 + 20 + 9 = 34 bytes, the leading byte being the deletion flag.
const Column kColumns[] = {{"COD", 'C', 4}, {"NOMBRE", 'C', 20}, {"QTY", 'N', 9}};
// Goes into the table header, the index and every key set, whose comparisons take it.
constexpr std::uint8_t kLanguage = 0x58;

// Rows with duplicates, mixed case, accents, punctuation, negatives and blanks.
std::vector<std::vector<std::string>> makeRows() {
  const char* names[] = {"alba", "Alba", "\xC1lvaro", "b\xE9la", "Bela", "zeta", "Zeta", "_x", "-1", "01", "\xE9xito"};
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= 300; ++r) {
    // Every tenth row is "DUP"; the others pair a letter with r % 13, so r = 1 gives "H1".
    const std::string cod = r % 10 == 0 ? "DUP" : fmt::format("{}{}", char('A' + r * 7 % 26), r % 13);
    const std::string name = fmt::format("{} {}", names[r % 11], r % 4);
    // Every eleventh row leaves QTY blank; r = 1 gives 37 - 150 = -113.
    const std::string qty = r % 11 == 0 ? "" : fmt::format("{}", (r * 37 % 301) - 150);
    // Character fields are padded on the right and numbers right-aligned to their width, as
    // fixed-width records store them.
    rows.push_back({fmt::format("{:<4}", cod), fmt::format("{:<20}", name), fmt::format("{:>9}", qty)});
  }
  return rows;
}

// A dBase IV table with a production index: byte 28 = 1, byte 29 the language.
std::string tableBytes(const std::vector<std::vector<std::string>>& rows) {
  const int fieldCount = std::size(kColumns);
  // 32 header bytes, 32 per field descriptor and one terminator: 129 for three fields.
  const int headerLength = 32 + 32 * fieldCount + 1;
  int recordLength = 1;
  for (const Column& c : kColumns) recordLength += c.width;
  std::string b(32, '\0');
  b[0] = 0x03;
  b[1] = 126, b[2] = 1, b[3] = 2;
  // Record count as four little-endian bytes.
  for (int i = 0; i < 4; ++i) b[4 + i] = static_cast<char>(rows.size() >> (8 * i));
  b[8] = static_cast<char>(headerLength), b[9] = static_cast<char>(headerLength >> 8);
  b[10] = static_cast<char>(recordLength), b[11] = static_cast<char>(recordLength >> 8);
  b[28] = 0x01;
  b[29] = static_cast<char>(kLanguage);
  for (const Column& c : kColumns) {
    std::string d(32, '\0');
    d.replace(0, std::strlen(c.name), c.name);
    d[11] = c.type;
    d[16] = static_cast<char>(c.width);
    b += d;
  }
  // 0x0D ends the descriptors; each record then starts with a blank deletion flag, and 0x1A closes
  // the file.
  b += '\x0D';
  for (const auto& row : rows) {
    b += ' ';
    for (const std::string& field : row) b += field;
  }
  return b + '\x1A';
}

KeySet keysOf(const std::vector<std::vector<std::string>>& rows, int column) {
  const Column& c = kColumns[column];
  // Numeric keys take 12 bytes whatever the field width, the only numeric length the writer
  // accepts; record numbers start at 1.
  KeySet keys{c.type, c.type == 'N' ? 12 : c.width, kLanguage, {}, {}};
  for (std::size_t r = 0; r < rows.size(); ++r) keys.addField(rows[r][column], static_cast<std::uint32_t>(r + 1));
  return keys;
}

std::optional<std::uint32_t> recnoOf(const std::string& jsonLine) {
  std::smatch match;
  if (!std::regex_search(jsonLine, match, std::regex("\"_recno\":(\\d+)"))) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(match[1]));
}

void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode, so no byte is translated on the way out.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(MdxProbe, AnotherEngineWalksAndSeeksOurIndex) {
  TH_SKIP_WITHOUT_FOLDER(TH_PROBE_DIR);
  if (!th::test::probeProgram()) GTEST_SKIP() << "dbfprobe cannot be built here (no Free Pascal compiler)";
  const auto rows = makeRows();
  std::vector<TagDefinition> tags;
  for (int column = 0; column < 3; ++column) {
    tags.push_back({kColumns[column].name, kColumns[column].name, keysOf(rows, column), {}});
  }
  MemoryFiles files;
  auto out = files.create("PROBE.MDX");
  writeMdx(*out, "PROBE", kLanguage, tags, {std::chrono::year{2026}, std::chrono::month{1}, std::chrono::day{2}});
  out->close();

  // The process id keeps concurrent runs out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("th-index-probe-{}", ::getpid());
  std::filesystem::create_directories(dir);
  const std::string dbf = (dir / "PROBE.DBF").string();
  writeHostFile(dbf, tableBytes(rows));
  // The index takes the table's base name, the file that byte 28 of the table header announces.
  writeHostFile(dir / "PROBE.MDX", files.bytes("PROBE.MDX"));

  const th::test::ProbeResult verify = th::test::runProbe({"verify", dbf});
  EXPECT_EQ(verify.exitCode, 0) << verify.errors;
  // verify reports one line per tag.
  ASSERT_EQ(verify.lines.size(), 3u) << verify.errors;
  for (const std::string& line : verify.lines) {
    EXPECT_NE(line.find("\"same_records\":true,\"order_violations\":0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"findkey_misses\":0"), std::string::npos) << line;
  }

  for (int column = 0; column < 3; ++column) {
    SCOPED_TRACE(kColumns[column].name);
    const th::test::ProbeResult walked = th::test::runProbe({"rows", dbf, "--index", kColumns[column].name});
    ASSERT_EQ(walked.exitCode, 0) << walked.errors;
    std::vector<std::uint32_t> recnos;
    // A line without a record number becomes 0, so it fails the comparison instead of vanishing.
    for (const std::string& line : walked.lines) recnos.push_back(recnoOf(line).value_or(0));
    EXPECT_EQ(recnos, test::recnosInOrder(tags[column].keys));

    const KeySet& keys = tags[column].keys;
    const std::vector<std::uint32_t> order = sortedOrder(keys);
    // rows[9] and rows[10] are rows 10 and 11, carrying "DUP" and the blank quantity; the other
    // values may or may not exist, and both engines must agree either way.
    const std::vector<std::string> values = {rows[9][column], rows[150][column], rows[10][column], "ZZZZ", "77"};
    for (std::string value : values) {
      value.erase(value.find_last_not_of(' ') + 1);
      value.erase(0, value.find_first_not_of(' '));
      // The checker takes numbers only for a numeric tag; a blank field is 0 there.
      if (keys.keyType == 'N' && value == "ZZZZ") continue;
      if (keys.keyType == 'N' && value.empty()) value = "0";
      // findKey yields a position in order, mapped back to a record number; a miss must also be a
      // miss for the probe.
      const auto ours = findKey(keys, order, value);
      const th::test::ProbeResult found =
          th::test::runProbe({"findkey", dbf, kColumns[column].name, text::cp1252ToUtf8(value)});
      ASSERT_EQ(found.exitCode, 0) << found.errors;
      ASSERT_EQ(found.lines.size(), 1u);
      EXPECT_EQ(recnoOf(found.lines[0]), ours ? std::optional(keys.recnos[order[*ours]]) : std::nullopt)
          << "'" << value << "' -> " << found.lines[0];
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace th::index
