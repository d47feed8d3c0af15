// GRUPOST and CURSOST from grupos: one row per distinct group and course,
// compared as the fields give their values back.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "export/codes.h"
#include "export/export_run.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using test::Row;

// Fields wider than GRUPOST's, so that longer shifts and codes reach the step.
const std::vector<FieldDef> kGruposFields = {{"TURNO", FieldKind::String, 2}, {"CODGRUP", FieldKind::String, 6}};
// This is the GRUPOST schema the walk builds its reference table with, and the same one
// CreatesBothTablesAnewWithoutIndex asserts. TURNO holds one character, so a shift "MT" is stored
// and read back as "M".
const std::vector<FieldDef> kGrupostFields = {{"ABREV", FieldKind::String, 4},
                                              {"TURNO", FieldKind::String, 1},
                                              {"NIVEL", FieldKind::String, 5},
                                              {"CURSO", FieldKind::String, 3},
                                              {"GRUPO", FieldKind::String, 2}};
// ABREV is one character narrower than GRUPOST's, so a course abbreviation "MTE1" is stored as
// "MTE".
const std::vector<FieldDef> kCursostFields = {{"ABREV", FieldKind::String, 3},
                                              {"TURNO", FieldKind::String, 1},
                                              {"NIVEL", FieldKind::String, 5},
                                              {"CURSO", FieldKind::String, 3}};

using Lines = std::vector<std::string>;

// Each row as "value|value|...", the fields in table order.
Lines linesOf(files::FileSystem& fs, const std::string& path) {
  // The table is opened read-only. Each value is the field's AsString, so texts come back cut to
  // their field widths and are compared in that form.
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  Lines out;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string line;
    // The first field, found by its address, takes no leading bar. An empty field still keeps its
    // place between two bars, as in "EO1A||ESO|1|A".
    for (table::Field& f : t.Fields()) line += (&f == &t.Fields().front() ? "" : "|") + f.AsString();
    out.push_back(line);
  }
  return out;
}

// Each run writes grupos to the working folder, runs only the groups-and-courses step and reads
// both exchange tables back into groups and courses.
class GrupostTest : public test::SchoolFixture {
 protected:
  void run(const std::vector<Row>& grupos) {
    test::makeTable(fs, working("grupos"), kGruposFields, grupos);
    Exportador(fs, tables, ui, state).ExportarGruposCursos();
    groups = linesOf(fs, exchange("GRUPOST"));
    courses = linesOf(fs, exchange("CURSOST"));
  }

  // The two tables as a walk from the first stored row for every group row
  // builds them, comparing the computed texts with the values read back.
  std::pair<Lines, Lines> walked(const std::vector<Row>& grupos) {
    // The reference tables live in C:\WALK, apart from C:\HXTEMP, so the walk does not write over
    // what the step produced.
    fs.createDirectories("C:\\WALK");
    table::Table g(fs), c(fs);
    for (auto [t, name, fields] :
         {std::tuple{&g, "C:\\WALK\\G.DBF", &kGrupostFields}, std::tuple{&c, "C:\\WALK\\C.DBF", &kCursostFields}}) {
      t->setTableName(name);
      t->FieldDefs = *fields;
      t->CreateTable();
      t->Open();
    }
    for (const Row& row : grupos) {
      const std::string& turno = row[0];
      const GroupCode cut = cutGroupCode(row[1]);
      // Codes whose cut leaves no level or no course add no row. That is what the case for short
      // codes expects: "1" and "" give nothing.
      if (cut.nivel.empty() || cut.curso.empty()) continue;
      const std::vector<std::pair<const char*, std::string>> course = {
          {"TURNO", turno}, {"NIVEL", cut.nivel}, {"CURSO", cut.curso}};
      auto group = course;
      group.emplace_back("GRUPO", cut.grupo);
      // Each lookup starts again from the first stored row and compares the stored text with the
      // computed one. A shift "MT" never equals its stored "M", so every "MT" row is appended
      // anew.
      auto found = [](table::Table& t, const auto& values) {
        for (t.First(); !t.Eof(); t.Next()) {
          bool equal = true;
          for (const auto& [name, value] : values) equal = equal && t.FieldByName(name).AsString() == value;
          if (equal) return true;
        }
        return false;
      };
      auto append = [](table::Table& t, const std::string& abrev, const auto& values) {
        t.Append();
        t.FieldByName("ABREV").SetAsString(abrev);
        for (const auto& [name, value] : values) t.FieldByName(name).SetAsString(value);
        t.Post();
      };
      // The group is looked up and appended before its course. A row with a new group but a known
      // course adds only to GRUPOST, as with groups A and B of 1ESO.
      if (!found(g, group)) append(g, groupAbbreviation(cut), group);
      if (!found(c, course)) append(c, courseAbbreviation(turno, cut), course);
    }
    // Both tables are closed before linesOf opens them again by name.
    g.Close();
    c.Close();
    return {linesOf(fs, "C:\\WALK\\G.DBF"), linesOf(fs, "C:\\WALK\\C.DBF")};
  }

