/*
 * Tests the teacher export step and the helpers it builds abbreviations with. InicialesPalabras
 * and teacherAbbreviation are checked on fixed names. numberEqualAbbreviations is checked against
 * referenceNumbering, a row-by-row walk, on fixed and random lists, and
 * separateRemainingDuplicates on what that numbering leaves. ProftTest writes a profesor table in
 * the working folder, runs ExportarProfesores and reads PROFT back from the exchange folder. It
 * checks which teachers are exported, the schema, the cut texts and that the abbreviations end
 * distinct.
 */
#include "export/proft.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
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
using Values = std::vector<std::string>;

// The initials are the characters that follow each occurrence of a one-character separator. A
// separator at the end gives nothing, and an empty or two-character separator gives no initials at
// all.
TEST(InicialesPalabras, CharacterAfterEachSeparator) {
  const struct {
    const char* text;
    const char* separator;
    const char* initials;
  } cases[] = {
      {"GARCIA LOPEZ, JUAN", " ", "LJ"},
      {"GARCIA", " ", ""},
      {"GARCIA ", " ", ""},
      {"A  B", " ", " B"},  // the first of two spaces gives the second
      {" A", " ", "A"},
      {"", " ", ""},
      {"GARCIA LOPEZ, JUAN", ",", " "},
      {"GARCIA LOPEZ, JUAN", "", ""},  // only a one-character separator matches
      {"GARCIA  LOPEZ", "  ", ""},
      {"a A", "A", ""},  // exact case
  };
  for (const auto& c : cases)
    EXPECT_EQ(InicialesPalabras(c.text, c.separator), c.initials) << "'" << c.text << "' '" << c.separator << "'";
}

// The name's first character is followed by its word initials, cut to three characters. "A B C D
// E" gives "A" and "BCDE", so "ABC"; a leading space stays as the first character.
TEST(TeacherAbbreviation, FirstLetterAndInitialsUpToThree) {
  const struct {
    const char* name;
    const char* abbreviation;
  } cases[] = {
      {"GARCIA LOPEZ, JUAN", "GLJ"}, {"GARCIA", "G"}, {"GARCIA LOPEZ", "GL"}, {"", ""},
      {"A B C D E", "ABC"},          {"A  B", "A B"}, {" PEREZ", " P"},
  };
  for (const auto& c : cases) EXPECT_EQ(teacherAbbreviation(c.name), c.abbreviation) << c.name;
}

