// The reader on one small table of every dBase family, written byte for byte
// as the programs of that family lay them out (tools/sample_tables): every
// field type, NULLs, deleted rows, memo and index companions present or
// missing, short files and damaged headers.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "sample_tables.h"
#include "support/error_text.h"

namespace th::table {
namespace {

using Row = std::map<std::string, std::string>;

class FamiliesTest : public ::testing::Test {
 protected:
  // Every test gets a fresh memory file system holding the sample tables.
  void SetUp() override { tools::writeSampleTables(fs, "C:\\S"); }

  static std::string at(const std::string& name) { return "C:\\S\\" + name; }

  // Opens read-only, as `show` does, and returns the live rows as field -> text.
  std::vector<Row> rows(const std::string& name, const std::string& tag = {}) {
    Table t(fs);
    t.setTableName(at(name));
    t.setReadOnly(true);
    t.Open();
    // Setting the tag after Open changes the order that the loop below walks.
    if (!tag.empty()) t.setIndexName(tag);
    std::vector<Row> out;
    for (t.First(); !t.Eof(); t.Next()) {
      // "#" holds the physical record number, so skipped deleted records show as gaps.
      Row row{{"#", std::to_string(t.RecNo())}};
      for (Field& f : t.Fields())
        if (!f.isOpaque() && !f.info().hidden) row[f.name()] = f.IsNull() ? "<null>" : f.AsString();
      out.push_back(row);
    }
    // Kept for the caller, and replaced on every call, so checks must follow the call whose
    // warnings they mean.
    warnings = t.warnings();
    return out;
  }

