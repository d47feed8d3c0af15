// The reader on tables other dBase software wrote: every family, every field
// type, missing companions and damaged headers.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "support/error_text.h"
#include "support/shared_folder.h"

namespace th::table {
namespace {

// Full paths into the two sample folders the build supplies.
std::string sample(const std::string& name) { return std::string(TH_SAMPLES_DIR) + "/" + name; }
std::string realworld(const std::string& name) { return std::string(TH_REALWORLD_DIR) + "/" + name; }

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class SampleTest : public ::testing::Test {
 protected:
  // Both folders are needed, since the tests mix samples with real-world tables.
  void SetUp() override {
    TH_SKIP_WITHOUT_FOLDER(TH_SAMPLES_DIR);
    TH_SKIP_WITHOUT_FOLDER(TH_REALWORLD_DIR);
  }
  // Opens read-only, as `show` does, and returns the rows as field -> text.
  std::vector<std::map<std::string, std::string>> rows(const std::string& path, const std::string& tag = {}) {
    Table t(fs);
    t.setTableName(path);
    t.setReadOnly(true);
    t.Open();
    // The tag is chosen after Open, on the open table.
    if (!tag.empty()) t.setIndexName(tag);
    std::vector<std::map<std::string, std::string>> out;
    for (t.First(); !t.Eof(); t.Next()) {
      std::map<std::string, std::string> row{{"#", std::to_string(t.RecNo())}};
      for (Field& f : t.Fields())
        if (!f.isOpaque() && !f.info().hidden) row[f.name()] = f.IsNull() ? "<null>" : f.AsString();
      out.push_back(row);
    }
    // Warnings are replaced on each call, so they always belong to the last table read.
    warnings = t.warnings();
    return out;
  }
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
  std::vector<std::string> warnings;
};

TEST_F(SampleTest, DBaseIVWithProductionIndex) {
  auto r = rows(sample("DB4IDX.DBF"));
  ASSERT_EQ(r.size(), 300u);
  EXPECT_EQ(r[0]["COD"], "HL1");
  EXPECT_EQ(r[0]["NHORAS"], "0.5");
  EXPECT_EQ(r[0]["QTY"], "100");
  EXPECT_EQ(r[0]["FECHA"], "02/02/2002");
  EXPECT_EQ(r[0]["OK"], "T");
  // Rows 3, 5, 7 and 11 each hold one blank field, which must read as null rather than as a value.
  EXPECT_EQ(r[2]["OK"], "<null>");
  EXPECT_EQ(r[4]["FECHA"], "<null>");
  EXPECT_EQ(r[6]["NHORAS"], "<null>");
  EXPECT_EQ(r[10]["QTY"], "<null>");
  EXPECT_EQ(r[12]["COD"], "N");
  EXPECT_TRUE(warnings.empty());

  // Tag order: equal keys in record order; blank numeric keys sort as 0.
  auto byCod = rows(sample("DB4IDX.DBF"), "COD");
  ASSERT_EQ(byCod.size(), 300u);
  EXPECT_EQ(byCod[0]["#"], "26");
  EXPECT_EQ(byCod[1]["#"], "52");
  EXPECT_EQ(byCod[299]["#"], "219");
  std::vector<std::string> dup;
  for (auto& row : byCod)
    if (row["COD"] == "DUP") dup.push_back(row["#"]);
  ASSERT_GE(dup.size(), 3u);
  EXPECT_EQ(dup[0], "10");
  EXPECT_EQ(dup[1], "20");
  auto byQty = rows(sample("DB4IDX.DBF"), "QTY");
  // In QTY order blank quantities sort as 0, so the extremes are records 266 and 135.
  EXPECT_EQ(byQty[0]["#"], "266");
  EXPECT_EQ(byQty[299]["#"], "135");
  auto byCodvalen = rows(sample("DB4IDX.DBF"), "CODVALEN");
  EXPECT_EQ(byCodvalen[84]["#"], "1");
}

// FindKey on the MDX another engine wrote: the full key hits record 1, while a shorter prefix of
// the same key finds nothing.
TEST_F(SampleTest, FindKeyOnAForeignIndex) {
  Table t(fs);
  t.setTableName(sample("DB4IDX.DBF"));
  t.setReadOnly(true);
  t.setIndexName("CODVALEN");
  t.Open();
  ASSERT_TRUE(t.FindKey("2BAT37"));
  EXPECT_EQ(t.RecNo(), 1u);
  EXPECT_FALSE(t.FindKey("2BAT3"));
  // The tag can be switched on the open table; DUP then lands on its lowest record, 10.
  t.setIndexName("COD");
  ASSERT_TRUE(t.FindKey("DUP"));
  EXPECT_EQ(t.RecNo(), 10u);
}

// Each case names a file, its row count and one value; row -1 means only the count is checked.
TEST_F(SampleTest, EveryFamilyAndType) {
  struct Case {
    const char* file;
    std::size_t rows;
    int row;
    const char* field;
    const char* value;
  } cases[] = {
      {"DB4EMPTY.DBF", 0, -1, "", ""},
      {"DB4NOMDX.DBF", 3, 0, "PRICE", "12.375"},
      {"DB4NOMDX.DBF", 3, 1, "QTY", "<null>"},
      {"DB4NOMDX.DBF", 3, 2, "QTY", "1500"},
      {"DB7.DBF", 4, 0, "QTY", "-1007"},
      {"DB7.DBF", 4, 0, "RATE", "-0.75"},
      {"DB7.DBF", 4, 0, "STAMP", "2021-03-01T09:30:15"},
      {"DB7.DBF", 4, 1, "QTY", "<null>"},
      {"DB7.DBF", 4, 1, "RATE", "0"},
      {"DB7.DBF", 4, 2, "RATE", "<null>"},
      {"DB7.DBF", 4, 3, "SEQ", "3"},
      {"DB7.DBF", 4, 3, "PRICE", "21"},
      {"FOX25.DBF", 3, 2, "NAME", "C\xE9sar"},
      {"FOX25.DBF", 3, 1, "RATIO", "-2.5"},
      {"FOX25.DBF", 3, 2, "OK", "<null>"},
      {"FOX25.DBF", 3, 2, "BORN", "29/02/2024"},
      {"VFP30.DBF", 4, 0, "WHEN", "2020-01-02T03:04:05"},
      {"VFP30.DBF", 4, 0, "PRICE", "12.5"},
      {"VFP30.DBF", 4, 1, "NAME", "<null>"},
      {"VFP30.DBF", 4, 1, "QTY", "<null>"},
      {"VFP30.DBF", 4, 1, "ID", "-2"},
      {"VFP30.DBF", 4, 1, "AMOUNT", "-0.001"},
      {"VFP30.DBF", 4, 2, "ID", "2147483646"},
      {"VFP30.DBF", 4, 2, "AMOUNT", "1E300"},
      {"VFP30.DBF", 4, 3, "NAME", ""},
      {"DB3BAD.DBF", 2, 1, "NAME", "row3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + c.field);
    auto r = rows(sample(c.file));
    ASSERT_EQ(r.size(), c.rows);
    if (c.row >= 0) {
      EXPECT_EQ(r[std::size_t(c.row)][c.field], c.value);
    }
  }
}

// Each missing or short part is a single warning and the rows are still returned.
TEST_F(SampleTest, MissingCompanionsAreReportedNotFatal) {
  rows(sample("DB4NOMDX.DBF"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(
      warnings[0],
      "DB4NOMDX.DBF: falta el \xEDndice de producci\xF3n DB4NOMDX.MDX; la tabla se lee en el orden de grabaci\xF3n");
  rows(realworld("db3_memo_missing.dbf"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0],
            "db3_memo_missing.dbf: falta el archivo de memos db3_memo_missing.dbt; los campos memo no se leen");
  // The header claims more records than the file holds; only the 3 present are read.
  rows(sample("DB3BAD.DBF"));  // count 5, 3 records in the file
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "DB3BAD.DBF: la cabecera dice 5 registros, pero el archivo s\xF3lo contiene 3; se leen 3");
}

TEST_F(SampleTest, RealWorldTables) {
  struct Case {
    const char* file;
    std::size_t rows;
    const char* field;
    const char* value;
  } cases[] = {
      {"db3_wide_numeric_stars.dbf", 1, "value_n", "4"},
      {"db3_wide_numeric_stars.dbf", 1, "value_f_non", "<null>"},
      {"fox2_wide_char.dbf", 5, "NOTE", "He will call us on the 18th to settle - 123 xp"},
      {"vfp_types_deleted.DBF", 3, "COMP_OS", "Windows 8.1 Pro"},
      {"vfp_cp1250_currency.dbf", 1, "CURR", "1234567890.1234"},
      {"vfp_cp1250_currency.dbf", 1, "DTIME", "2016-11-14T09:10:44"},
      {"vfp_double_deleted.dbf", 2, "FIELD3", "2013-12-12T08:30:00"},
      {"vfp31_autoinc.dbf", 24, "ICONPK", "9"},
      {"vfp32_blob_varbinary.DBF", 2, "VAR_NIL", "Test value with variable length"},
      {"vfp32_blob_varbinary.DBF", 2, "PRICE", "12.3456"},
      {"db7_int.dbf", 6, "INT", "1"},
      {"db7_memo_missing.dbf", 3, "USER", "DFG"},
      {"db3_memo_missing.dbf", 3, "NAME", "Groot"},
      {"db4_memo.dbf", 3, "RATE", "1.2"},
      {"vfp_zero_rows.dbf", 0, "", ""},
      {"db3_mdx_two_tags.DBF", 3, "TEST1", "test1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    auto r = rows(realworld(c.file));
    ASSERT_EQ(r.size(), c.rows);
    // Only the first row is checked, and only when the table has rows.
    if (c.rows) {
      EXPECT_EQ(r[0][c.field], c.value);
    }
  }
  // The TEST1 tag of this MDX puts record 3 first.
  auto byTest1 = rows(realworld("db3_mdx_two_tags.DBF"), "TEST1");
  EXPECT_EQ(byTest1[0]["#"], "3");
}

// These open without setReadOnly, yet a refused table must leave its bytes unchanged.
TEST_F(SampleTest, DamagedTablesAreRefusedByName) {
  struct Case {
    const char* file;
    const char* text;
  } cases[] = {
      {"dmg_header_shifted.dbf",
       "Tabla da\xF1"
       "ada: el descriptor de campo 1 tiene un nombre no v\xE1lido"},
      {"dmg_version_lies.dbf",
       "Tabla da\xF1"
       "ada: una tabla de versi\xF3n 0x03 no puede tener campos de tipo 'I'"},
      {"dmg_vfp_header_short.dbf",
       "Tabla da\xF1"
       "ada: la cabecera (705 bytes) no deja sitio al enlace de Visual FoxPro tras los campos"},
  };
  for (const Case& c : cases) {
    const std::string path = realworld(c.file);
    const std::string before = readBytes(path);
    Table t(fs);
    t.setTableName(path);
    EXPECT_ERROR_TEXT(t.Open(), c.text);
    EXPECT_EQ(readBytes(path), before) << c.file;
  }
}

// Damage made on purpose to a copy of a sound table: each case gives its
// error, or is read up to the damage with a warning; never a crash or a write.
TEST_F(SampleTest, DamagedHeadersFromASoundTable) {
  // Each case damages a fresh copy of the same sound table.
  const std::string good = readBytes(sample("DB4IDX.DBF"));
  const auto dir = std::filesystem::temp_directory_path() / ("th-damage-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    const char* error;  // nullptr: readable
    std::size_t rows;
  } cases[] = {
      {"truncated records", [](std::string& b) { b.resize(289 + 99 * 10 + 50); }, nullptr, 10},
      {"count too large",
       [](std::string& b) {
         // The record count in the header is raised far past the file; only the 300 records
         // present are read.
         b[4] = char(0xFF);
         b[5] = char(0xFF);
       },
       nullptr, 300},
      {"shorter than header", [](std::string& b) { b.resize(100); },
       "Tabla da\xF1"
       "ada: el archivo es m\xE1s corto que su cabecera",
       0},
      {"header length zero",
       [](std::string& b) {
         // Header length set to zero, which Open must refuse by value.
         b[8] = 0;
         b[9] = 0;
       },
       "Tabla da\xF1"
       "ada: la longitud de la cabecera (0) no es v\xE1lida",
       0},
      {"record length too small",
       [](std::string& b) {
         // Record length set to 50, less than the 99 bytes the field descriptors add up to.
         b[10] = 50;
         b[11] = 0;
       },
       "Tabla da\xF1"
       "ada: los campos ocupan 99 bytes y el registro s\xF3lo 50",
       0},
      {"unknown type", [](std::string& b) { b[32 + 11] = 0x01; },
       "Tabla da\xF1"
       "ada: el descriptor de campo 1 no es v\xE1lido (tipo 0x01)",
       0},
      {"garbage name", [](std::string& b) { b[32] = 0x07; },
       "Tabla da\xF1"
       "ada: el descriptor de campo 1 tiene un nombre no v\xE1lido",
       0},
      {"unknown version", [](std::string& b) { b[0] = 0x00; },
       "Tabla da\xF1"
       "ada: tipo de tabla desconocido (0x00)",
       0},
      {"empty file", [](std::string& b) { b.clear(); },
       "Tabla da\xF1"
       "ada: el archivo es m\xE1s corto que su cabecera",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes = good;
    c.damage(bytes);
    const std::string path = (dir / "T.DBF").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // The damaged table is always read with no T.MDX beside it.
    std::filesystem::remove(dir / "T.MDX");
    if (c.error) {
      Table t(fs);
      t.setTableName(path);
      EXPECT_ERROR_TEXT(t.Open(), c.error);
    } else {
      EXPECT_EQ(rows(path).size(), c.rows);
    }
    // The file still holds exactly the damaged bytes written, so neither an error nor a read wrote
    // to it.
    EXPECT_EQ(readBytes(path), bytes);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace th::table
