// `transhorvex show` as a user runs it: JSON lines on stdout (or aligned
// columns for people), warnings and errors on stderr, exit codes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "sample_tables.h"
#include "support/shared_folder.h"

namespace {

// Exit code and both streams of one `show` run, as raw text.
struct TextRun {
  int status;
  std::string out, err;
};

// `env` goes before the command (VAR=value ...).
TextRun runShow(const std::string& args, const std::string& env = {}) {
  // The process id in the name keeps test processes running side by side from sharing the stderr
  // file.
  const std::string errFile = ::testing::TempDir() + "show-stderr-" + std::to_string(::getpid()) + ".txt";
  std::string command = env + " " + std::string(TH_CLI_PATH) + " show " + args + " 2>" + errFile;
  TextRun run{};
  FILE* pipe = ::popen(command.c_str(), "r");
  std::array<char, 4096> buffer;
  std::size_t n;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
  // `pclose` waits for the command to end; WEXITSTATUS takes its exit code, for example 2 for a
  // usage error.
  run.status = WEXITSTATUS(::pclose(pipe));
  std::ifstream err(errFile);
  run.err.assign(std::istreambuf_iterator<char>(err), {});
  std::remove(errFile.c_str());
  return run;
}

struct ShowRun {
  int status;
  std::vector<nlohmann::json> lines;
  std::string err;
};

// Every stdout line has to parse as JSON. A line that does not makes `parse` throw, which fails
// the test.
ShowRun show(const std::string& args) {
  TextRun text = runShow(args);
  ShowRun run{text.status, {}, text.err};
  std::istringstream lines(text.out);
  for (std::string line; std::getline(lines, line);) run.lines.push_back(nlohmann::json::parse(line));
  return run;
}

// Quoted so a samples folder with blanks stays one shell argument.
std::string sample(const char* name) { return std::string("'") + TH_SAMPLES_DIR + "/" + name + "'"; }

TEST(Show, SchemaThenRowsWithTypedValues) {
  TH_SKIP_WITHOUT_FOLDER(TH_SAMPLES_DIR);
  ShowRun r = show(sample("DB4IDX.DBF"));
  ASSERT_EQ(r.status, 0) << r.err;
  // One schema line plus one line per record: 300 records, as the schema's "records" says.
  ASSERT_EQ(r.lines.size(), 301u);
  const auto& schema = r.lines[0];
  EXPECT_EQ(schema["table"], "DB4IDX.DBF");
  EXPECT_EQ(schema["version"], "0x03");
  EXPECT_EQ(schema["records"], 300);
  EXPECT_EQ(schema["fields"][4], nlohmann::json({{"name", "NHORAS"}, {"type", "N"}, {"size", 18}, {"decimals", 8}}));
  EXPECT_EQ(schema["indexes"][1], nlohmann::json({{"tag", "CODVALEN"}, {"key", "CODVALEN"}}));
  const auto& row1 = r.lines[1];
  EXPECT_EQ(row1["_recno"], 1);
  EXPECT_EQ(row1["COD"], "HL1");
  EXPECT_EQ(row1["NHORAS"], 0.5);
  EXPECT_EQ(row1["QTY"], 100);
  EXPECT_EQ(row1["FECHA"], "2002-02-02");
  EXPECT_EQ(row1["OK"], true);
  // Lines hold values in record order, so lines[3] is the third row; an empty value there comes
  // out as JSON null, not false or 0.
  EXPECT_TRUE(r.lines[3]["OK"].is_null());
  EXPECT_TRUE(r.lines[11]["QTY"].is_null());
}

// "qty" in lower case still finds the QTY tag. Rows then come in that tag's order, lowest quantity
// first.
TEST(Show, IndexOrderAndMemoLeftOut) {
  TH_SKIP_WITHOUT_FOLDER(TH_SAMPLES_DIR);
  ShowRun r = show(sample("DB4IDX.DBF") + " --index qty");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[1]["_recno"], 266);
  EXPECT_EQ(r.lines[1]["QTY"], -199);
  ShowRun fox = show(sample("FOX25.DBF"));
  ASSERT_EQ(fox.status, 0) << fox.err;
  EXPECT_EQ(fox.lines[3]["NAME"], "C\u00e9sar");  // code page 1252 shown as UTF-8
  EXPECT_FALSE(fox.lines[1].contains("NOTES"));
}

