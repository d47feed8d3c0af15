// ASIGT from horgrup: one row per distinct (subject, teacher, group), with the
// first ASIGVALT and PROFT rows of each key and the first timetable row of
// each combination deciding.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/codes.h"
#include "export/export_run.h"
#include "platform/files/file_error.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using test::Row;
using Lines = std::vector<std::string>;

// Timetable layout: every row links a group, a subject key and a teacher's DNI.
const std::vector<FieldDef> kHorgrupFields = {
    {"CODGRUP", FieldKind::String, 5}, {"CODASIG", FieldKind::String, 8}, {"DNI", FieldKind::Integer}};
const std::vector<FieldDef> kProftFields = {{"ABREV", FieldKind::String, 4},
                                            {"NOMBRE", FieldKind::String, 40},
                                            {"DEPART", FieldKind::String, 40},
                                            {"DNI", FieldKind::Integer}};
const std::vector<FieldDef> kAsigvaltFields = {{"COD", FieldKind::String, 4},     {"CODLARGO", FieldKind::String, 8},
                                               {"NOMBRE", FieldKind::String, 40}, {"CODVALEN", FieldKind::String, 10},
                                               {"NHORAS", FieldKind::Float},      {"NIVEL", FieldKind::String, 5},
                                               {"CURSO", FieldKind::String, 3}};
// ASIGT layout. Neither the step nor the walk fills CAULA or TURNO, so every expected line has
// them empty.
const std::vector<FieldDef> kAsigtFields = {{"CASIG", FieldKind::String, 4}, {"CPROF", FieldKind::String, 4},
                                            {"CGRUP", FieldKind::String, 4}, {"CAULA", FieldKind::String, 4},
                                            {"TURNO", FieldKind::String, 1}, {"NIVEL", FieldKind::String, 5},
                                            {"CURSO", FieldKind::String, 3}, {"GRUPO", FieldKind::String, 2},
                                            {"HORAS", FieldKind::Float},     {"SESIONES", FieldKind::String, 20}};

// Subjects as {COD, CODVALEN, NHORAS}; teachers as {ABREV, DNI}.
const std::vector<Row> kSubjects = {{"MAT", "1ESOMAT", "3"},   {"MAT", "1ESOMA2", "5"},   {"HALF", "1ESOHAL", "2.5"},
                                    {"H35", "1ESOH35", "3.5"}, {"H05", "1ESOH05", "0.5"}, {"H25", "1ESOH25", "25"},
                                    {"DUP1", "1ESODUP", "2"},  {"DUP2", "1ESODUP", "4"},  {"ZERO", "1ESOZER", "0"},
                                    {"NEG", "1ESONEG", "-1"}};
// PEP and PEP2 share DNI 111, so the first one, PEP, is found. NODN's DNI is empty and CERO's is
// zero.
const std::vector<Row> kTeachers = {{"PEP", "111"}, {"NODN", ""}, {"CERO", "0"}, {"PEP2", "111"}, {"LUIS", "222"}};

// Each row as "value|value|...", the fields in table order.
Lines linesOf(files::FileSystem& fs, const std::string& path) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  Lines out;
  for (t.First(); !t.Eof(); t.Next()) {
    std::string line;
    // No separator goes before the first field, so empty fields show up as adjacent bars.
    for (table::Field& f : t.Fields()) line += (&f == &t.Fields().front() ? "" : "|") + f.AsString();
    out.push_back(line);
  }
  return out;
}

