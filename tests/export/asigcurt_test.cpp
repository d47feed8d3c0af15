/*
 * Tests the course-subject export step, which builds ASIGCURT from ASIGVALT. The fixture writes
 * ASIGVALT with chosen rows and index tags, runs the step, and reads ASIGCURT back. The tests
 * check the schema, the removal of a stale index file, and one output row per ASIGVALT row in
 * CODVALEN order, carrying NIVEL, CURSO, COD as ASIG and NHORAS as HORAS. They also check the
 * failure when the CODVALEN index or the whole file is missing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_run.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldKind;
using test::readTable;
using test::Record;
using test::Row;
using test::schemaOf;

class AsigcurtTest : public test::SchoolFixture {
 protected:
  // Rows: COD, CODLARGO, NOMBRE, CODVALEN, NHORAS, NIVEL, CURSO.
  void makeAsigvalt(const std::vector<Row>& rows,
                    const std::vector<table::IndexDef>& tags = {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}}) {
    test::makeTable(fs, exchange("ASIGVALT"),
                    {{"COD", FieldKind::String, 4},
                     {"CODLARGO", FieldKind::String, 8},
                     {"NOMBRE", FieldKind::String, 40},
                     {"CODVALEN", FieldKind::String, 10},
                     {"NHORAS", FieldKind::Float},
                     {"NIVEL", FieldKind::String, 5},
                     {"CURSO", FieldKind::String, 3}},
                    rows, tags);
  }
  void run() { Exportador(fs, tables, ui, state).ExportarAsignaturasCurso(); }
  std::vector<Record> output() { return readTable(fs, exchange("ASIGCURT")); }
  // Builds one expected ASIGCURT record in the text form that readTable returns.
  static Record row(std::string nivel, std::string curso, std::string asig, std::string horas) {
    return {{"NIVEL", nivel}, {"CURSO", curso}, {"ASIG", asig}, {"HORAS", horas}};
  }
};

// Output follows CODVALEN order: 1BACFIL, 1ESOING, 1ESOMA2, 1ESOMAT, 2ESOVAL, then ZZZZZZZZZZ. The
// two MAT rows both stay, and the empty NHORAS reads back as "0".
TEST_F(AsigcurtTest, OneRowPerSubjectInCodvalenOrderNothingMerged) {
  makeAsigvalt({
      {"VAL", "VAL", "Valenci\xE0", "2ESOVAL", "3", "ESO", "2"},
      {"MAT", "MAT", "Matem\xE0tiques", "1ESOMAT", "4.5", "ESO", "1"},
      {"MAT", "MAT", "Matem\xE0tiques", "1ESOMA2", "4.5", "ESO", "1"},  // looks the same: kept
      {"FIL", "FIL", "Filosofia", "1BACFIL", "0.25", "BAC", "1"},
      {"ZZ", "ZZ", "", "ZZZZZZZZZZ", "", "", ""},  // the greatest key, no hours
      {"ING", "ING", "Angl\xE9s", "1ESOING", "3", "ESO", "1"},
  });
  fs.put("C:\\HXTEMP\\ASIGCURT.MDX", "stale");
  run();
  EXPECT_EQ(schemaOf(fs, exchange("ASIGCURT")),
            (std::vector<std::string>{"NIVEL C 5", "CURSO C 3", "ASIG C 4", "HORAS N 18.8"}));
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\ASIGCURT.MDX"));
  EXPECT_EQ(output(), (std::vector<Record>{
                          row("BAC", "1", "FIL", "0.25"),
                          row("ESO", "1", "ING", "3"),
                          row("ESO", "1", "MAT", "4.5"),
                          row("ESO", "1", "MAT", "4.5"),
                          row("ESO", "2", "VAL", "3"),
                          row("", "", "ZZ", "0"),
                      }));

  // Reads HORAS as numbers, so the stored values are checked as well as their text.
  table::Table t(fs);
  t.setTableName(exchange("ASIGCURT"));
  t.Open();
  std::vector<double> hours;
  for (t.First(); !t.Eof(); t.Next()) hours.push_back(t.FieldByName("HORAS").AsFloat());
  EXPECT_EQ(hours, (std::vector<double>{0.25, 3, 4.5, 4.5, 3, 0}));
  t.Close();

  // ASIGVALT is only read.
  EXPECT_EQ(readTable(fs, exchange("ASIGVALT")).size(), 6u);
  // A second run still gives 6 rows, so the table is rebuilt rather than appended to.
  run();
  EXPECT_EQ(output().size(), 6u);
}

TEST_F(AsigcurtTest, AnEmptyAsigvaltGivesAnEmptyTable) {
  makeAsigvalt({});
  run();
  EXPECT_TRUE(output().empty());
  EXPECT_EQ(schemaOf(fs, exchange("ASIGCURT")).size(), 4u);
}

TEST_F(AsigcurtTest, AsigvaltMustHaveItsCodvalenIndex) {
  makeAsigvalt({{"MAT", "MAT", "", "1ESOMAT", "4", "ESO", "1"}}, {{"COD", "COD"}});
  EXPECT_ERROR_TEXT(run(), "No se encuentra el \xEDndice 'CODVALEN'");
  // The new table was made before the lookup failed.
  EXPECT_TRUE(output().empty());

  // Both the table and its index file are removed, and the expected text comes from the engine's
  // own error on opening.
  fs.remove(exchange("ASIGVALT"));
  fs.remove("C:\\HXTEMP\\ASIGVALT.MDX");
  table::Table probe(fs);
  probe.setTableName(exchange("ASIGVALT"));
  std::string engineError;
  try {
    probe.Open();
  } catch (const Error& e) {
    engineError = e.what();
  }
  ASSERT_FALSE(engineError.empty());
  EXPECT_ERROR_TEXT(run(), engineError);
}

}  // namespace
}  // namespace th::exporting