  Lines groups, courses;
};

struct Case {
  const char* name;
  std::vector<Row> grupos;  // Turno, Codgrup
  Lines groups;             // ABREV|TURNO|NIVEL|CURSO|GRUPO
  Lines courses;            // ABREV|TURNO|NIVEL|CURSO
};

// The cases show how a code is cut: the first character is the course, up to three following
// characters are the level, and the last character is the group. "1ESOA" gives level ESO, course 1
// and group A. Its group abbreviation is "EO1A" (the level's first and third characters, the
// course, the group) and its course abbreviation is "ME1" (the shift, the level's first character,
// the course).
const std::vector<Case> kCases = {
    {"empty grupos", {}, {}, {}},
    {"codes shorter than two characters add nothing", {{"M", "1"}, {"M", ""}, {"", "2"}}, {}, {}},
    {"one group twice under one shift", {{"M", "1ESOA"}, {"M", "1ESOA"}}, {"EO1A|M|ESO|1|A"}, {"ME1|M|ESO|1"}},
    {"one group under two shifts shares its abbreviation",
     {{"M", "1ESOA"}, {"T", "1ESOA"}},
     {"EO1A|M|ESO|1|A", "EO1A|T|ESO|1|A"},
     {"ME1|M|ESO|1", "TE1|T|ESO|1"}},
    {"groups A and B of one course",
     {{"M", "1ESOA"}, {"M", "1ESOB"}},
     {"EO1A|M|ESO|1|A", "EO1B|M|ESO|1|B"},
     {"ME1|M|ESO|1"}},
    {"codes equal in shift, level, course and letter are one group",
     {{"M", "1ESOA1"}, {"M", "1ESOB1"}},
     {"EO11|M|ESO|1|1"},
     {"ME1|M|ESO|1"}},
    {"four characters: the level's last character is also the letter",
     {{"M", "2BTX"}},
     {"BX2X|M|BTX|2|X"},
     {"MB2|M|BTX|2"}},
    {"two characters: one-character level, three-character abbreviation",
     {{"M", "3P"}},
     {"P3P|M|P|3|P"},
     {"MP3|M|P|3"}},
    {"empty shift", {{"", "1ESOA"}, {"", "1ESOA"}}, {"EO1A||ESO|1|A"}, {"E1||ESO|1"}},
    {"a longer shift never equals its stored first character",
     {{"MT", "1ESOA"}, {"MT", "1ESOA"}, {"M", "1ESOA"}, {"M", "1ESOA"}},
     {"EO1A|M|ESO|1|A", "EO1A|M|ESO|1|A"},
     {"MTE|M|ESO|1", "MTE|M|ESO|1"}},
    {"comparisons are case-sensitive",
     {{"M", "1ESOA"}, {"m", "1ESOA"}, {"M", "1esoa"}},
     {"EO1A|M|ESO|1|A", "EO1A|m|ESO|1|A", "eo1a|M|eso|1|a"},
     {"ME1|M|ESO|1", "mE1|m|ESO|1", "Me1|M|eso|1"}},
    {"rows in the order of their first group",
     {{"T", "2ESOB"}, {"M", "1ESOA"}, {"T", "2ESOC"}, {"M", "1ESOA"}},
     {"EO2B|T|ESO|2|B", "EO1A|M|ESO|1|A", "EO2C|T|ESO|2|C"},
     {"TE2|T|ESO|2", "ME1|M|ESO|1"}},
};