// Only records 1 and 3 are printed, after the schema. The header promises more records than the
// file holds; that is said on stderr and the run still succeeds.
TEST(Show, DeletedRowsHiddenAndDamageReported) {
  TH_SKIP_WITHOUT_FOLDER(TH_SAMPLES_DIR);
  ShowRun r = show(sample("DB3BAD.DBF"));
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.lines.size(), 3u);
  EXPECT_EQ(r.lines[1]["_recno"], 1);
  EXPECT_EQ(r.lines[2]["_recno"], 3);
  EXPECT_NE(r.err.find("la cabecera dice 5 registros"), std::string::npos) << r.err;
}

// Exit codes: 1 for a missing file, a damaged header or an unknown tag; 2 for a call without a
// table.
TEST(Show, ErrorsAndUsage) {
  TH_SKIP_WITHOUT_FOLDER(TH_SAMPLES_DIR);
  TH_SKIP_WITHOUT_FOLDER(TH_REALWORLD_DIR);
  ShowRun missing = show(::testing::TempDir() + "no-such-table.dbf");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No se encuentra el archivo"), std::string::npos) << missing.err;
  ShowRun damaged = show(std::string("'") + TH_REALWORLD_DIR + "/dmg_header_shifted.dbf'");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Tabla da\u00f1ada"), std::string::npos) << damaged.err;
  EXPECT_TRUE(damaged.lines.empty());
  ShowRun noTag = show(sample("DB4IDX.DBF") + " --index NOPE");
  EXPECT_EQ(noTag.status, 1);
  ShowRun usage = show("");
  EXPECT_EQ(usage.status, 2);
}

// The same behaviours on the tables the project writes itself.
class ShowOwnTables : public ::testing::Test {
 protected:
  // The tables are written once for the whole suite into a folder named with the process id. The
  // folder name lives on the heap and is freed in TearDownTestSuite.
  static void SetUpTestSuite() {
    folder = new std::string(::testing::TempDir() + "show-tables-" + std::to_string(::getpid()));
    th::files::HostFileSystem fs{th::files::DriveMap("/nonexistent-wine-prefix")};
    th::tools::writeSampleTables(fs, *folder);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(*folder);
    delete folder;
  }
  static std::string table(const char* name) { return "'" + *folder + "/" + name + "'"; }
  static std::string* folder;
};
std::string* ShowOwnTables::folder = nullptr;