  files::MemoryFileSystem fs;
  std::vector<std::string> warnings;
};

TEST_F(FamiliesTest, EveryFamilyAndType) {
  struct Case {
    const char* file;
    std::size_t rows;
    int row;
    const char* field;
    const char* value;
  } cases[] = {
      {"DB3.DBF", 3, 0, "NAME", "Ana"},
      {"DB3.DBF", 3, 0, "QTY", "12"},
      {"DB3.DBF", 3, 0, "PRICE", "1.5"},
      {"DB3.DBF", 3, 0, "BORN", "29/02/2024"},
      {"DB3.DBF", 3, 0, "OK", "T"},
      {"DB3.DBF", 3, 1, "NAME", "C\xE9sar"},
      {"DB3.DBF", 3, 1, "QTY", "<null>"},
      {"DB3.DBF", 3, 1, "PRICE", "-2.125"},
      {"DB3.DBF", 3, 1, "BORN", "<null>"},
      {"DB3.DBF", 3, 1, "OK", "<null>"},
      {"DB3.DBF", 3, 1, "#", "2"},
      {"DB3.DBF", 3, 2, "#", "4"},          // record 3 is deleted
      {"DB3.DBF", 3, 2, "QTY", "<null>"},   // overflow stars
      {"DB3.DBF", 3, 2, "BORN", "<null>"},  // 31 February
      {"DB3.DBF", 3, 2, "OK", "F"},
      {"DB3MEMO.DBF", 2, 1, "NAME", "Dos"},
      {"DB4MEMO.DBF", 2, 0, "RATE", "1.2"},
      {"DB4MEMO.DBF", 2, 1, "RATE", "-0.5"},
      {"DB4IDX.DBF", 8, 2, "QTY", "<null>"},
      {"DB4IDX.DBF", 8, 4, "NAME", "\xDAltimo"},
      {"FOX.DBF", 3, 0, "NAME",
       "Mar\xED"
       "a"},
      {"FOX.DBF", 3, 1, "RATIO", "-2.5"},
      {"FOX.DBF", 3, 1, "BORN", "31/12/1999"},
      {"FOX.DBF", 3, 2, "RATIO", "<null>"},
      {"FOX.DBF", 3, 2, "OK", "<null>"},
      {"VFP.DBF", 3, 0, "ID", "1"},
      {"VFP.DBF", 3, 0, "NAME", "Uno"},
      {"VFP.DBF", 3, 0, "QTY", "15"},
      {"VFP.DBF", 3, 0, "PRICE", "12.5"},
      {"VFP.DBF", 3, 0, "AMOUNT", "1234567890.1234"},
      {"VFP.DBF", 3, 0, "WHEN", "2020-01-02T03:04:05"},
      {"VFP.DBF", 3, 0, "TAG", "corto"},
      {"VFP.DBF", 3, 1, "ID", "-2"},
      {"VFP.DBF", 3, 1, "NAME", "<null>"},
      {"VFP.DBF", 3, 1, "QTY", "<null>"},
      {"VFP.DBF", 3, 1, "PRICE", "-0.001"},
      {"VFP.DBF", 3, 1, "AMOUNT", "-0.5"},
      {"VFP.DBF", 3, 1, "WHEN", "<null>"},
      {"VFP.DBF", 3, 1, "TAG", "<null>"},
      {"VFP.DBF", 3, 2, "ID", "2147483646"},
      {"VFP.DBF", 3, 2, "NAME", ""},
      {"VFP.DBF", 3, 2, "QTY", "0"},
      {"VFP.DBF", 3, 2, "PRICE", "1E300"},
      {"VFP.DBF", 3, 2, "WHEN", "1999-12-31T23:59:59"},
      {"VFP.DBF", 3, 2, "TAG", "diez letra"},
      {"DB7.DBF", 3, 0, "QTY", "-1007"},
      {"DB7.DBF", 3, 0, "RATE", "-0.75"},
      {"DB7.DBF", 3, 0, "STAMP", "2021-03-01T09:30:15"},
      {"DB7.DBF", 3, 0, "SEQ", "1"},
      {"DB7.DBF", 3, 1, "QTY", "<null>"},
      {"DB7.DBF", 3, 1, "RATE", "0"},
      {"DB7.DBF", 3, 1, "STAMP", "<null>"},
      {"DB7.DBF", 3, 2, "QTY", "2147483647"},
      {"DB7.DBF", 3, 2, "RATE", "21.5"},
      {"DB7.DBF", 3, 2, "SEQ", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " row " + std::to_string(c.row) + " " + c.field);
    // The table is reopened for every case, so the warnings checked are those of this one read.
    auto r = rows(c.file);
    ASSERT_EQ(r.size(), c.rows);
    ASSERT_TRUE(r[std::size_t(c.row)].count(c.field));
    EXPECT_EQ(r[std::size_t(c.row)][c.field], c.value);
    // The sample's 31 February is the one stored value of these tables that is
    // no date: it reads as empty, and the table says so.
    const std::vector<std::string> said =
        std::string(c.file) == "DB3.DBF"
            ? std::vector<std::string>{"DB3.DBF: el campo BORN del registro 4 no es una fecha v\xE1lida "
                                       "('20230231'); se lee vac\xEDo"}
            : std::vector<std::string>{};
    EXPECT_EQ(warnings, said);
  }
}

TEST_F(FamiliesTest, MemoAndSystemColumnsCarryNoValue) {
  for (const char* file : {"DB3MEMO.DBF", "DB4MEMO.DBF", "FOX.DBF", "VFP.DBF"}) {
    SCOPED_TRACE(file);
    const auto r = rows(file);
    EXPECT_FALSE(r.front().count("NOTES"));
    EXPECT_FALSE(r.front().count("_NullFlags"));
  }
}

TEST_F(FamiliesTest, TagOrderAndFindKey) {
  // Equal keys in record order; the blank number sorts as 0.
  std::vector<std::string> byCod, byQty;
  // Equal keys keep record order, and the QTY tag puts the blank value where 0 sorts.
  for (Row& r : rows("DB4IDX.DBF", "COD")) byCod.push_back(r["#"]);
  for (Row& r : rows("DB4IDX.DBF", "QTY")) byQty.push_back(r["#"]);
  EXPECT_EQ(byCod, (std::vector<std::string>{"3", "6", "2", "4", "7", "1", "8", "5"}));
  EXPECT_EQ(byQty, (std::vector<std::string>{"5", "2", "3", "6", "4", "8", "1", "7"}));

  Table t(fs);
  t.setTableName(at("DB4IDX.DBF"));
  t.setReadOnly(true);
  t.setIndexName("COD");
  t.Open();
  // FindKey lands on the first of the equal keys, record 2, and "DU" finds nothing, so a match is
  // whole-key and not prefix.
  ASSERT_TRUE(t.FindKey("DUP"));
  EXPECT_EQ(t.RecNo(), 2u);
  EXPECT_FALSE(t.FindKey("DU"));
  // Switching the tag on an open table lets FindKey take a number for the QTY tag.
  t.setIndexName("QTY");
  ASSERT_TRUE(t.FindKey(100.0));
  EXPECT_EQ(t.RecNo(), 1u);
  EXPECT_FALSE(t.FindKey(101.0));
}

TEST_F(FamiliesTest, MissingCompanionsAreReportedNotFatal) {
  struct Case {
    const char* table;
    const char* companion;
    const char* warning;
  } cases[] = {
      {"DB3MEMO.DBF", "DB3MEMO.DBT", "DB3MEMO.DBF: falta el archivo de memos DB3MEMO.DBT; los campos memo no se leen"},
      {"DB4MEMO.DBF", "DB4MEMO.DBT", "DB4MEMO.DBF: falta el archivo de memos DB4MEMO.DBT; los campos memo no se leen"},
      {"FOX.DBF", "FOX.FPT", "FOX.DBF: falta el archivo de memos FOX.FPT; los campos memo no se leen"},
      {"VFP.DBF", "VFP.FPT", "VFP.DBF: falta el archivo de memos VFP.FPT; los campos memo no se leen"},
      {"DB4IDX.DBF", "DB4IDX.MDX",
       "DB4IDX.DBF: falta el \xEDndice de producci\xF3n DB4IDX.MDX; la tabla se lee en el orden de grabaci\xF3n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.companion);
    // The count before removal is the baseline; removing the companion must not lose or add rows
    // and must give exactly one warning.
    const std::size_t before = rows(c.table).size();
    ASSERT_TRUE(fs.remove(at(c.companion)));
    EXPECT_EQ(rows(c.table).size(), before);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], c.warning);
  }
}

TEST_F(FamiliesTest, ShortFileIsReadUpToItsEnd) {
  std::string bytes = fs.contents(at("DB3.DBF"));
  // Record length here is 33, so cutting 2 × 33 + 1 bytes removes records 3 and 4 and the end
  // mark. The header still says 4 records, but only 2 remain, both live.
  const std::string cut = bytes.substr(0, bytes.size() - 1 - 2 * 33);  // the last two records and the end mark
  fs.put(at("DB3.DBF"), cut);
  EXPECT_EQ(rows("DB3.DBF").size(), 2u);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "DB3.DBF: la cabecera dice 4 registros, pero el archivo s\xF3lo contiene 2; se leen 2");
  // A short file is read and never extended or rewritten.
  EXPECT_EQ(fs.contents(at("DB3.DBF")), cut);
}

