// The stand-in timetable generator: the solution it writes for the import's
// round trips never puts a teacher, a group or a room in two places at once,
// and it accounts for every class period it was asked to place.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "standin_generator.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace {

using th::table::FieldKind;
using th::test::makeTable;
using th::test::readTable;
using th::test::Record;

// Each '1' in SESIONES is one class period to place and any other character counts for nothing, so
// the 20 characters allow at most 20 periods per assignment.
const std::vector<th::table::FieldDef> kAsigtFields = {
    {"CASIG", FieldKind::String, 4},    {"CPROF", FieldKind::String, 4}, {"CGRUP", FieldKind::String, 4},
    {"NIVEL", FieldKind::String, 5},    {"CURSO", FieldKind::String, 3}, {"GRUPO", FieldKind::String, 2},
    {"SESIONES", FieldKind::String, 20}};
// Rooms are known only by ABREV; the solution's AULA must be one of these.
const std::vector<th::table::FieldDef> kAulatFields = {{"ABREV", FieldKind::String, 4}};

class StandinTest : public th::test::SchoolFixture {
 protected:
  // The export of a demo school, as the stand-in finds it after `transhorvex export`.
  void exportDemoSchool(int students, unsigned seed) {
    // Writes a demo school of the given size and seed into C:\MIRSAL, the folder the working copy
    // is made from.
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", students, seed);
    // The callback closes each table component named to it, just before its working file is
    // replaced.
    th::data::PrepararCopiaTrabajo(fs, "C:\\MIRSAL", [&](std::string_view c) { tables.byName(c)->Close(); });
    // The exported ASIGT and AULAT are the tables the tests then read back and check the solution
    // against.
    th::exporting::Exportador(fs, tables, ui, state).BExportarClick();
  }
  std::size_t demanded() {
    // Counts the '1' characters across every assignment: "1010" adds 2 and "" adds 0.
    std::size_t n = 0;
    for (const Record& r : readTable(fs, th::tools::kStandinAsigt))
      n += std::size_t(std::count(r.at("SESIONES").begin(), r.at("SESIONES").end(), '1'));
    return n;
  }
  std::vector<Record> soluc() { return readTable(fs, th::tools::kStandinSoluc); }

  // Every (slot, teacher), (slot, group) and (slot, room) at most once; days
  // and periods in range.
  void expectNoClash(int periods) {
    // One set holds all three kinds of booking, keyed by (slot, kind, name), so a teacher and a
    // room with the same code never collide.
    std::set<std::tuple<std::string, std::string, std::string>> taken;
    for (const Record& r : soluc()) {
      // Days run from 1 to 5 and periods from 1 to the day length given.
      const int day = std::stoi(r.at("DIA")), hour = std::stoi(r.at("HORA"));
      ASSERT_GE(day, 1);
      ASSERT_LE(day, 5);
      ASSERT_GE(hour, 1);
      ASSERT_LE(hour, periods);
      // A slot reads as "day/period", for example "3/6".
      const std::string slot = r.at("DIA") + "/" + r.at("HORA");
      // A group is the whole NIVEL/CURSO/GRUPO triple, so group A of two different courses are two
      // groups.
      const std::string group = r.at("NIVEL") + "/" + r.at("CURSO") + "/" + r.at("GRUPO");
      // A row without a teacher books no teacher, so such rows may share a slot.
      if (!r.at("PROF").empty()) {
        EXPECT_TRUE(taken.emplace(slot, "teacher", r.at("PROF")).second) << slot;
      }
      // The group is always booked, because every row has one.
      EXPECT_TRUE(taken.emplace(slot, "group", group).second) << slot << " " << group;
      // A row without a room books no room, as the solutions written when AULAT is empty have.
      if (!r.at("AULA").empty()) {
        EXPECT_TRUE(taken.emplace(slot, "room", r.at("AULA")).second) << slot;
      }
    }
  }
};

TEST_F(StandinTest, PlacesADemoSchoolWithoutClashes) {
  exportDemoSchool(400, 5);
  for (int periods : {6, 7}) {
    SCOPED_TRACE(periods);
    // The second argument is the seed and the third the length of the day.
    const th::tools::StandinResult r = th::tools::writeStandinSolution(fs, 11, periods);
    EXPECT_EQ(r.placed, soluc().size());
    // Each demanded period is either placed or counted as left out, never lost.
    EXPECT_EQ(r.placed + r.leftOut, demanded());
    // More than 80% must be placed, with integer division: 500 demanded needs more than 400.
    EXPECT_GT(r.placed, demanded() * 8 / 10);  // a usable timetable, not an empty one
    expectNoClash(periods);
    // Every row is an assignment of ASIGT, and rooms come from AULAT.
    std::set<std::string> assignments, rooms;
    // The key joins the fields with no separator, and the same join is built from each SOLUC row
    // below.
    for (const Record& a : readTable(fs, th::tools::kStandinAsigt))
      assignments.insert(a.at("CASIG") + a.at("CPROF") + a.at("NIVEL") + a.at("CURSO") + a.at("GRUPO"));
    for (const Record& a : readTable(fs, th::tools::kStandinAulat)) rooms.insert(a.at("ABREV"));
    for (const Record& s : soluc()) {
      EXPECT_TRUE(assignments.count(s.at("ASIG") + s.at("PROF") + s.at("NIVEL") + s.at("CURSO") + s.at("GRUPO")));
      EXPECT_TRUE(rooms.count(s.at("AULA"))) << s.at("AULA");
    }
  }
  // The schema is checked once, after the 7-period run.
  EXPECT_EQ((th::test::schemaOf(fs, th::tools::kStandinSoluc)),
            (std::vector<std::string>{"DIA N 1", "HORA N 2", "AULA C 4", "PROF C 4", "NIVEL C 5", "CURSO C 3",
                                      "ASIG C 4", "GRUPO C 2"}));
}