// The numbering as the table walks do it: every row against every other row,
// with the values as they are at that moment.
Values referenceNumbering(Values v) {
  // Suffixed values are cut to PROFT's four-character ABREV with trailing spaces dropped, so "ABC"
  // with counter 10 becomes "ABC1".
  auto cut = [](std::string s) {
    s.resize(std::min<std::size_t>(s.size(), 4));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  // Each row in turn gives the suffixes 2, 3, ... to every other row equal to it at that moment,
  // so earlier renames change later comparisons. For {"AB", "AB", "AB2"}, row 1 first becomes
  // "AB2", which then matches row 2 and turns it into "AB22".
  for (std::size_t outer = 0; outer < v.size(); ++outer) {
    int counter = 2;
    for (std::size_t inner = 0; inner < v.size(); ++inner) {
      if (inner == outer || v[inner] != v[outer]) continue;
      v[inner] = cut(v[inner] + std::to_string(counter));
      ++counter;
    }
  }
  return v;
}

// The ABCD case shows a cut that undoes the suffix: "ABCD2" is cut back to "ABCD", so both rows
// stay equal.
TEST(NumberEqualAbbreviations, KnownCases) {
  const struct {
    Values in, out;
  } cases[] = {
      {{"GLJ", "GLJ", "GLJ"}, {"GLJ", "GLJ2", "GLJ3"}},
      {{"", ""}, {"", "2"}},
      {Values(10, "ABC"), {"ABC", "ABC2", "ABC3", "ABC4", "ABC5", "ABC6", "ABC7", "ABC8", "ABC9", "ABC1"}},
      {{"AB", "AB", "AB2"}, {"AB", "AB2", "AB22"}},
      {{"AB2", "AB", "AB"}, {"AB22", "AB", "AB2"}},
      {{"X", "GLJ", "X", "GLJ"}, {"X", "GLJ", "X2", "GLJ2"}},
      {{"ABCD", "ABCD"}, {"ABCD", "ABCD"}},
      {{"G"}, {"G"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(referenceNumbering(c.in), c.out);
    EXPECT_EQ(numberEqualAbbreviations(c.in), c.out);
  }
}

TEST(NumberEqualAbbreviations, EqualsTheRowByRowWalkOnRandomTables) {
  const Values pool = {"", "A", "2", "AB", "A2", "22", "AB2", "GLJ", "GL", "G", "GLJ1", "GLJ2", "AB22", "ABC", "ABC2"};
  std::mt19937 random(20240611);
  for (int round = 0; round < 300; ++round) {
    // Some rounds draw from few values, so long runs of equal ones occur.
    const std::size_t kinds = 1 + random() % (round % 3 == 0 ? 3 : pool.size());
    Values in(1 + random() % 40);
    for (std::string& v : in) v = pool[random() % kinds];
    EXPECT_EQ(numberEqualAbbreviations(in), referenceNumbering(in)) << "round " << round;
  }
  // Long runs reach the cut of 2- and 1-character suffixes.
  for (const char* base : {"", "G", "GL", "GLJ"}) {
    // Runs of 130 push the counter to three digits, so after the cut only two or one suffix
    // characters remain. GL2 and G10 sit where generated values can collide with them.
    Values in(130, base);
    in[7] = "GL2";
    in[60] = "G10";
    EXPECT_EQ(numberEqualAbbreviations(in), referenceNumbering(in)) << base;
  }
}

// A later duplicate of an earlier value takes the first candidate not present anywhere in the
// list: the value cut to three characters plus 0-9 then A-Z, then cut to two plus two characters.
// For "GLJ1", "GLJ1", "GLJ0", both GLJ0 and GLJ1 are taken, so row 1 becomes GLJ2.
TEST(SeparateRemainingDuplicates, LaterDuplicatesTakeTheFirstFreeCandidate) {
  const struct {
    Values in, out;
  } cases[] = {
      {{"GLJ1", "GLJ1", "GLJ0"}, {"GLJ1", "GLJ2", "GLJ0"}},  // GLJ0 is taken by a later row
      {{"", ""}, {"", "0"}},
      {{"G1", "G1", "G1"}, {"G1", "G10", "G11"}},
      {{"ABCD", "X", "ABCD"}, {"ABCD", "X", "ABC0"}},
      {{"A", "B", "C"}, {"A", "B", "C"}},
  };
  for (const auto& c : cases) {
    Values v = c.in;
    separateRemainingDuplicates(v);
    EXPECT_EQ(v, c.out);
  }
  // Past the 36 one-character suffixes come two-character ones.
  Values many(38, "ABC");
  separateRemainingDuplicates(many);
  EXPECT_EQ(many[0], "ABC");
  EXPECT_EQ(many[1], "ABC0");
  EXPECT_EQ(many[36], "ABCZ");
  EXPECT_EQ(many[37], "AB00");
}

TEST(SeparateRemainingDuplicates, EndsDistinctKeepingWhatTheNumberingSeparated) {
  // Numbering twelve GLJ leaves GLJ1 three times, because counters 10, 11 and 12 are all cut to
  // it. Separation turns the second into GLJ0 and the third into GLJA, the first free value after
  // GLJ0 to GLJ9.
  Values twelve = numberEqualAbbreviations(Values(12, "GLJ"));
  separateRemainingDuplicates(twelve);
  EXPECT_EQ(twelve,
            (Values{"GLJ", "GLJ2", "GLJ3", "GLJ4", "GLJ5", "GLJ6", "GLJ7", "GLJ8", "GLJ9", "GLJ1", "GLJ0", "GLJA"}));

  const Values pool = {"", "A", "AB", "ABC", "ABC1", "GLJ"};
  std::mt19937 random(7);
  for (int round = 0; round < 100; ++round) {
    Values in(1 + random() % 300);
    for (std::string& v : in) v = pool[random() % pool.size()];
    const Values before = numberEqualAbbreviations(in);
    Values after = before;
    separateRemainingDuplicates(after);
    // After separation all values differ, none is longer than four characters, and a value already
    // unique after numbering is left as it was.
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()).size(), after.size()) << "round " << round;
    std::multiset<std::string> counts(before.begin(), before.end());
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_LE(after[i].size(), 4u);
      if (counts.count(before[i]) == 1) {
        EXPECT_EQ(after[i], before[i]) << "round " << round << " row " << i;
      }
    }
  }
}

const std::vector<FieldDef> kProfesorFields = {
    {"APENOMPROF", FieldKind::String, 40},
    {"DNI", FieldKind::Integer, 0},
    {"DEPARTA", FieldKind::String, 20},
    {"FBAJA", FieldKind::Date, 0},
};

class ProftTest : public test::SchoolFixture {
 protected:
  // The profesor table goes to the working folder; passing another field list lets a test widen or
  // drop fields.
  void makeProfesor(const std::vector<Row>& rows, const std::vector<FieldDef>& fields = kProfesorFields) {
    test::makeTable(fs, working("profesor"), fields, rows);
  }
  void run() { Exportador(fs, tables, ui, state).ExportarProfesores(); }
  Values abbreviations() {
    Values out;
    for (const Record& r : readTable(fs, exchange("PROFT"))) out.push_back(r.at("ABREV"));
    return out;
  }
};

