// Tables and indexes the engine writes, opened by another dBase engine: it
// must see our values, walk every tag in our order and find our keys.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "support/probe.h"
#include "support/shared_folder.h"

namespace th::table {
namespace {

using nlohmann::json;

class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TH_SKIP_WITHOUT_FOLDER(TH_PROBE_DIR);
    if (!test::probeProgram()) GTEST_SKIP() << "dbfprobe cannot be built here (no Free Pascal compiler)";
    // Each process gets its own folder, named after its process id, so parallel runs never share
    // ASIGVALT.DBF or its index.
    dir = std::filesystem::temp_directory_path() / fmt::format("th-table-probe-{}", ::getpid());
    std::filesystem::create_directories(dir);
    path = (dir / "ASIGVALT.DBF").string();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  // Runs the probe and parses each line it prints as one JSON value; a nonzero exit fails the test
  // with the probe's error text, but whatever lines it printed are still returned.
  std::vector<json> probe(const std::vector<std::string>& args) {
    test::ProbeResult r = test::runProbe(args);
    EXPECT_EQ(r.exitCode, 0) << r.errors;
    std::vector<json> out;
    for (const std::string& line : r.lines) out.push_back(json::parse(line));
    return out;
  }
  // Walks the table read-only with the given tag set before Open and collects record numbers in
  // that tag's order, for comparison with theirOrder.
  std::vector<std::uint32_t> ourOrder(const std::string& tag) {
    Table t(fs);
    t.setTableName(path);
    t.setReadOnly(true);
    t.setIndexName(tag);
    t.Open();
    std::vector<std::uint32_t> recnos;
    for (t.First(); !t.Eof(); t.Next()) recnos.push_back(t.RecNo());
    return recnos;
  }
  // Same walk done by the other engine: each row the probe prints in tag order carries its record
  // number in _recno.
  std::vector<std::uint32_t> theirOrder(const std::string& tag) {
    std::vector<std::uint32_t> recnos;
    for (const json& row : probe({"rows", path, "--index", tag})) recnos.push_back(row["_recno"].get<std::uint32_t>());
    return recnos;
  }
  // The probe's verify prints one object per tag, three here because IndexDefs holds three; each
  // must index the same records, keep keys in order and find every key, and then the full walk of
  // each tag must match ours.
  void expectSameIndexes() {
    const auto verified = probe({"verify", path});
    ASSERT_EQ(verified.size(), 3u);
    for (const json& tag : verified) {
      EXPECT_TRUE(tag["same_records"].get<bool>()) << tag.dump();
      EXPECT_EQ(tag["order_violations"], 0) << tag.dump();
      EXPECT_EQ(tag["findkey_misses"], 0) << tag.dump();
    }
    for (const char* tag : {"COD", "CODVALEN", "QTY"}) EXPECT_EQ(theirOrder(tag), ourOrder(tag)) << tag;
  }