class AsigtTest : public test::SchoolFixture {
 protected:
  void inputs(const std::vector<Row>& subjects, const std::vector<Row>& teachers) {
    std::vector<Row> asigvalt, proft;
    // Only COD, CODVALEN and NHORAS are filled in ASIGVALT, and only ABREV and DNI in PROFT.
    // ASIGVALT gets both its COD and CODVALEN indexes.
    for (const Row& s : subjects) asigvalt.push_back({s[0], "", "", s[1], s[2], "", ""});
    for (const Row& t : teachers) proft.push_back({t[0], "", "", t[1]});
    test::makeTable(fs, exchange("ASIGVALT"), kAsigvaltFields, asigvalt, {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}});
    test::makeTable(fs, exchange("PROFT"), kProftFields, proft);
  }
  // Only horgrup changes per call, so the EdgeCases loop reuses the ASIGVALT and PROFT written by
  // inputs.
  Lines run(const std::vector<Row>& horgrup) {
    test::makeTable(fs, working("horgrup"), kHorgrupFields, horgrup);
    Exportador(fs, tables, ui, state).ExportarAsignaciones();
    return linesOf(fs, exchange("ASIGT"));
  }

  // ASIGT as walking ASIGVALT, PROFT and the rows written so far from the top
  // for every timetable row builds it.
  Lines walked() {
    // The walk writes under C:\WALK, so it never touches the ASIGT that the step wrote.
    fs.createDirectories("C:\\WALK");
    table::Table asigvalt(fs), proft(fs), horgrup(fs), out(fs);
    for (auto [t, path] : {std::pair{&asigvalt, exchange("ASIGVALT")}, std::pair{&proft, exchange("PROFT")},
                           std::pair{&horgrup, working("horgrup")}}) {
      t->setTableName(path);
      t->setReadOnly(true);
      t->Open();
    }
    out.setTableName("C:\\WALK\\ASIGT.DBF");
    out.FieldDefs = kAsigtFields;
    out.CreateTable();
    out.Open();
    for (horgrup.First(); !horgrup.Eof(); horgrup.Next()) {
      // In the cases, "1ESOA" gives CGRUP "EO1A" with NIVEL "ESO", CURSO "1" and GRUPO "A".
      const GroupCode g = cutGroupCode(horgrup.FieldByName("CODGRUP").AsString());
      const std::string cgrup = groupAbbreviation(g);
      // The key is trimmed, so " 1ESOMAT" and "\t1ESOMAT" both find 1ESOMAT, as the blanks case
      // expects.
      const std::string key(trimControl(horgrup.FieldByName("CODASIG").AsString()));
      std::string casig, cprof;
      // These defaults apply when no ASIGVALT row has the key: empty CASIG, HORAS 1, and one "1"
      // in SESIONES.
      double horas = 1;
      int count = 1;
      // Only the first ASIGVALT row whose CODVALEN matches is used, so 1ESODUP gives DUP1 with 2
      // hours.
      for (asigvalt.First(); !asigvalt.Eof(); asigvalt.Next())
        if (asigvalt.FieldByName("CODVALEN").AsString() == key) {
          casig = asigvalt.FieldByName("COD").AsString();
          horas = asigvalt.FieldByName("NHORAS").AsFloat();
          // Per the cases, 2.5 hours gives 2 ones, 3.5 gives 4, 0.5 gives none, and 25 gives the
          // field's 20 ones.
          count = asigvalt.FieldByName("NHORAS").AsInteger();
          break;
        }
      // Per the cases, an empty DNI and a DNI of 0 both take NODN, the first teacher without one.
      // A DNI of 999 leaves CPROF empty.
      const int dni = horgrup.FieldByName("DNI").AsInteger();
      for (proft.First(); !proft.Eof(); proft.Next())
        if (proft.FieldByName("DNI").AsInteger() == dni) {
          cprof = proft.FieldByName("ABREV").AsString();
          break;
        }
      bool found = false;
      // Every written row is scanned from the first. A (CASIG, CPROF, CGRUP) combination already
      // present is skipped, so its first timetable row decides NIVEL, CURSO, GRUPO and HORAS.
      for (out.First(); !out.Eof() && !found; out.Next())
        found = out.FieldByName("CASIG").AsString() == casig && out.FieldByName("CPROF").AsString() == cprof &&
                out.FieldByName("CGRUP").AsString() == cgrup;
      if (found) continue;
      out.Append();
      for (auto [name, value] : {std::pair{"CASIG", casig}, std::pair{"CPROF", cprof}, std::pair{"CGRUP", cgrup},
                                 std::pair{"NIVEL", g.nivel}, std::pair{"CURSO", g.curso}, std::pair{"GRUPO", g.grupo},
                                 std::pair{"SESIONES", count > 0 ? std::string(count, '1') : std::string()}})
        out.FieldByName(name).SetAsString(value);
      // HORAS keeps NHORAS as stored, including -1.
      out.FieldByName("HORAS").SetAsFloat(horas);
      out.Post();
    }
    out.Close();
    return linesOf(fs, "C:\\WALK\\ASIGT.DBF");
  }
};

struct Case {
  const char* name;
  std::vector<Row> horgrup;  // Codgrup, Codasig, Dni
  Lines asigt;               // CASIG|CPROF|CGRUP|CAULA|TURNO|NIVEL|CURSO|GRUPO|HORAS|SESIONES
};