TEST_F(ShowOwnTables, SchemaThenRowsWithTypedValues) {
  ShowRun r = show(table("DB4IDX.DBF"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The schema line plus 8 records.
  ASSERT_EQ(r.lines.size(), 9u);
  const auto& schema = r.lines[0];
  EXPECT_EQ(schema["table"], "DB4IDX.DBF");
  EXPECT_EQ(schema["version"], "0x03");
  EXPECT_EQ(schema["records"], 8);
  EXPECT_EQ(schema["fields"][1], nlohmann::json({{"name", "QTY"}, {"type", "N"}, {"size", 9}, {"decimals", 0}}));
  EXPECT_EQ(schema["indexes"][1], nlohmann::json({{"tag", "QTY"}, {"key", "QTY"}}));
  EXPECT_EQ(r.lines[1], nlohmann::json({{"_recno", 1}, {"COD", "HL1"}, {"QTY", 100}, {"NAME", "Historia"}}));
  EXPECT_TRUE(r.lines[3]["QTY"].is_null());
  EXPECT_EQ(r.lines[5]["NAME"], "\u00daltimo");  // code page 1252 shown as UTF-8

  ShowRun db3 = show(table("DB3.DBF"));
  ASSERT_EQ(db3.status, 0) << db3.err;
  EXPECT_EQ(db3.lines[1],
            nlohmann::json(
                {{"_recno", 1}, {"NAME", "Ana"}, {"QTY", 12}, {"PRICE", 1.5}, {"BORN", "2024-02-29"}, {"OK", true}}));
  ShowRun vfp = show(table("VFP.DBF"));
  ASSERT_EQ(vfp.status, 0) << vfp.err;
  EXPECT_EQ(vfp.lines[1]["WHEN"], "2020-01-02T03:04:05");
  EXPECT_EQ(vfp.lines[1]["AMOUNT"], 1234567890.1234);
  EXPECT_TRUE(vfp.lines[2]["NAME"].is_null());
  EXPECT_EQ(vfp.lines[3]["NAME"], "");
}

TEST_F(ShowOwnTables, IndexOrderAndMemoLeftOut) {
  ShowRun r = show(table("DB4IDX.DBF") + " --index qty");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.lines[1]["_recno"], 5);
  EXPECT_EQ(r.lines[1]["QTY"], -199);
  ShowRun fox = show(table("FOX.DBF"));
  ASSERT_EQ(fox.status, 0) << fox.err;
  EXPECT_EQ(fox.lines[1]["NAME"], "Mar\u00eda");
  EXPECT_FALSE(fox.lines[1].contains("NOTES"));
  EXPECT_TRUE(fox.err.empty()) << fox.err;
}

TEST_F(ShowOwnTables, DeletedRowsHiddenAndShortFileReported) {
  const std::string path = *folder + "/SHORT.DBF";
  std::filesystem::copy_file(*folder + "/DB3.DBF", path, std::filesystem::copy_options::overwrite_existing);
  // Cutting 1 + 33 bytes removes the end mark and the last record, leaving 3 of the 4 records the
  // header gives.
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1 - 33);  // the last record and the end mark
  ShowRun r = show("'" + path + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 3u);  // record 3 is deleted
  EXPECT_EQ(r.lines[1]["_recno"], 1);
  EXPECT_EQ(r.lines[2]["_recno"], 2);
  EXPECT_NE(r.err.find("la cabecera dice 4 registros"), std::string::npos) << r.err;
}

TEST_F(ShowOwnTables, ErrorsAndUsage) {
  ShowRun missing = show(table("NO-SUCH-TABLE.DBF"));
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No se encuentra el archivo"), std::string::npos) << missing.err;

  const std::string damagedPath = *folder + "/DAMAGED.DBF";
  std::filesystem::copy_file(*folder + "/DB3.DBF", damagedPath, std::filesystem::copy_options::overwrite_existing);
  // Byte 32 is the first byte of the first field descriptor. Overwriting it with 0x07 must make
  // `show` refuse the table and print no line.
  std::fstream(damagedPath, std::ios::in | std::ios::out | std::ios::binary).seekp(32).put('\x07');
  ShowRun damaged = show("'" + damagedPath + "'");
  EXPECT_EQ(damaged.status, 1);
  EXPECT_NE(damaged.err.find("Tabla da\u00f1ada"), std::string::npos) << damaged.err;
  EXPECT_NE(damaged.err.find("DAMAGED.DBF"), std::string::npos) << damaged.err;
  EXPECT_TRUE(damaged.lines.empty());

  ShowRun noTag = show(table("DB4IDX.DBF") + " --index NOPE");
  EXPECT_EQ(noTag.status, 1);
  ShowRun usage = show("");
  EXPECT_EQ(usage.status, 2);
}