TEST_F(StandinTest, SameSeedSameSolution) {
  exportDemoSchool(200, 2);
  // No length is given, so the default day is used here.
  th::tools::writeStandinSolution(fs, 4);
  const std::vector<Record> first = soluc();
  th::tools::writeStandinSolution(fs, 4);
  EXPECT_EQ(soluc(), first);
  th::tools::writeStandinSolution(fs, 5);
  // A different seed must give a different solution.
  EXPECT_NE(soluc(), first);
}

// Small schools whose limits are known: 5 days x 6 periods = 30 slots.
TEST_F(StandinTest, LeavesOutWhatCannotBePlaced) {
  // Twenty periods for each assignment: two assignments demand 40 against the 30 slots of one
  // teacher, group or room.
  const std::string twenty(20, '1');
  struct Case {
    const char* what;
    std::vector<th::test::Row> asigt, aulat;
    std::size_t placed, leftOut;
  };
  // Traced: one shared teacher, group or room caps placing at 30, leaving 10 out; with no rooms
  // listed or no teacher, the two groups each use their own 20 slots, so all 40 are placed.
  const Case cases[] = {
      {"one teacher, two groups",
       {{"MAT", "ANA", "EMA1", "ESO", "1", "A", twenty}, {"MAT", "ANA", "EMA1", "ESO", "1", "B", twenty}},
       {{"A1"}, {"A2"}},
       30,
       10},
      {"one group, two teachers",
       {{"MAT", "ANA", "EMA1", "ESO", "1", "A", twenty}, {"CAS", "JOS", "EMA1", "ESO", "1", "A", twenty}},
       {{"A1"}, {"A2"}},
       30,
       10},
      {"one room",
       {{"MAT", "ANA", "EMA1", "ESO", "1", "A", twenty}, {"CAS", "JOS", "EMA1", "ESO", "1", "B", twenty}},
       {{"A1"}},
       30,
       10},
      {"no rooms listed",
       {{"MAT", "ANA", "EMA1", "ESO", "1", "A", twenty}, {"CAS", "JOS", "EMA1", "ESO", "1", "B", twenty}},
       {},
       40,
       0},
      {"no teacher",
       {{"MAT", "", "EMA1", "ESO", "1", "A", twenty}, {"CAS", "", "EMA1", "ESO", "1", "B", twenty}},
       {{"A1"}, {"A2"}},
       40,
       0},
      {"zeros in SESIONES",
       {{"MAT", "ANA", "EMA1", "ESO", "1", "A", "1010"}, {"CAS", "ANA", "EMA1", "ESO", "1", "B", ""}},
       {{"A1"}},
       2,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case writes both tables again, replacing the previous case's.
    makeTable(fs, th::tools::kStandinAsigt, kAsigtFields, c.asigt);
    makeTable(fs, th::tools::kStandinAulat, kAulatFields, c.aulat);
    const th::tools::StandinResult r = th::tools::writeStandinSolution(fs, 1);
    EXPECT_EQ(r.placed, c.placed);
    EXPECT_EQ(r.leftOut, c.leftOut);
    EXPECT_EQ(soluc().size(), c.placed);
    // The cases use the default day, checked as 6 periods.
    expectNoClash(6);
    if (c.aulat.empty()) {
      // With no rooms listed, every row is written with an empty AULA.
      for (const Record& s : soluc()) EXPECT_EQ(s.at("AULA"), "");
    }
  }
}

TEST_F(StandinTest, RefusesOtherDayLengthsAndMissingTables) {
  // Only 6 or 7 periods a day are accepted.
  EXPECT_ERROR_TEXT(th::tools::writeStandinSolution(fs, 1, 8),
                    "El generador de prueba admite 6 o 7 horas al d\xED"
                    "a, no 8");
  // Nothing has been exported in this test, so the input table is missing.
  EXPECT_ERROR_TEXT(th::tools::writeStandinSolution(fs, 1), "No se encuentra el archivo");
  // A failed run leaves no SOLUC behind.
  EXPECT_FALSE(fs.fileExists(th::tools::kStandinSoluc));
}

}  // namespace