// Unlike ALUMNOST, ASIGT keeps empty and one-character group codes. 1EAOA and 1EBOA both give
// EO1A, and 1ESOMA2 also maps to MAT, so the two periods share one row.
const std::vector<Case> kCases = {
    {"empty horgrup", {}, {}},
    {"four periods of one subject, teacher and group",
     {{"1ESOA", "1ESOMAT", "111"},
      {"1ESOA", "1ESOMAT", "111"},
      {"1ESOA", "1ESOMAT", "111"},
      {"1ESOA", "1ESOMAT", "111"}},
     {"MAT|PEP|EO1A|||ESO|1|A|3|111"}},
    {"two teachers",
     {{"1ESOA", "1ESOMAT", "111"}, {"1ESOA", "1ESOMAT", "222"}},
     {"MAT|PEP|EO1A|||ESO|1|A|3|111", "MAT|LUIS|EO1A|||ESO|1|A|3|111"}},
    {"two groups, in the order of their first period",
     {{"1ESOB", "1ESOMAT", "111"}, {"1ESOA", "1ESOMAT", "111"}, {"1ESOB", "1ESOMAT", "111"}},
     {"MAT|PEP|EO1B|||ESO|1|B|3|111", "MAT|PEP|EO1A|||ESO|1|A|3|111"}},
    {"a subject code with blanks or control characters around it",
     {{"1ESOA", " 1ESOMAT", "111"}, {"1ESOA", "\t1ESOMAT", "111"}, {"1ESOB", " 1ESOMAT", "111"}},
     {"MAT|PEP|EO1A|||ESO|1|A|3|111", "MAT|PEP|EO1B|||ESO|1|B|3|111"}},
    {"hours: rounded to the even neighbour, at most 20 ones in SESIONES, none below one hour",
     {{"1ESOA", "1ESOHAL", "111"},
      {"1ESOA", "1ESOH35", "111"},
      {"1ESOA", "1ESOH05", "111"},
      {"1ESOA", "1ESOH25", "111"},
      {"1ESOA", "1ESOZER", "111"},
      {"1ESOA", "1ESONEG", "111"}},
     {"HALF|PEP|EO1A|||ESO|1|A|2.5|11", "H35|PEP|EO1A|||ESO|1|A|3.5|1111", "H05|PEP|EO1A|||ESO|1|A|0.5|",
      "H25|PEP|EO1A|||ESO|1|A|25|" + std::string(20, '1'), "ZERO|PEP|EO1A|||ESO|1|A|0|", "NEG|PEP|EO1A|||ESO|1|A|-1|"}},
    {"subjects missing from ASIGVALT share one row per teacher and group",
     {{"1ESOA", "XXX", "111"}, {"1ESOA", "YYY", "111"}, {"1ESOB", "XXX", "111"}, {"1ESOA", "XXX", "222"}},
     {"|PEP|EO1A|||ESO|1|A|1|1", "|PEP|EO1B|||ESO|1|B|1|1", "|LUIS|EO1A|||ESO|1|A|1|1"}},
    {"an empty or zero DNI takes the first teacher without one; an unknown one none",
     {{"1ESOA", "1ESOMAT", ""}, {"1ESOA", "1ESOMAT", "0"}, {"1ESOA", "1ESOMAT", "999"}},
     {"MAT|NODN|EO1A|||ESO|1|A|3|111", "MAT||EO1A|||ESO|1|A|3|111"}},
    {"group codes shorter than two characters are kept",
     {{"1", "1ESOMAT", "111"}, {"", "1ESOMAT", "111"}, {"3P", "1ESOMAT", "111"}},
     {"MAT|PEP|11||||1|1|3|111", "MAT|PEP|||||||3|111", "MAT|PEP|P3P|||P|3|P|3|111"}},
    {"the first ASIGVALT row of a subject code wins", {{"1ESOA", "1ESODUP", "111"}}, {"DUP1|PEP|EO1A|||ESO|1|A|2|11"}},
    {"the first period of a combination decides its other fields",
     {{"1EAOA", "1ESOMAT", "111"}, {"1EBOA", "1ESOMA2", "111"}},
     {"MAT|PEP|EO1A|||EAO|1|A|3|111"}},
};

// Each case must come out the same from both the step and the walk.
TEST_F(AsigtTest, EdgeCases) {
  inputs(kSubjects, kTeachers);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(run(c.horgrup), c.asigt);
    EXPECT_EQ(walked(), c.asigt);
  }
}