// The form for people. Lines are compared in code page 1252, one byte a
// character, so that positions are columns on the screen.
std::vector<std::string> screenLines(const std::string& utf8) {
  std::vector<std::string> lines;
  std::istringstream in(th::text::utf8ToCp1252(utf8));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One group of columns: the header, the rule under it and the rows, cut into
// cells by the rule's dashes. Fails the test when anything but blanks lies
// between the columns.
struct Block {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::size_t widest = 0;
};

// An empty or all-blank string gives "".
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// A block starts where the next line holds only dashes and blanks, a rule. Each run of dashes
// gives one column span; the line above is the header. Rows follow until an empty line or a line
// starting with "...", the count of rows left.
std::vector<Block> blocks(const std::vector<std::string>& lines) {
  std::vector<Block> out;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i + 1].empty() || lines[i + 1].find_first_not_of("- ") != std::string::npos) continue;
    std::vector<std::pair<std::size_t, std::size_t>> spans;  // [begin, end) of each column
    const std::string& rule = lines[i + 1];
    for (std::size_t p = 0; (p = rule.find('-', p)) != std::string::npos;) {
      // When no blank follows the dashes, the last column runs to the end of the rule.
      const std::size_t end = std::min(rule.find(' ', p), rule.size());
      spans.emplace_back(p, end);
      p = end;
    }
    Block b;
    auto cut = [&](const std::string& line) {
      std::vector<std::string> cells;
      // Lines shorter than the rule are padded with blanks so every span can be cut. For the last
      // column the gap runs to the end of the line, so text past it fails the test.
      std::string padded = line + std::string(rule.size() > line.size() ? rule.size() - line.size() : 0, ' ');
      for (std::size_t k = 0; k < spans.size(); ++k) {
        cells.push_back(trimmed(padded.substr(spans[k].first, spans[k].second - spans[k].first)));
        const std::size_t gapEnd = k + 1 < spans.size() ? spans[k + 1].first : padded.size();
        EXPECT_EQ(trimmed(padded.substr(spans[k].second, gapEnd - spans[k].second)), "") << "between columns: " << line;
      }
      b.widest = std::max(b.widest, line.size());
      return cells;
    };
    b.header = cut(lines[i]);
    std::size_t r = i + 2;
    // `rfind("...", 0) == 0` tests whether the line starts with "...", which ends the rows.
    for (; r < lines.size() && !lines[r].empty() && lines[r].rfind("...", 0) != 0; ++r) b.rows.push_back(cut(lines[r]));
    out.push_back(b);
    // Set so that the loop's ++i resumes on the line after the last row.
    i = r - 1;
  }
  return out;
}

TEST_F(ShowOwnTables, ColumnsUnderTheFieldNames) {
  TextRun r = runShow(table("DB3.DBF") + " --format tabla", "COLUMNS=100");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto found = blocks(screenLines(r.out));
  ASSERT_EQ(found.size(), 1u) << r.out;
  EXPECT_EQ(found[0].header, (std::vector<std::string>{"#", "NAME", "QTY", "PRICE", "BORN", "OK"}));
  ASSERT_EQ(found[0].rows.size(), 3u);
  EXPECT_EQ(found[0].rows[0], (std::vector<std::string>{"1", "Ana", "12", "1.5", "29/02/2024", "T"}));
  // Null values show as empty cells, and the table form shows dates as day/month/year.
  EXPECT_EQ(found[0].rows[1], (std::vector<std::string>{"2", "C\xE9sar", "", "-2.125", "", ""}));
  // Record 3 is deleted, so the third row shown is record 4.
  EXPECT_EQ(found[0].rows[2][0], "4");
  // Numbers to the right, texts to the left.
  const auto lines = screenLines(r.out);
  EXPECT_EQ(lines[2].find("Ana"), lines[0].find("NAME"));
  // Numbers are aligned on their right end: "1.5" ends (position + 3) where "-2.125" ends
  // (position + 6).
  EXPECT_EQ(lines[2].find("1.5") + 3, lines[3].find("-2.125") + 6);

  TextRun json = runShow(table("DB3.DBF") + " --format json", "COLUMNS=100");
  ASSERT_EQ(json.status, 0);
  EXPECT_EQ(nlohmann::json::parse(json.out.substr(0, json.out.find('\n')))["table"], "DB3.DBF");
  // An unknown format or a negative row count is a usage error, status 2.
  EXPECT_EQ(runShow(table("DB3.DBF") + " --format xml").status, 2);
  EXPECT_EQ(runShow(table("DB3.DBF") + " --rows -1").status, 2);
}