// In these rows a teacher is left out only when it has a leaving date, a non-blank name and a DNI;
// an empty DNI is written as 0. Both blank names give the abbreviation "", and the numbering makes
// the second one "2".
TEST_F(ProftTest, ExportsTheSelectedTeachersWithTheirFields) {
  makeProfesor({
      {"GARCIA LOPEZ, JUAN", "111", "MATEMATICAS", ""},
      {"", "", "", ""},                               // no leaving date: exported even without name or DNI
      {"BAJA CON DNI", "222", "LENGUA", "1/9/2020"},  // left, named, with DNI: left out
      {"BAJA SIN DNI", "", "LENGUA", "1/9/2020"},     // kept with DNI 0
      {"   ", "333", "", "1/9/2020"},                 // blank name: kept
      {"PEREZ", "444", "FISICA", ""},
  });
  run();
  EXPECT_EQ(test::schemaOf(fs, exchange("PROFT")), (Values{"ABREV C 4", "NOMBRE C 40", "DEPART C 40", "DNI N 11"}));
  EXPECT_EQ(readTable(fs, exchange("PROFT")),
            (std::vector<Record>{
                {{"ABREV", "GLJ"}, {"NOMBRE", "GARCIA LOPEZ, JUAN"}, {"DEPART", "MATEMATICAS"}, {"DNI", "111"}},
                {{"ABREV", ""}, {"NOMBRE", ""}, {"DEPART", ""}, {"DNI", "0"}},
                {{"ABREV", "BSD"}, {"NOMBRE", "BAJA SIN DNI"}, {"DEPART", "LENGUA"}, {"DNI", "0"}},
                {{"ABREV", "2"}, {"NOMBRE", ""}, {"DEPART", ""}, {"DNI", "333"}},
                {{"ABREV", "P"}, {"NOMBRE", "PEREZ"}, {"DEPART", "FISICA"}, {"DNI", "444"}},
            }));
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\PROFT.MDX"));
}

// Each "GARCIA LOPEZ, JUAN n" gives GLJ and each of the last three names gives AB. The DNI at row
// 11 shows that rows keep their order.
TEST_F(ProftTest, EqualAbbreviationsEndDistinct) {
  std::vector<Row> rows;
  for (int i = 0; i < 12; ++i) rows.push_back({"GARCIA LOPEZ, JUAN " + std::to_string(i), std::to_string(100 + i)});
  rows.push_back({"ALBA BLASCO", "1"});
  rows.push_back({"ALBA BENITO", "2"});
  rows.push_back({"ALONSO BARRIO", "3"});
  makeProfesor(rows);
  run();
  EXPECT_EQ(abbreviations(), (Values{"GLJ", "GLJ2", "GLJ3", "GLJ4", "GLJ5", "GLJ6", "GLJ7", "GLJ8", "GLJ9", "GLJ1",
                                     "GLJ0", "GLJA", "AB", "AB2", "AB3"}));
  const std::vector<Record> proft = readTable(fs, exchange("PROFT"));
  EXPECT_EQ(proft[11].at("DNI"), "111");
  EXPECT_EQ(proft[14].at("NOMBRE"), "ALONSO BARRIO");
}

TEST_F(ProftTest, TextsAreCutToTheFields) {
  std::vector<FieldDef> wide = kProfesorFields;
  wide[0].size = 60;
  wide[2].size = 50;
  const std::string name = "PEREZ " + std::string(50, 'x'), department(45, 'd');
  makeProfesor({{name, "1", department, ""}}, wide);
  run();
  const std::vector<Record> proft = readTable(fs, exchange("PROFT"));
  ASSERT_EQ(proft.size(), 1u);
  EXPECT_EQ(proft[0].at("NOMBRE"), name.substr(0, 40));
  EXPECT_EQ(proft[0].at("DEPART"), department.substr(0, 40));
  // The abbreviation is P plus the initial of the word after the space.
  EXPECT_EQ(proft[0].at("ABREV"), "Px");
}

TEST_F(ProftTest, EmptyProfesorGivesEmptyProft) {
  // A PROFT from before, with one field and one row, is replaced by the four-field schema with no
  // rows.
  test::makeTable(fs, exchange("PROFT"), {{"ABREV", FieldKind::String, 4}}, {{"OLD"}}, {{"ABREV", "ABREV"}});
  makeProfesor({});
  run();
  EXPECT_TRUE(readTable(fs, exchange("PROFT")).empty());
  EXPECT_EQ(test::schemaOf(fs, exchange("PROFT")).size(), 4u);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\PROFT.MDX"));
}

TEST_F(ProftTest, MissingFieldFailsWhenARowReadsIt) {
  std::vector<FieldDef> noDepartment = kProfesorFields;
  noDepartment.erase(noDepartment.begin() + 2);
  // Only exported teachers read their department.
  makeProfesor({{"BAJA", "5", "1/9/2020"}}, noDepartment);
  // A teacher who left, named and with a DNI, is skipped before its department is read, so the
  // missing field is not noticed.
  run();
  EXPECT_TRUE(readTable(fs, exchange("PROFT")).empty());

  makeProfesor({{"BAJA", "5", "1/9/2020"}, {"ALTA", "6", ""}}, noDepartment);
  // The kept teacher reads Departa, and the error names both the component and the field.
  EXPECT_ERROR_TEXT(run(), "wwTableProfesor: No se encuentra el campo 'Departa'");
}

}  // namespace
}  // namespace th::exporting