// Random group codes are 0 to 5 characters long, drawn from "12EA". Requiring more than 30 rows
// keeps the comparison away from trivially small outputs.
TEST_F(AsigtTest, EqualsTheWalkFromTheTopOnALongTimetable) {
  std::mt19937 random(4242);
  auto pick = [&random](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 5; ++round) {
    std::vector<Row> subjects, teachers, horgrup;
    for (int i = 0; i < 8; ++i)
      subjects.push_back({pick({"A", "B", "C", "DD", ""}), pick({"1A", "1B", "1C", "2A", ""}),
                          pick({"0", "0.5", "1", "2.5", "3", "3.5", "25", "-2", ""})});
    for (int i = 0; i < 5; ++i) teachers.push_back({pick({"P1", "P2", "P3", ""}), pick({"", "0", "1", "2"})});
    for (int i = 0; i < 400; ++i) {
      std::string code(random() % 6, ' ');
      for (char& ch : code) ch = "12EA"[random() % 4];
      horgrup.push_back({code, pick({"1A", " 1A", "1B", "1C", "2A", "9Z", "", "  "}), pick({"", "0", "1", "2", "3"})});
    }
    inputs(subjects, teachers);
    const Lines asigt = run(horgrup);
    EXPECT_EQ(asigt, walked());
    EXPECT_GT(asigt.size(), 30u);
  }
}

// An old ASIGT with the horgrup layout and a stale index file are replaced. horgrup, left at Eof
// before the run, is still read from its first row and ends closed.
TEST_F(AsigtTest, CreatesTheTableAnewWithoutIndexAndClosesHorgrup) {
  inputs(kSubjects, kTeachers);
  fs.put("C:\\HXTEMP\\ASIGT.MDX", "stale index");
  test::makeTable(fs, exchange("ASIGT"), kHorgrupFields, {{"9XXX", "OLD", "1"}});
  test::makeTable(fs, working("horgrup"), kHorgrupFields, {{"1ESOA", "1ESOMAT", "111"}});
  tables.wwTableHorGrup.Open();
  tables.wwTableHorGrup.First();
  tables.wwTableHorGrup.Next();  // at Eof: the step still starts from the first row
  Exportador(fs, tables, ui, state).ExportarAsignaciones();
  EXPECT_FALSE(tables.wwTableHorGrup.Active());
  EXPECT_EQ(test::schemaOf(fs, exchange("ASIGT")),
            (Lines{"CASIG C 4", "CPROF C 4", "CGRUP C 4", "CAULA C 4", "TURNO C 1", "NIVEL C 5", "CURSO C 3",
                   "GRUPO C 2", "HORAS N 18.8", "SESIONES C 20"}));
  EXPECT_EQ(linesOf(fs, exchange("ASIGT")), Lines{"MAT|PEP|EO1A|||ESO|1|A|3|111"});
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\ASIGT.MDX"));
}

TEST_F(AsigtTest, MissingSubjectOrTeacherTableFailsBeforeAnyTimetableRow) {
  for (const char* missing : {"ASIGVALT", "PROFT"}) {
    SCOPED_TRACE(missing);
    inputs(kSubjects, kTeachers);
    fs.remove(exchange(missing));
    // horgrup lacks its fields: reading a row would fail with another text.
    test::makeTable(fs, working("horgrup"), {{"OTRO", FieldKind::String, 1}}, {{"X"}});
    // ASIGT is already created and empty when opening the missing table fails, and horgrup is left
    // closed.
    EXPECT_ERROR_TEXT(Exportador(fs, tables, ui, state).ExportarAsignaciones(), "No se encuentra el archivo");
    EXPECT_FALSE(tables.wwTableHorGrup.Active());
    EXPECT_TRUE(linesOf(fs, exchange("ASIGT")).empty());
  }
}

// A missing Dni field fails with a message naming the component, and ASIGT stays empty.
TEST_F(AsigtTest, MissingTimetableFieldFails) {
  inputs(kSubjects, kTeachers);
  test::makeTable(fs, working("horgrup"), {{"CODGRUP", FieldKind::String, 5}, {"CODASIG", FieldKind::String, 8}},
                  {{"1ESOA", "1ESOMAT"}});
  EXPECT_ERROR_TEXT(Exportador(fs, tables, ui, state).ExportarAsignaciones(),
                    "wwTableHorGrup: No se encuentra el campo 'Dni'");
  EXPECT_TRUE(linesOf(fs, exchange("ASIGT")).empty());
}

}  // namespace
}  // namespace th::exporting