TEST_F(ShowOwnTables, RowsAskedForThenHowManyMore) {
  const std::string path = *folder + "/MANY.DBF";
  th::tools::RawTable many(th::tools::DbfFamily::DBase3, {{"N", 'N', 4}});
  for (int i = 1; i <= 25; ++i) many.addRow({std::to_string(i)}, i == 3);  // record 3 deleted: 24 live rows
  th::files::HostFileSystem fs{th::files::DriveMap("/nonexistent-wine-prefix")};
  many.write(fs, *folder + "/MANY");
  struct Case {
    const char* args;
    std::size_t shown;
    const char* last;  // the line after the rows
  } cases[] = {
      {"", 20, "... y 4 filas m\xE1s"}, {"--rows 23", 23, "... y 1 fila m\xE1s"}, {"--rows 24", 24, "25  25"},
      {"--rows 100", 24, "25  25"},     {"--rows 0", 0, "... y 24 filas m\xE1s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TextRun r = runShow("'" + path + "' --format tabla " + c.args, "COLUMNS=80");
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = screenLines(r.out);
    const auto found = blocks(lines);
    ASSERT_EQ(found.size(), 1u) << r.out;
    ASSERT_EQ(found[0].rows.size(), c.shown);
    if (c.shown > 0) {
      EXPECT_EQ(found[0].rows[0], (std::vector<std::string>{"1", "1"}));
    }
    if (c.shown > 2) {
      // Record 3 is skipped, so the third row shown is record 4.
      EXPECT_EQ(found[0].rows[2], (std::vector<std::string>{"4", "4"}));
    }
    EXPECT_EQ(lines.back(), c.last);
  }
  TextRun byTag = runShow(table("DB4IDX.DBF") + " --format tabla --rows 1 --index QTY", "COLUMNS=80");
  ASSERT_EQ(byTag.status, 0) << byTag.err;
  // The first row by the QTY tag is record 5, with -199.
  EXPECT_EQ(blocks(screenLines(byTag.out))[0].rows[0], (std::vector<std::string>{"5", "ZZ", "-199", "\xDAltimo"}));
}

// One 90-character text field and 11 numeric fields. At each width every block must fit in COLUMNS
// and repeat the "#" column. Joined, the blocks give all 12 fields once and in order.
TEST_F(ShowOwnTables, LongTextsCutAndWideTablesInGroups) {
  const std::string path = *folder + "/WIDE";
  std::vector<th::tools::RawField> fields{{"LONGTEXT", 'C', 90}};
  for (int i = 1; i <= 11; ++i) fields.push_back({"FIELD" + std::to_string(i), 'N', 8});
  th::tools::RawTable wide(th::tools::DbfFamily::DBase3, fields);
  const std::string text = "Una descripci\xF3n larga que no cabe en ninguna columna de la pantalla, ni en una ancha";
  std::vector<th::tools::RawValue> values{text};
  for (int i = 1; i <= 11; ++i) values.push_back(std::to_string(i * 1000));
  wide.addRow(values);
  th::files::HostFileSystem fs{th::files::DriveMap("/nonexistent-wine-prefix")};
  wide.write(fs, path);

  for (std::size_t width : {30u, 50u, 80u, 200u}) {
    SCOPED_TRACE(width);
    TextRun r = runShow("'" + path + ".DBF' --format tabla", "COLUMNS=" + std::to_string(width));
    ASSERT_EQ(r.status, 0) << r.err;
    const auto found = blocks(screenLines(r.out));
    ASSERT_FALSE(found.empty());
    std::vector<std::string> names, cells;
    for (const Block& b : found) {
      EXPECT_LE(b.widest, width);
      ASSERT_EQ(b.rows.size(), 1u);
      EXPECT_EQ(b.header.front(), "#");
      EXPECT_EQ(b.rows[0].front(), "1");
      names.insert(names.end(), b.header.begin() + 1, b.header.end());
      cells.insert(cells.end(), b.rows[0].begin() + 1, b.rows[0].end());
    }
    ASSERT_EQ(names.size(), 12u);  // every field once, in order
    EXPECT_EQ(names[0], "LONGTEXT");
    EXPECT_EQ(names[11], "FIELD11");
    EXPECT_EQ(cells[11], "11000");
    // The text is cut, the cut marked; what is shown is its beginning.
    ASSERT_GE(cells[0].size(), 2u);
    // The cut cell ends in byte 0x85, the ellipsis of code page 1252.
    EXPECT_EQ(cells[0].back(), '\x85');
    // Everything before the ellipsis must be the start of the text.
    EXPECT_EQ(text.compare(0, cells[0].size() - 1, cells[0], 0, cells[0].size() - 1), 0) << cells[0];
    // At 200 columns all fields fit in one block; narrower screens split them into several.
    if (width >= 200) {
      EXPECT_EQ(found.size(), 1u);
    } else {
      EXPECT_GT(found.size(), 1u);
    }
  }
}

}  // namespace