// Each case is checked against its expected lines and against the walk, so the walk itself is held
// to the cases.
TEST_F(GrupostTest, EdgeCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    run(c.grupos);
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(courses, c.courses);
    EXPECT_EQ(walked(c.grupos), std::pair(c.groups, c.courses));
  }
}

TEST_F(GrupostTest, EqualsTheWalkFromTheTopOnManyGroups) {
  // A fixed seed keeps every round the same from run to run.
  std::mt19937 random(20240917);
  const std::vector<std::string> shifts = {"", "M", "T", "MT", "m", "TM"};
  // Codes of zero to five characters drawn from four letters repeat often. The shifts include
  // empty, lowercase and two-character ones, so repeats, short codes and shifts wider than TURNO
  // all occur.
  const std::string letters = "12EA";
  for (int round = 0; round < 5; ++round) {
    std::vector<Row> grupos;
    for (int i = 0; i < 300; ++i) {
      std::string code(random() % 6, ' ');
      for (char& ch : code) ch = letters[random() % letters.size()];
      grupos.push_back({shifts[random() % shifts.size()], code});
    }
    run(grupos);
    const auto [walkedGroups, walkedCourses] = walked(grupos);
    EXPECT_EQ(groups, walkedGroups);
    EXPECT_EQ(courses, walkedCourses);
    // With 300 rows a round must give more than 20 distinct groups, so a near-empty comparison
    // cannot pass unnoticed.
    EXPECT_GT(groups.size(), 20u);
  }
}

TEST_F(GrupostTest, CreatesBothTablesAnewWithoutIndex) {
  // Stale index files and a GRUPOST with grupos' schema must not survive. Both tables are created
  // again with the exchange schema, and the .MDX files are removed.
  fs.put("C:\\HXTEMP\\GRUPOST.MDX", "stale index");
  fs.put("C:\\HXTEMP\\CURSOST.MDX", "stale index");
  test::makeTable(fs, exchange("GRUPOST"), kGruposFields, {{"X", "9XXXX"}});
  run({{"M", "1ESOA"}});
  EXPECT_EQ(test::schemaOf(fs, exchange("GRUPOST")),
            (Lines{"ABREV C 4", "TURNO C 1", "NIVEL C 5", "CURSO C 3", "GRUPO C 2"}));
  EXPECT_EQ(test::schemaOf(fs, exchange("CURSOST")), (Lines{"ABREV C 3", "TURNO C 1", "NIVEL C 5", "CURSO C 3"}));
  EXPECT_EQ(groups, Lines{"EO1A|M|ESO|1|A"});
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\GRUPOST.MDX"));
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\CURSOST.MDX"));
}

TEST_F(GrupostTest, ClosesGruposEvenWhenItWasOpen) {
  test::makeTable(fs, working("grupos"), kGruposFields, {{"M", "1ESOA"}});
  // The table is left open with its cursor moved, so the step itself must close it and start from
  // its first row.
  tables.wwTableGrupos.Open();
  tables.wwTableGrupos.First();
  tables.wwTableGrupos.Next();  // at Eof: the step still starts from the first row
  Exportador(fs, tables, ui, state).ExportarGruposCursos();
  EXPECT_FALSE(tables.wwTableGrupos.Active());
  EXPECT_EQ(linesOf(fs, exchange("GRUPOST")), Lines{"EO1A|M|ESO|1|A"});
}

TEST_F(GrupostTest, MissingFieldFailsAfterBothTablesWereCreated) {
  // grupos has CODIGO instead of Codgrup. The step fails with an error naming the component and
  // the field, after both exchange tables were already created empty.
  test::makeTable(fs, working("grupos"), {{"TURNO", FieldKind::String, 1}, {"CODIGO", FieldKind::String, 5}},
                  {{"M", "1ESOA"}});
  EXPECT_ERROR_TEXT(Exportador(fs, tables, ui, state).ExportarGruposCursos(),
                    "wwTableGrupos: No se encuentra el campo 'Codgrup'");
  EXPECT_TRUE(linesOf(fs, exchange("GRUPOST")).empty());
  EXPECT_TRUE(linesOf(fs, exchange("CURSOST")).empty());
}

}  // namespace
}  // namespace th::exporting