// Damage made on purpose to copies of sound tables: each case gives its
// error, or is read up to the damage; never a crash or a write.
TEST_F(FamiliesTest, DamagedHeaders) {
  struct Case {
    const char* name;
    const char* table;
    std::function<void(std::string&)> damage;
    const char* error;  // nullptr: readable
    std::size_t rows;
  } cases[] = {
      {"count too large", "DB4IDX.DBF",
       [](std::string& b) {
         // Bytes 4 and 5 are the low bytes of the record count. The reader still returns the 8
         // rows the file actually holds.
         b[4] = char(0xFF);
         b[5] = char(0xFF);
       },
       nullptr, 8},
      {"shorter than header", "DB4IDX.DBF", [](std::string& b) { b.resize(60); },
       "Tabla da\xF1"
       "ada: el archivo es m\xE1s corto que su cabecera",
       0},
      {"empty file", "DB3.DBF", [](std::string& b) { b.clear(); },
       "Tabla da\xF1"
       "ada: el archivo es m\xE1s corto que su cabecera",
       0},
      {"header length zero", "DB4IDX.DBF",
       [](std::string& b) {
         b[8] = 0;
         b[9] = 0;
       },
       "Tabla da\xF1"
       "ada: la longitud de la cabecera (0) no es v\xE1lida",
       0},
      {"record length too small", "DB4IDX.DBF",
       [](std::string& b) {
         // The record length at offset 10 becomes 20, below the 34 bytes the fields need.
         b[10] = 20;
         b[11] = 0;
       },
       "Tabla da\xF1"
       "ada: los campos ocupan 34 bytes y el registro s\xF3lo 20",
       0},
      {"unknown type", "DB3.DBF", [](std::string& b) { b[32 + 11] = 0x01; },
       "Tabla da\xF1"
       "ada: el descriptor de campo 1 no es v\xE1lido (tipo 0x01)",
       0},
      {"garbage name", "DB3.DBF", [](std::string& b) { b[32] = 0x07; },
       "Tabla da\xF1"
       "ada: el descriptor de campo 1 tiene un nombre no v\xE1lido",
       0},
      {"unknown version", "DB3.DBF", [](std::string& b) { b[0] = 0x00; },
       "Tabla da\xF1"
       "ada: tipo de tabla desconocido (0x00)",
       0},
      {"version lies", "DB3.DBF", [](std::string& b) { b[32 + 32 + 11] = 'I'; },
       "Tabla da\xF1"
       "ada: una tabla de versi\xF3n 0x03 no puede tener campos de tipo 'I'",
       0},
      {"no room for the backlink", "VFP.DBF",
       [](std::string& b) {
         // 32 + 32 × 9 + 1 = 321 bytes reach the end mark after the nine descriptors. Adding 100
         // gives 421, fewer than the 263 bytes the backlink needs after the end mark.
         b[8] = char(32 + 32 * 9 + 1 + 100);
         b[9] = char((32 + 32 * 9 + 1 + 100) >> 8);
       },
       "Tabla da\xF1"
       "ada: la cabecera (421 bytes) no deja sitio al enlace de Visual FoxPro tras los campos",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The samples are rewritten each time so that the damage of one case never carries into the
    // next.
    tools::writeSampleTables(fs, "C:\\S");
    std::string bytes = fs.contents(at(c.table));
    c.damage(bytes);
    fs.put(at(c.table), bytes);
    if (c.error) {
      Table t(fs);
      t.setTableName(at(c.table));
      EXPECT_ERROR_TEXT(t.Open(), c.error);
    } else {
      EXPECT_EQ(rows(c.table).size(), c.rows);
    }
    // Whether the table is refused or read, the damaged bytes must remain exactly as put.
    EXPECT_EQ(fs.contents(at(c.table)), bytes);
  }
}

}  // namespace
}  // namespace th::table