  std::filesystem::path dir;
  std::string path;
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
};

TEST_F(ProbeTest, AnotherEngineReadsOurTableAndIndex) {
  Table t(fs);
  t.setTableName(path);
  t.FieldDefs = {{"COD", FieldKind::String, 4},     {"CODLARGO", FieldKind::String, 8},
                 {"NOMBRE", FieldKind::String, 40}, {"CODVALEN", FieldKind::String, 10},
                 {"NHORAS", FieldKind::Float},      {"QTY", FieldKind::Integer},
                 {"OK", FieldKind::Boolean},        {"FECHA", FieldKind::Date}};
  t.IndexDefs = {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}, {"QTY", "QTY"}};
  t.CreateTable();
  t.Open();
  // Accented names stored as single-byte CP1252 text; later checks pass our values through
  // cp1252ToUtf8 before comparing them with the probe's JSON.
  const char* names[] = {"Matem\xE1tiques", "Castell\xE0", "F\xEDsica i Qu\xEDmica", "Educaci\xF3n"};
  for (int i = 1; i <= 400; ++i) {
    t.Append();
    // Every tenth row gets DUP; the other codes repeat too (row 1 gives "B1", row 27 gives "B6"),
    // so COD holds many equal keys.
    t.FieldByName("COD").SetAsString(i % 10 == 0 ? "DUP" : fmt::format("{}{}", char('A' + i % 26), i % 7));
    t.FieldByName("CODLARGO").SetAsString(fmt::format("C{}", i));
    t.FieldByName("NOMBRE").SetAsString(names[i % 4]);
    // Row 1 gives "2ESO037": 1 + 1 % 4 = 2 and 37 % 200 = 37, zero-padded to three digits.
    t.FieldByName("CODVALEN").SetAsString(fmt::format("{}ESO{:03}", 1 + i % 4, (i * 37) % 200));
    // Multiples of 7 leave NHORAS blank, which the probe reports as null.
    if (i % 7) t.FieldByName("NHORAS").SetAsFloat((i % 9) * 0.5);
    // Rows 1 and 2 hold the int32 extremes; other multiples of 11 stay blank; the rest fall in
    // -300..300, e.g. row 3: 23757 % 601 = 318, minus 300 gives 18.
    if (i == 1)
      t.FieldByName("QTY").SetAsInteger(std::numeric_limits<std::int32_t>::min());
    else if (i == 2)
      t.FieldByName("QTY").SetAsInteger(std::numeric_limits<std::int32_t>::max());
    else if (i % 11)
      t.FieldByName("QTY").SetAsInteger((i * 7919) % 601 - 300);
    t.FieldByName("OK").SetAsBoolean(i % 3 == 0);
    if (i % 5) t.FieldByName("FECHA").SetAsDateTime(36526 + i);
    t.Post();
  }
  // Edits move rows within the tags.
  t.setIndexName("CODVALEN");
  // Thirty edits reached through the CODVALEN tag change COD and QTY, so the edited rows must move
  // within the COD and QTY tags while CODVALEN keeps them in place.
  for (int i = 0; i < 30; ++i) {
    t.FindKey(fmt::format("{}ESO{:03}", 1 + (i * 3) % 4, (i * 3 * 37) % 200));  // a miss edits the row before
    t.Edit();
    t.FieldByName("COD").SetAsString(i % 2 ? "DUP" : "ZZ");
    t.FieldByName("QTY").SetAsInteger(-i);
    t.Post();
  }
  // The table is closed before the probe opens the same files.
  t.Close();
  expectSameIndexes();

  // Every value reads back the same in the other engine.
  t.setIndexName("");
  t.setReadOnly(true);
  t.Open();
  const auto theirs = probe({"rows", path});
  ASSERT_EQ(theirs.size(), 400u);
  std::size_t i = 0;
  for (t.First(); !t.Eof(); t.Next(), ++i) {
    const json& row = theirs[i];
    SCOPED_TRACE(row.dump());
    EXPECT_EQ(row["_recno"], t.RecNo());
    EXPECT_EQ(row["COD"], text::cp1252ToUtf8(t.FieldByName("COD").AsString()));
    EXPECT_EQ(row["NOMBRE"], text::cp1252ToUtf8(t.FieldByName("NOMBRE").AsString()));
    // A blank QTY comes back from the probe as null and must match the 0 our AsInteger gives.
    EXPECT_EQ(row["QTY"].is_null() ? 0 : row["QTY"].get<std::int64_t>(), t.FieldByName("QTY").AsInteger());
    EXPECT_DOUBLE_EQ(row["NHORAS"].is_null() ? 0 : row["NHORAS"].get<double>(), t.FieldByName("NHORAS").AsFloat());
    EXPECT_EQ(row["OK"].get<bool>(), t.FieldByName("OK").AsBoolean());
  }
  t.Close();

  // Their FindKey finds the row ours finds.
  for (const char* key : {"DUP", "ZZ", "A1", "NOPE"}) {
    Table s(fs);
    s.setTableName(path);
    s.setReadOnly(true);
    s.setIndexName("COD");
    s.Open();
    const bool found = s.FindKey(key);
    const auto theirFind = probe({"findkey", path, "COD", key});
    // The probe prints exactly one line per lookup, null when the key is missing.
    ASSERT_EQ(theirFind.size(), 1u);
    if (found)
      EXPECT_EQ(theirFind[0]["_recno"], s.RecNo()) << key;
    else
      EXPECT_TRUE(theirFind[0].is_null()) << key;
  }

  // Emptied and refilled, the index still agrees.
  Table::EmptyTable(fs, path);
  t.setReadOnly(false);
  t.Open();
  // Records 1, 2 and 3 get B, A, B, so the COD tag must list 2, 1, 3: equal keys stay in record
  // order.
  for (const char* cod : {"B", "A", "B"}) {
    t.Append();
    t.FieldByName("COD").SetAsString(cod);
    t.Post();
  }
  t.Close();
  expectSameIndexes();
  EXPECT_EQ(theirOrder("COD"), (std::vector<std::uint32_t>{2, 1, 3}));
}

}  // namespace
}  // namespace th::table
