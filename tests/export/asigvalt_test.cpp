/*
 * Tests the subject export, ExportarAsignaturas, which reads the working copy of asignat and
 * writes two exchange tables. ASIGVALT gets one row per subject, with tags on COD and CODVALEN,
 * and ASIGNOMT gets one name per distinct code. The fixture builds asignat with makeAsignat, runs
 * a fresh Exportador in a chosen language, and reads a column back, either in stored order or in a
 * tag's order. The tests without the fixture check subjectHours, the rule that turns the HORSEMTE
 * text into NHORAS under a given decimal separator.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "export/export_run.h"
#include "export/hours.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using test::readTable;
using test::Record;
using test::Row;
using test::schemaOf;

// Tests widen or erase entries by position (0 code, 1 Valencian name, 3 hours, 4 short code), so
// the order here matters. Rows list five values and leave CURSO unset.
const std::vector<FieldDef> kAsignatFields = {
    {"CODASIG", FieldKind::String, 8},  {"VLITEASIG", FieldKind::String, 30}, {"CLITEASIG", FieldKind::String, 30},
    {"HORSEMTE", FieldKind::String, 5}, {"LITRESV", FieldKind::String, 3},    {"CURSO", FieldKind::String, 1},
};

class AsigvaltTest : public test::SchoolFixture {
 protected:
  void makeAsignat(const std::vector<Row>& rows, const std::vector<FieldDef>& fields = kAsignatFields) {
    test::makeTable(fs, working("asignat"), fields, rows);
  }
  // Each call builds a new Exportador, so a language set by one run never carries into the next.
  void run(const std::string& language = "VALENCI\xC1") {
    Exportador e(fs, tables, ui, state);
    e.setLanguage(language);
    e.ExportarAsignaturas();
  }
  // With a tag, the rows come in that tag's order. Without one, they come in stored order.
  std::vector<std::string> column(const std::string& table, const std::string& field, const std::string& tag = {}) {
    std::vector<std::string> out;
    for (const Record& r : readTable(fs, exchange(table), tag)) out.push_back(r.at(field));
    return out;
  }
};

// Trace: CODASIG 1ESOMA becomes CODVALEN, LITRESV MAT fills both COD and CODLARGO, HORSEMTE "4"
// becomes NHORAS 4, and the code gives NIVEL ESO and CURSO 1.
TEST_F(AsigvaltTest, WritesBothTablesWithTheirFieldsAndTags) {
  makeAsignat({{"1ESOMA", "Matem\xE0tiques", "Matem\xE1ticas", "4", "MAT"}});
  run();
  EXPECT_EQ(schemaOf(fs, exchange("ASIGVALT")),
            (std::vector<std::string>{"COD C 4", "CODLARGO C 8", "NOMBRE C 40", "CODVALEN C 10", "NHORAS N 18.8",
                                      "NIVEL C 5", "CURSO C 3"}));
  EXPECT_EQ(schemaOf(fs, exchange("ASIGNOMT")), (std::vector<std::string>{"COD C 4", "CODLARGO C 8", "NOMBRE C 40"}));

  table::Table t(fs);
  t.setTableName(exchange("ASIGVALT"));
  t.Open();
  std::vector<std::string> tags;
  for (const table::TagInfo& tag : t.tags()) tags.push_back(tag.name + "=" + tag.expression);
  EXPECT_EQ(tags, (std::vector<std::string>{"COD=COD", "CODVALEN=CODVALEN"}));
  t.setIndexName("CODVALEN");
  ASSERT_TRUE(t.FindKey("1ESOMA"));
  EXPECT_EQ(t.FieldByName("COD").AsString(), "MAT");

  // ASIGNOMT is written without tags, so no index file is left beside it.
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\ASIGNOMT.MDX"));
  EXPECT_EQ(readTable(fs, exchange("ASIGVALT")), (std::vector<Record>{{{"COD", "MAT"},
                                                                       {"CODLARGO", "MAT"},
                                                                       {"NOMBRE", "Matem\xE0tiques"},
                                                                       {"CODVALEN", "1ESOMA"},
                                                                       {"NHORAS", "4"},
                                                                       {"NIVEL", "ESO"},
                                                                       {"CURSO", "1"}}}));
}

// ASIGNOMT holds one row per distinct COD, in code order (CN, MAT, VAL). Each row takes the name
// of the first subject with that code in asignat's order, so MAT is named "Mates A" and not "Mates
// B".
TEST_F(AsigvaltTest, OneNamePerCodeInCodeOrderTakenFromTheFirstSubject) {
  makeAsignat({
      {"1ESOMA", "Mates A", "", "4", "MAT"},
      {"2ESOCN", "Naturals", "", "3", "CN"},
      {"2ESOMA", "Mates B", "", "4", "MAT"},
      {"1ESOVA", "Valenci\xE0", "", "3", "VAL"},  // sorts last
      {"3ESOCN", "Ci\xE8ncies", "", "3", "CN"},
  });
  run();
  // Every subject in ASIGVALT, in asignat's order.
  EXPECT_EQ(column("ASIGVALT", "CODVALEN"),
            (std::vector<std::string>{"1ESOMA", "2ESOCN", "2ESOMA", "1ESOVA", "3ESOCN"}));
  // The tags order the rows by their fields, equal keys in stored order.
  EXPECT_EQ(column("ASIGVALT", "CODVALEN", "COD"),
            (std::vector<std::string>{"2ESOCN", "3ESOCN", "1ESOMA", "2ESOMA", "1ESOVA"}));
  // The CODVALEN tag sorts by subject code, so 1ESOVA comes right after 1ESOMA although it was
  // stored fourth.
  EXPECT_EQ(column("ASIGVALT", "CODVALEN", "CODVALEN"),
            (std::vector<std::string>{"1ESOMA", "1ESOVA", "2ESOCN", "2ESOMA", "3ESOCN"}));
  EXPECT_EQ(readTable(fs, exchange("ASIGNOMT")), (std::vector<Record>{
                                                     {{"COD", "CN"}, {"CODLARGO", "CN"}, {"NOMBRE", "Naturals"}},
                                                     {{"COD", "MAT"}, {"CODLARGO", "MAT"}, {"NOMBRE", "Mates A"}},
                                                     {{"COD", "VAL"}, {"CODLARGO", "VAL"}, {"NOMBRE", "Valenci\xE0"}},
                                                 }));
}

// Trace: the 12-character code 1ESOABCDEFGH keeps its first 10 characters as CODVALEN. ABCDEFGHIJ
// is cut to ABCD for COD and to ABCDEFGH for CODLARGO. The second subject's ABCDX also becomes
// ABCD, so ASIGNOMT merges the two and keeps the first subject's CODLARGO and name.
TEST_F(AsigvaltTest, TextsAreCutToTheFieldsAndCodesCompareCut) {
  // A wider source shows the cuts: COD 4, CODLARGO 8, NOMBRE 40, CODVALEN 10.
  std::vector<FieldDef> wide = kAsignatFields;
  wide[0].size = 12;
  wide[1].size = 60;
  wide[4].size = 10;
  const std::string longName(45, 'n');
  makeAsignat({{"1ESOABCDEFGH", longName, "", "4", "ABCDEFGHIJ"}, {"1ESOX", "otra", "", "4", "ABCDX"}}, wide);
  run();
  const std::vector<Record> rows = readTable(fs, exchange("ASIGVALT"));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("COD"), "ABCD");
  EXPECT_EQ(rows[0].at("CODLARGO"), "ABCDEFGH");
  EXPECT_EQ(rows[0].at("NOMBRE"), longName.substr(0, 40));
  EXPECT_EQ(rows[0].at("CODVALEN"), "1ESOABCDEF");
  EXPECT_EQ(rows[0].at("NIVEL"), "ESO");
  // Both codes are ABCD once stored: one name, the first subject's.
  EXPECT_EQ(readTable(fs, exchange("ASIGNOMT")),
            (std::vector<Record>{{{"COD", "ABCD"}, {"CODLARGO", "ABCDEFGH"}, {"NOMBRE", longName.substr(0, 40)}}}));
}

// Only the exact text CASTELLANO picks the Castilian name. Lower case, a trailing space or an
// empty box all fall back to the Valencian name.
TEST_F(AsigvaltTest, LanguageBoxPicksTheNameField) {
  makeAsignat({{"1ESOMA", "Matem\xE0tiques", "Matem\xE1ticas", "4", "MAT"}});
  const struct {
    const char* language;
    const char* name;
  } cases[] = {
      {"CASTELLANO", "Matem\xE1ticas"},  {"VALENCI\xC1", "Matem\xE0tiques"},
      {"castellano", "Matem\xE0tiques"}, {"CASTELLANO ", "Matem\xE0tiques"},
      {"", "Matem\xE0tiques"},
  };
  // Each pass exports the same asignat again, and both tables are checked to hold that pass's
  // single name.
  for (const auto& c : cases) {
    run(c.language);
    EXPECT_EQ(column("ASIGVALT", "NOMBRE"), std::vector<std::string>{c.name}) << c.language;
    EXPECT_EQ(column("ASIGNOMT", "NOMBRE"), std::vector<std::string>{c.name}) << c.language;
  }
}

// The expected values fit CURSO being the first character of the code and NIVEL the next
// characters, at most three. So 2BA gives BA and 2, a lone 5 gives no level, and an empty code
// gives neither.
TEST_F(AsigvaltTest, SubjectCodeGivesLevelAndCourse) {
  makeAsignat({
      {"1ESOMA", "a", "", "4", "A"},
      {"2BA", "b", "", "4", "B"},
      {"3B", "c", "", "4", "C"},
      {"5", "d", "", "4", "D"},
      {"", "e", "", "4", "E"},
  });
  run();
  EXPECT_EQ(column("ASIGVALT", "NIVEL"), (std::vector<std::string>{"ESO", "BA", "B", "", ""}));
  EXPECT_EQ(column("ASIGVALT", "CURSO"), (std::vector<std::string>{"1", "2", "3", "5", ""}));
}

// Only the first two characters of HORSEMTE count: "123" gives 12. A blank, zero or negative text
// gives 1 hour, and a leading space is allowed. A blank row does not change the next row's hours.
TEST_F(AsigvaltTest, HoursPerRowFromTheFirstTwoCharacters) {
  makeAsignat({
      {"1A", "", "", "4", "A"},
      {"1B", "", "", "12", "B"},
      {"1C", "", "", "123", "C"},
      {"1D", "", "", "", "D"},
      {"1E", "", "", "7", "E"},  // after a blank one: its own hours
      {"1F", "", "", "0", "F"},
      {"1G", "", "", "-1", "G"},
      {"1H", "", "", " 3", "H"},
  });
  run();
  EXPECT_EQ(column("ASIGVALT", "NHORAS"), (std::vector<std::string>{"4", "12", "12", "1", "7", "1", "1", "3"}));
}

// The first two characters are read as a number with the given separator, and a result that is not
// positive becomes 1. So ".5" keeps 0.5, "0." gives 1, and "2,5" read with ',' gives 2.
TEST(SubjectHours, RuleForEitherDecimalSeparator) {
  const struct {
    const char* text;
    char separator;
    double hours;
  } cases[] = {
      {"4", '.', 4},    {"12", '.', 12},  {"123", '.', 12}, {"", '.', 1},   {"     ", '.', 1}, {"\t", '.', 1},
      {"0", '.', 1},    {"-1", '.', 1},   {"-5", ',', 1},   {" 7", '.', 7}, {"2,5", ',', 2},   {"2.5", '.', 2},
      {".5", '.', 0.5}, {",5", ',', 0.5}, {"99", ',', 99},  {"0.", '.', 1},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(subjectHours(c.text, c.separator), c.hours) << "'" << c.text << "' " << c.separator;
}

// The message quotes only the two characters looked at. For example, "4X9" reports '4X', and "2,5"
// read with '.' fails on '2,'.
TEST(SubjectHours, TextThatIsNoNumberInTheSeparatorFails) {
  EXPECT_ERROR_TEXT(subjectHours("AB", '.'), "'AB' no es un valor punto flotante v\xE1lido");
  EXPECT_ERROR_TEXT(subjectHours("4X9", '.'), "'4X' no es un valor punto flotante v\xE1lido");
  EXPECT_ERROR_TEXT(subjectHours("2,5", '.'), "'2,' no es un valor punto flotante v\xE1lido");
  EXPECT_ERROR_TEXT(subjectHours("2.5", ','), "'2.' no es un valor punto flotante v\xE1lido");
}

// The first locale in the list that has a decimal comma is used. If none is installed, the test
// puts back the C locale and skips.
TEST_F(AsigvaltTest, HoursFollowTheLocaleDecimalSeparator) {
  const char* comma = nullptr;
  for (const char* name : {"es_ES.UTF-8", "es_ES.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"})
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  if (!comma) {
    std::setlocale(LC_NUMERIC, "C");
    GTEST_SKIP() << "no locale with a decimal comma installed";
  }
  makeAsignat({{"1A", "", "", "2,5", "A"}, {"1B", "", "", "2.5", "B"}});
  Exportador e(fs, tables, ui, state);
  try {
    e.ExportarAsignaturas();
    // Reached only if "2.5" parsed, which a comma locale must refuse.
    ADD_FAILURE() << "2.5 is no number under " << comma;
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()), "'2.' no es un valor punto flotante v\xE1lido");
  }
  // The numeric locale is global, so it goes back to C before the table is read and before any
  // later test runs.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(column("ASIGVALT", "NHORAS"), std::vector<std::string>{"2"});
}

// A bad hours text stops the export after the rows before it are in ASIGVALT, while ASIGNOMT stays
// empty. This shows that the names are written only after every subject row.
TEST_F(AsigvaltTest, HoursThatAreNoNumberEndTheStepAfterTheRowsBefore) {
  makeAsignat(
      {{"1A", "", "", "4", "A"}, {"1B", "", "", "3", "B"}, {"1C", "", "", "AB", "C"}, {"1D", "", "", "2", "D"}});
  Exportador e(fs, tables, ui, state);
  EXPECT_ERROR_TEXT(e.ExportarAsignaturas(), "'AB' no es un valor punto flotante v\xE1lido");
  tables.wwTableAsignat.Close();
  EXPECT_EQ(column("ASIGVALT", "CODVALEN"), (std::vector<std::string>{"1A", "1B"}));
  EXPECT_TRUE(readTable(fs, exchange("ASIGNOMT")).empty());
}

// A missing field fails only once a row reads it. Without VLITEASIG a Castilian run succeeds, and
// without HORSEMTE an empty asignat exports nothing without error.
TEST_F(AsigvaltTest, MissingFieldsFailOnlyWhenRead) {
  std::vector<FieldDef> noValencian = kAsignatFields;
  noValencian.erase(noValencian.begin() + 1);
  makeAsignat({{"1ESOMA", "Mates", "4", "MAT"}}, noValencian);
  run("CASTELLANO");  // the Valencian names are not needed
  EXPECT_EQ(column("ASIGVALT", "NOMBRE"), std::vector<std::string>{"Mates"});

  EXPECT_ERROR_TEXT(run(), "wwTableAsignat: No se encuentra el campo 'Vliteasig'");
  // The failed run leaves asignat open, so the test closes it before building the table again.
  tables.wwTableAsignat.Close();

  std::vector<FieldDef> noHours = kAsignatFields;
  noHours.erase(noHours.begin() + 3);
  makeAsignat({}, noHours);
  run();  // no row, nothing read
  EXPECT_TRUE(readTable(fs, exchange("ASIGVALT")).empty());
  makeAsignat({{"1ESOMA", "Mates", "", "MAT"}}, noHours);
  EXPECT_ERROR_TEXT(run(), "wwTableAsignat: No se encuentra el campo 'Horsemte'");
}

// Even with no subjects, both tables are created, and ASIGVALT has its full seven-field schema.
TEST_F(AsigvaltTest, EmptyAsignatGivesEmptyTables) {
  makeAsignat({});
  run();
  EXPECT_TRUE(readTable(fs, exchange("ASIGVALT")).empty());
  EXPECT_TRUE(readTable(fs, exchange("ASIGNOMT")).empty());
  EXPECT_EQ(schemaOf(fs, exchange("ASIGVALT")).size(), 7u);
}

// Earlier tables with another schema, and ASIGNOMT's old index file, are replaced. The stale index
// is removed, because ASIGNOMT is now written without tags.
TEST_F(AsigvaltTest, ReplacesTheTablesOfAnEarlierExport) {
  test::makeTable(fs, exchange("ASIGVALT"), {{"OTRO", FieldKind::String, 2}}, {{"x"}, {"y"}}, {{"OTRO", "OTRO"}});
  test::makeTable(fs, exchange("ASIGNOMT"), {{"COD", FieldKind::String, 4}}, {{"OLD"}}, {{"COD", "COD"}});
  ASSERT_TRUE(fs.fileExists("C:\\HXTEMP\\ASIGNOMT.MDX"));
  makeAsignat({{"1ESOMA", "Mates", "", "4", "MAT"}});
  run();
  EXPECT_EQ(schemaOf(fs, exchange("ASIGVALT")).front(), "COD C 4");
  EXPECT_EQ(column("ASIGVALT", "COD", "CODVALEN"), std::vector<std::string>{"MAT"});
  EXPECT_EQ(column("ASIGNOMT", "COD"), std::vector<std::string>{"MAT"});
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\ASIGNOMT.MDX"));
}

}  // namespace
}  // namespace th::exporting
