/*
 * Tests the student export step, which writes ALUMNOST from the alumnos, grupos and asigalum
 * tables and the ASIGVALT subject lookup. Each test builds a School through the fixture, runs the
 * step, and reads ALUMNOST back as records. walkedAlumnost rebuilds the expected table with a
 * plain row-by-row walk over the same fixture tables, and expectSameAsWalk compares the step's
 * output with it. Hand-built and random schools push short, padded, quoted, numeric and over-long
 * codes through that comparison. Other tests pin the schema, the filter and open state left on the
 * components, and the errors on a 51st subject or a missing CODVALEN index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "export/codes.h"
#include "export/export_run.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using table::Table;
using test::readTable;
using test::Record;
using test::Row;
using test::schemaOf;

// A school for the student step. Rows: alumnos (Codigo, Apenom, Codgrup,
// Codcur, Repite), grupos (Codgrup, Turno), asigalum (Codigo, Codasig),
// ASIGVALT (COD, CODVALEN).
struct School {
  // Each Row gives values in the column order listed above; several tests give fewer values than
  // there are columns.
  std::vector<Row> alumnos, grupos, asigalum, asigvalt;
  // awkwardSchool raises this to 25 so that codes longer than EXPED's 20 characters can be stored.
  int codigoWidth = 10;  // alumnos and asigalum Codigo
  int codasigWidth = 8;  // asigalum Codasig
  // When true, asigalum's Codigo is a Numeric field of width 10, so the filter compares by value:
  // "12" and "012" select the same rows.
  bool numericAsigalumCodigo = false;
};

// Builds the repeated column names, such as ASIG7 or DIV50, from a prefix and a 1-based index.
std::string fieldName(const char* prefix, int n) { return prefix + std::to_string(n); }

// An ALUMNOST row with every field empty, REPITE false.
Record blankRecord() {
  Record r{{"EXPED", ""}, {"NOMBRE", ""}, {"TURNO", ""},  {"NIVEL", ""},
           {"CURSO", ""}, {"GRUPO", ""},  {"OPCION", ""}, {"REPITE", "F"}};
  // Adds ASIG1..ASIG50 and DIV1..DIV50 as empty strings. With the 8 fixed fields this makes the
  // 108 columns that the schema tests count.
  for (int n = 1; n <= 50; ++n) r[fieldName("ASIG", n)] = r[fieldName("DIV", n)] = "";
  return r;
}

// The filter of one student, written the plain way.
std::string filterFor(const std::string& code) {
  // Pads to 10 characters with blanks, so "A2" gets 8 blanks after it. Codes of 10 or more
  // characters are left as they are.
  std::string padded = code + std::string(code.size() < 10 ? 10 - code.size() : 0, ' ');
  std::string quoted;
  // Doubles each single quote so the code stays one quoted literal: "O'NE" becomes 'O''NE      '.
  for (char c : padded) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return "Codigo= '" + quoted + "'";
}

// ALUMNOST as the row-by-row walk gives it: grupos walked from the top for
// every student, asigalum reopened under the student's filter, FindKey on
// ASIGVALT for every subject. Throws std::length_error past 50 subjects.
std::vector<Record> walkedAlumnost(files::FileSystem& fs, data::SchoolTables& tables) {
  // The walk opens ASIGVALT on its CODVALEN index, so FindKey below looks up an asigalum Codasig
  // as a CODVALEN key.
  Table asigvalt(fs);
  asigvalt.setTableName("C:\\HXTEMP\\ASIGVALT.DBF");
  asigvalt.setIndexName("CODVALEN");
  asigvalt.Open();
  Table &grupos = tables.wwTableGrupos, &alumnos = tables.wwTableAlumnos, &asigalum = tables.wwTableAsigAlum;
  grupos.Open();
  alumnos.Open();
  std::vector<Record> rows;
  for (alumnos.First(); !alumnos.Eof(); alumnos.Next()) {
    const std::string codgrup = alumnos.FieldByName("Codgrup").AsString();
    // Students whose Codgrup has fewer than two characters get no row. The skip also keeps
    // codgrup.size() - 1 below from wrapping around on an empty code.
    if (codgrup.size() < 2) continue;
    Record r = blankRecord();
    // Grupos is walked from its first row for every student. The first row that equals Codgrup, or
    // whose first four characters equal Codcur, gives TURNO. An earlier course match therefore
    // beats a later exact group: A2 (2ESOB, 2ESO) takes 2ESOA's "T" rather than "N". An empty
    // Codcur matches the empty group row, giving A6 "X".
    for (grupos.First(); !grupos.Eof(); grupos.Next()) {
      const std::string g = grupos.FieldByName("Codgrup").AsString();
      if (g == codgrup || alumnos.FieldByName("Codcur").AsString() == g.substr(0, 4)) {
        // TURNO keeps one character, so the 1BACA row's "Tar" comes out as "T" in the awkward
        // school.
        r["TURNO"] = std::string(storedForm(grupos.FieldByName("Turno").AsString(), 1));
        break;
      }
    }
    // EXPED keeps 20 characters and NOMBRE keeps 50. A 22-character code becomes its first 20
    // characters.
    r["EXPED"] = std::string(storedForm(alumnos.FieldByName("Codigo").AsString(), 20));
    r["NOMBRE"] = std::string(storedForm(alumnos.FieldByName("Apenom").AsString(), 50));
    // "1ESOA" gives NIVEL "ESO", CURSO "1" and GRUPO "A". "1E" gives NIVEL "E", CURSO "1" and
    // GRUPO "E".
    r["NIVEL"] = codgrup.substr(1, 3);
    r["CURSO"] = codgrup.substr(0, 1);
    r["GRUPO"] = codgrup.substr(codgrup.size() - 1);
    // Only a Repite of 1 gives "T". The values 0 and 2 and an empty value all give "F".
    r["REPITE"] = alumnos.FieldByName("Repite").AsInteger() == 1 ? "T" : "F";
    // The filter is swapped while asigalum is closed and unfiltered, then enabled and reopened, so
    // the loop sees only this student's rows. The filter is built from EXPED, so a code longer
    // than 20 characters matches only asigalum rows that hold its first 20 characters.
    asigalum.Close();
    asigalum.setFiltered(false);
    asigalum.setFilter(filterFor(r["EXPED"]));
    asigalum.setFiltered(true);
    asigalum.Open();
    int n = 1;
    for (asigalum.First(); !asigalum.Eof(); asigalum.Next()) {
      // Keys missing from ASIGVALT use no column, so the filled ASIG columns stay contiguous. When
      // a key is duplicated in ASIGVALT, the first row is found.
      if (!asigvalt.FindKey(asigalum.FieldByName("Codasig").AsString())) continue;
      // The walk throws on the 51st found subject, at the point where the step itself fails on the
      // missing ASIG51 column.
      if (n > 50) throw std::length_error("more than 50 subjects");
      r[fieldName("ASIG", n++)] = asigvalt.FieldByName("COD").AsString();
    }
    rows.push_back(r);
  }
  // All three components end closed, and asigalum keeps the last student's filter.
  alumnos.Close();
  asigalum.Close();
  grupos.Close();
  return rows;
}

class AlumnostTest : public test::SchoolFixture {
 protected:
  // Writes the three working tables and ASIGVALT from a School. Codgrup is 5 characters wide,
  // Codcur 4, and Apenom 60, so a 55-character name fits before NOMBRE cuts it.
  void make(const School& s) {
    test::makeTable(fs, working("alumnos"),
                    {{"Codigo", FieldKind::String, s.codigoWidth},
                     {"Apenom", FieldKind::String, 60},
                     {"Codgrup", FieldKind::String, 5},
                     {"Codcur", FieldKind::String, 4},
                     {"Repite", FieldKind::SmallInt}},
                    s.alumnos);
    test::makeTable(fs, working("grupos"), {{"Codgrup", FieldKind::String, 5}, {"Turno", FieldKind::String, 3}},
                    s.grupos);
    const FieldDef codigo = s.numericAsigalumCodigo ? FieldDef{"Codigo", FieldKind::Numeric, 10}
                                                    : FieldDef{"Codigo", FieldKind::String, s.codigoWidth};
    test::makeTable(fs, working("asigalum"), {codigo, {"Codasig", FieldKind::String, s.codasigWidth}}, s.asigalum);
    makeAsigvalt(s.asigvalt);
  }
  void makeAsigvalt(const std::vector<Row>& codAndKey,
                    std::vector<table::IndexDef> tags = {{"COD", "COD"}, {"CODVALEN", "CODVALEN"}}) {
    std::vector<Row> rows;
    // Each {COD, CODVALEN} pair becomes a full ASIGVALT row, with COD repeated in CODLARGO and
    // fixed filler in the other columns. Tests pass fewer index tags to make the CODVALEN lookup
    // fail.
    for (const Row& r : codAndKey) rows.push_back({r[0], r[0], "", r[1], "2", "ESO", "1"});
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
  void run() { Exportador(fs, tables, ui, state).ExportarAlumnos(); }
  std::vector<Record> output() { return readTable(fs, exchange("ALUMNOST")); }

  // Runs the step and checks it against the row-by-row walk.
  void expectSameAsWalk(const School& s) {
    make(s);
    run();
    const std::vector<Record> got = output();
    // The walk reopens the fixture's own tables after the run, so both sides read the same inputs.
    EXPECT_EQ(got, walkedAlumnost(fs, tables));
  }
};

// The subjects of a row: ASIG1.. up to the first empty column.
std::vector<std::string> subjectsOf(const Record& r) {
  std::vector<std::string> out;
  // Stops at the first empty ASIG column or after ASIG50, whichever comes first.
  for (int n = 1; n <= 50 && !r.at(fieldName("ASIG", n)).empty(); ++n) out.push_back(r.at(fieldName("ASIG", n)));
  return out;
}

// A stale ALUMNOST.MDX must be removed by the step. An empty school must still produce the table
// with its 8 fixed fields, followed by 50 ASIG/DIV pairs.
TEST_F(AlumnostTest, CreatesTheTableWithItsFieldsInOrderAndNoIndex) {
  make({});
  fs.put("C:\\HXTEMP\\ALUMNOST.MDX", "stale");
  run();
  std::vector<std::string> expected = {"EXPED C 20", "NOMBRE C 50", "TURNO C 1",  "NIVEL C 5",
                                       "CURSO C 3",  "GRUPO C 2",   "OPCION C 1", "REPITE L 1"};
  for (int n = 1; n <= 50; ++n) {
    expected.push_back(fieldName("ASIG", n) + " C 4");
    expected.push_back(fieldName("DIV", n) + " C 1");
  }
  EXPECT_EQ(schemaOf(fs, exchange("ALUMNOST")), expected);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\ALUMNOST.MDX"));
  EXPECT_TRUE(output().empty());
}

TEST_F(AlumnostTest, StudentsWithoutLevelOrCourseGetNoRow) {
  School s;
  s.grupos = {{"1ESOA", "M"}};
  // The Codgrup values "1", "" and "A" are all shorter than two characters, so no student
  // qualifies.
  s.alumnos = {{"1", "Uno", "1", "1ESO"}, {"2", "Dos", "", "1ESO"}, {"3", "Tres", "A"}};
  make(s);
  run();
  EXPECT_TRUE(output().empty());
  // 108 columns: 8 fixed fields plus 2 × 50.
  EXPECT_EQ(schemaOf(fs, exchange("ALUMNOST")).size(), 108u);
}

// The awkward cases of a school, each student with what it must give.
School awkwardSchool() {
  School s;
  // The wider columns let alumnos and asigalum hold codes longer than EXPED and subject keys
  // longer than CODVALEN.
  s.codigoWidth = 25;
  s.codasigWidth = 12;
  s.grupos = {
      {"1ESOA", "M"}, {"2ESOA", "T"}, {"2ESOB", "N"}, {"1BACA", "Tar"}, {"3ESOC", "V"}, {"1E", "E"}, {"", "X"},
  };
  s.asigvalt = {
      {"MAT", "1ESOMAT"},    {"LEN", "1ESOLEN"}, {"MTX", "1ESOMAT"},  // same key: the first row is found
      {"LNG", "1ESOMAT001"}, {"ING", "1ESOING"}, {"QU'", "QUOTE"},
  };
  s.alumnos = {
      // Codigo, Apenom, Codgrup, Codcur, Repite
      {"ABCD", "Exact group", "1ESOA", "1ESO", "1"},
      {"A2", "Course before exact group", "2ESOB", "2ESO", "0"},
      {"A3", "Course only", "3ESOZ", "3ESO", "2"},
      {"A4", "No match", "4ESOQ", "9XXX", ""},
      {"A5", "Two characters", "1E", "ZZZZ", "1"},
      {"A6", "Empty course code", "5ESOA", ""},
      {"ABCDEFGHIJ", "Ten characters", "1BACA", "1BAC"},
      {"ABCDEFGHIJKLMNOPQRSTUV", "Longer than EXPED", "1ESOA", "1ESO"},
      {"  A9", "Leading blanks", "1ESOA", "1ESO"},
      {"O'NE", std::string(55, 'n'), "1ESOA", "1ESO"},
      {"LAST", "No group", "1"},
  };
  // Matches are exact, so "ABCDE", "abcd" and " ABCD" give ABCD nothing. "9NOTHERE" is skipped,
  // and the repeated 1ESOMAT gives MAT twice. "  A9" matches only its own blank-led row.
  s.asigalum = {
      {"ABCD", "1ESOMAT"},
      {"ABCD", "9NOTHERE"},
      {"ABCD", "1ESOLEN"},
      {"ABCD", "1ESOMAT"},
      {"ABCDE", "1ESOING"},
      {"abcd", "1ESOING"},
      {" ABCD", "1ESOING"},
      {"ABCDEFGHIJ", "1ESOMAT001X"},          // cut to the key length
      {"ABCDEFGHIJ", " 1ESOMAT"},             // leading blank: no key
      {"ABCDEFGHIJKLMNOPQRST", "1ESOING"},    // the code as EXPED keeps it
      {"ABCDEFGHIJKLMNOPQRSTUV", "1ESOLEN"},  // the full code is not what EXPED holds
      {"  A9", "1ESOLEN"},
      {"A9", "1ESOMAT"},
      {"O'NE", "QUOTE"},
      {"LAST", "1ESOMAT"},
  };
  return s;
}

TEST_F(AlumnostTest, AwkwardCasesGiveWhatTheWalkGives) {
  const School s = awkwardSchool();
  make(s);
  run();
  const std::vector<Record> rows = output();

  struct Expected {
    std::string exped, turno, nivel, curso, grupo, repite;
    std::vector<std::string> subjects;
  };
  // A4 matches neither 4ESOQ nor course 9XXX, so its TURNO stays empty. A3 reaches 3ESOC through
  // its course prefix, and its Repite of 2 gives "F". LAST gets no row because its group is
  // missing.
  const std::vector<Expected> expected = {
      {"ABCD", "M", "ESO", "1", "A", "T", {"MAT", "LEN", "MAT"}},
      {"A2", "T", "ESO", "2", "B", "F", {}},
      {"A3", "V", "ESO", "3", "Z", "F", {}},
      {"A4", "", "ESO", "4", "Q", "F", {}},
      {"A5", "E", "E", "1", "E", "T", {}},
      {"A6", "X", "ESO", "5", "A", "F", {}},
      {"ABCDEFGHIJ", "T", "BAC", "1", "A", "F", {"LNG"}},
      {"ABCDEFGHIJKLMNOPQRST", "M", "ESO", "1", "A", "F", {"ING"}},
      {"  A9", "M", "ESO", "1", "A", "F", {"LEN"}},
      {"O'NE", "M", "ESO", "1", "A", "F", {"QU'"}},
  };
  ASSERT_EQ(rows.size(), expected.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].exped);
    EXPECT_EQ(rows[i].at("EXPED"), expected[i].exped);
    EXPECT_EQ(rows[i].at("TURNO"), expected[i].turno);
    EXPECT_EQ(rows[i].at("NIVEL"), expected[i].nivel);
    EXPECT_EQ(rows[i].at("CURSO"), expected[i].curso);
    EXPECT_EQ(rows[i].at("GRUPO"), expected[i].grupo);
    EXPECT_EQ(rows[i].at("OPCION"), "");
    EXPECT_EQ(rows[i].at("REPITE"), expected[i].repite);
    EXPECT_EQ(subjectsOf(rows[i]), expected[i].subjects);
    for (int n = 1; n <= 50; ++n) EXPECT_EQ(rows[i].at(fieldName("DIV", n)), "");
  }
  // O'NE's 55-character name is cut to 50.
  EXPECT_EQ(rows[9].at("NOMBRE"), std::string(50, 'n'));
  EXPECT_EQ(rows, walkedAlumnost(fs, tables));
}

TEST_F(AlumnostTest, LeavesTheLastStudentsFilterOnAsigalumAndClosesTheComponents) {
  make(awkwardSchool());
  tables.wwTableAlumnos.Open();
  run();
  // "LAST" gets no row: the filter is the one of the student before it, the
  // code padded to 10 before its quote is doubled.
  EXPECT_EQ(tables.wwTableAsigAlum.Filter(), "Codigo= 'O''NE      '");
  EXPECT_TRUE(tables.wwTableAsigAlum.Filtered());
  // Alumnos was opened before the run, yet asigalum, alumnos and grupos all end closed.
  EXPECT_FALSE(tables.wwTableAsigAlum.Active());
  EXPECT_FALSE(tables.wwTableAlumnos.Active());
  EXPECT_FALSE(tables.wwTableGrupos.Active());
}

// When no student qualifies, the step never touches asigalum's filter: the old text stays and
// Filtered stays false.
TEST_F(AlumnostTest, WithoutStudentsTheFilterOfAsigalumIsLeftAlone) {
  School s;
  s.alumnos = {{"A1", "No group", ""}};
  s.asigalum = {{"A1", "1ESOMAT"}};
  make(s);
  tables.wwTableAsigAlum.setFilter("Codigo= 'OLD'");
  run();
  EXPECT_EQ(tables.wwTableAsigAlum.Filter(), "Codigo= 'OLD'");
  EXPECT_FALSE(tables.wwTableAsigAlum.Filtered());
}

// A second run must replace the table's rows rather than append to them.
TEST_F(AlumnostTest, RerunReplacesTheRows) {
  make(awkwardSchool());
  run();
  const std::vector<Record> first = output();
  run();
  EXPECT_EQ(output(), first);
}

// Schools drawn from small alphabets, so codes collide in every way the
// lookups care about: repeated groups, shared course prefixes, short codes,
// blanks and case in student codes, duplicate and missing subject keys.
School randomSchool(unsigned seed, bool numericCodes) {
  // The seed makes each school reproducible, and pick takes rng() modulo the list size.
  std::mt19937 rng(seed);
  auto pick = [&](const std::vector<std::string>& from) { return from[rng() % from.size()]; };
  // The list includes empty, one-character and three-character group codes, so both the skip and
  // the slicing of short codes run.
  const std::vector<std::string> groups = {"1ESOA", "1ESOB", "2ESOA", "1ESO", "2BACA", "1E", "1", "", "2ESO", "1ES"};
  const std::vector<std::string> courses = {"1ESO", "2ESO", "2BAC", "1E", "", "1ES", "9ZZZ"};
  const std::vector<std::string> codes =
      numericCodes ? std::vector<std::string>{"12", "012", "7", "30", "31", "1234567890", "5"}
                   : std::vector<std::string>{"A1", "a1", " A1", "B22", "C'3", "ABCDEFGHIJ", "Z", "B2"};
  // There are keys with blanks before or after them and a key absent from ASIGVALT. "1ESOMAT" has
  // two ASIGVALT rows, MAT and MAT2.
  const std::vector<std::string> subjects = {"1ESOMAT", "1ESOLEN", "2ESOMAT", "X", " 1ESOMAT", "NOPE", "1ESOMAT "};
  School s;
  s.numericAsigalumCodigo = numericCodes;
  s.asigvalt = {{"MAT", "1ESOMAT"}, {"LEN", "1ESOLEN"}, {"M2", "2ESOMAT"}, {"X1", "X"}, {"MAT2", "1ESOMAT"}};
  // Each school has 12 groups with a random one-letter Turno, 40 students, and 120 asigalum rows.
  for (int i = 0; i < 12; ++i) s.grupos.push_back({pick(groups), std::string(1, char('A' + rng() % 26))});
  for (int i = 0; i < 40; ++i)
    s.alumnos.push_back(
        {pick(codes), "Alumno " + std::to_string(i), pick(groups), pick(courses), std::to_string(rng() % 3)});
  for (int i = 0; i < 120; ++i) s.asigalum.push_back({pick(codes), pick(subjects)});
  return s;
}

TEST_F(AlumnostTest, RandomSchoolsGiveWhatTheWalkGives) {
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    expectSameAsWalk(randomSchool(seed, false));
  }
}

TEST_F(AlumnostTest, NumericStudentCodesInAsigalumAreComparedByValueAsTheFilterDoes) {
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    expectSameAsWalk(randomSchool(seed, true));
  }
  // "12" and "012" are both the value 12.
  School s;
  s.numericAsigalumCodigo = true;
  s.asigvalt = {{"MAT", "1ESOMAT"}};
  // "12" and "012" both select the asigalum row with value 12, while "13" selects none.
  s.alumnos = {{"12", "Doce", "1ESOA"}, {"012", "Doce otra vez", "1ESOA"}, {"13", "Trece", "1ESOA"}};
  s.asigalum = {{"12", "1ESOMAT"}};
  make(s);
  run();
  const std::vector<Record> rows = output();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(subjectsOf(rows[0]), std::vector<std::string>{"MAT"});
  EXPECT_EQ(subjectsOf(rows[1]), std::vector<std::string>{"MAT"});
  EXPECT_TRUE(subjectsOf(rows[2]).empty());
}

// asigvalt rows S1..S<count>, and asigalum rows giving `student` the first
// `count` of them with a missing subject between every two.
void giveSubjects(School& s, const std::string& student, int count) {
  // Keys run 1ESO1..1ESO<count>. ASIGVALT grows only when it is shorter than n, so a second call
  // reuses S1..S3 from the first. Every real key is followed by a MISSING row, which FindKey
  // skips, so exactly count columns fill.
  for (int n = 1; n <= count; ++n) {
    const std::string key = "1ESO" + std::to_string(n);
    if (int(s.asigvalt.size()) < n) s.asigvalt.push_back({"S" + std::to_string(n), key});
    s.asigalum.push_back({student, key});
    s.asigalum.push_back({student, "MISSING"});
  }
}

// 50 subjects fill ASIG1..ASIG50 with no error.
TEST_F(AlumnostTest, FiftySubjectsFillEveryColumn) {
  School s;
  s.alumnos = {{"FULL", "Fifty", "1ESOA", "1ESO"}};
  giveSubjects(s, "FULL", 50);
  make(s);
  run();
  const std::vector<Record> rows = output();
  ASSERT_EQ(rows.size(), 1u);
  const std::vector<std::string> got = subjectsOf(rows[0]);
  ASSERT_EQ(got.size(), 50u);
  EXPECT_EQ(got.front(), "S1");
  EXPECT_EQ(got.back(), "S50");
}

TEST_F(AlumnostTest, TheFiftyFirstSubjectFailsOnItsColumn) {
  School s;
  s.alumnos = {{"FIRST", "Fine", "1ESOA", "1ESO"},
               {"MANY", "Too many", "1ESOA", "1ESO"},
               {"AFTER", "Never read", "1ESOA", "1ESO"}};
  giveSubjects(s, "FIRST", 3);
  giveSubjects(s, "MANY", 51);
  make(s);
  // FIRST's row is written, then MANY's 51st subject fails on the absent column and AFTER is never
  // read. The filter stays on MANY, padded to 10 characters.
  EXPECT_ERROR_TEXT(run(), "No se encuentra el campo 'ASIG51'");
  const std::vector<Record> rows = output();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].at("EXPED"), "FIRST");
  EXPECT_EQ(tables.wwTableAsigAlum.Filter(), "Codigo= 'MANY      '");
  EXPECT_TRUE(tables.wwTableAsigAlum.Filtered());
  // The tables are closed so the walk can reopen them; the walk stops with its own length_error.
  tables.closeAll();
  EXPECT_THROW(walkedAlumnost(fs, tables), std::length_error);
}

// The CODVALEN index is required, and ASIGVALT is opened before alumnos. With only a COD tag, or
// no tags at all, the step fails with the index message, alumnos never opens, and ALUMNOST is left
// created but empty.
TEST_F(AlumnostTest, TheSubjectLookupMustOpenBeforeAnyStudentIsRead) {
  School s;
  s.alumnos = {{"A1", "Uno", "1ESOA", "1ESO"}};
  make(s);
  makeAsigvalt({{"MAT", "1ESOMAT"}}, {{"COD", "COD"}});
  EXPECT_ERROR_TEXT(run(), "No se encuentra el \xEDndice 'CODVALEN'");
  EXPECT_FALSE(tables.wwTableAlumnos.Active());
  EXPECT_TRUE(output().empty());

  makeAsigvalt({{"MAT", "1ESOMAT"}}, {});
  EXPECT_ERROR_TEXT(run(), "No se encuentra el \xEDndice 'CODVALEN'");

  // Without the file, the expected text is whatever the table engine reports when opening it,
  // captured through the probe.
  fs.remove(exchange("ASIGVALT"));
  Table probe(fs);
  probe.setTableName(exchange("ASIGVALT"));
  std::string engineError;
  try {
    probe.Open();
  } catch (const Error& e) {
    engineError = e.what();
  }
  ASSERT_FALSE(engineError.empty());
  EXPECT_ERROR_TEXT(run(), engineError);
  EXPECT_FALSE(tables.wwTableAlumnos.Active());
}

}  // namespace
}  // namespace th::exporting
