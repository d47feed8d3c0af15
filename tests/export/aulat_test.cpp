/*
 * Tests the room export, ExportarAulas, which copies every row of the working copy's aulas into
 * AULAT in stored order, keeping duplicate and blank codes. Each row is given building "1" and
 * capacity 0, and the texts are cut to the AULAT fields. The export replaces an earlier AULAT and
 * its index, and reads LITAULA only when there is a row. Afterwards aulas is no longer active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/export_run.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using test::readTable;
using test::Record;
using test::Row;

const std::vector<FieldDef> kAulasFields = {
    {"CODAULA", FieldKind::String, 4},
    {"LITAULA", FieldKind::String, 30},
};

class AulatTest : public test::SchoolFixture {
 protected:
  void makeAulas(const std::vector<Row>& rows, const std::vector<FieldDef>& fields = kAulasFields) {
    test::makeTable(fs, working("aulas"), fields, rows);
  }
  void run() { Exportador(fs, tables, ui, state).ExportarAulas(); }
};

// Rooms are not deduplicated: both A1 rows and the blank room each give a row of their own.
TEST_F(AulatTest, OneRowPerRoomInBuildingOneWithoutCapacity) {
  makeAulas({{"A1", "Aula 1"}, {"LAB", "Laboratorio"}, {"A1", "Aula repetida"}, {"", ""}, {"GIM", "Gimnasio"}});
  run();
  EXPECT_EQ(test::schemaOf(fs, exchange("AULAT")),
            (std::vector<std::string>{"ABREV C 4", "NOMBRE C 40", "EDIFICIO C 1", "MAXALUM N 11"}));
  auto room = [](const char* abrev, const char* nombre) {
    return Record{{"ABREV", abrev}, {"NOMBRE", nombre}, {"EDIFICIO", "1"}, {"MAXALUM", "0"}};
  };
  EXPECT_EQ(readTable(fs, exchange("AULAT")),
            (std::vector<Record>{room("A1", "Aula 1"), room("LAB", "Laboratorio"), room("A1", "Aula repetida"),
                                 room("", ""), room("GIM", "Gimnasio")}));
  EXPECT_FALSE(tables.wwTableAulas.Active());
}

// Trace: the code ABCDEF from an 8-wide field keeps ABCD for the 4-wide ABREV, and the
// 50-character name keeps its first 40.
TEST_F(AulatTest, TextsAreCutToTheFields) {
  const std::string longName(50, 'n');
  makeAulas({{"ABCDEF", longName}}, {{"CODAULA", FieldKind::String, 8}, {"LITAULA", FieldKind::String, 60}});
  run();
  EXPECT_EQ(readTable(fs, exchange("AULAT")),
            (std::vector<Record>{
                {{"ABREV", "ABCD"}, {"NOMBRE", longName.substr(0, 40)}, {"EDIFICIO", "1"}, {"MAXALUM", "0"}}}));
}

// An empty aulas still writes AULAT with all four fields, and the earlier table's index file is
// removed.
TEST_F(AulatTest, EmptyAulasReplacesAnEarlierAulatWithAnEmptyOne) {
  test::makeTable(fs, exchange("AULAT"), {{"ABREV", FieldKind::String, 4}}, {{"OLD"}}, {{"ABREV", "ABREV"}});
  ASSERT_TRUE(fs.fileExists("C:\\HXTEMP\\AULAT.MDX"));
  makeAulas({});
  run();
  EXPECT_TRUE(readTable(fs, exchange("AULAT")).empty());
  EXPECT_EQ(test::schemaOf(fs, exchange("AULAT")).size(), 4u);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\AULAT.MDX"));
}

// LITAULA is read only per room, so its absence fails on the first row and not when the table
// opens.
TEST_F(AulatTest, MissingRoomNameFieldFailsOnTheFirstRoom) {
  makeAulas({}, {{"CODAULA", FieldKind::String, 4}});
  run();  // no room, no field read
  EXPECT_TRUE(readTable(fs, exchange("AULAT")).empty());

  makeAulas({{"A1"}}, {{"CODAULA", FieldKind::String, 4}});
  EXPECT_ERROR_TEXT(run(), "wwTableAulas: No se encuentra el campo 'Litaula'");
}

}  // namespace
}  // namespace th::exporting
