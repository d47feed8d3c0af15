// Single comparisons: text as dBase compares padded fields, numbers by value.
#include <gtest/gtest.h>

#include <string>

#include "filter_fixtures.h"
#include "platform/table/filter.h"

namespace th::table {
namespace {

using testing::Row;
using testing::studentRow;

struct Case {
  const char* filter;
  const char* stored;
  bool match;
};

// The school engine's own filter: the code padded to 10 in single quotes. The
// stored field may be wider (padding beyond 10) or narrower than the literal.
TEST(FilterCompare, StudentCodeFilterMatchesOnlyThatStudent) {
  const Case cases[] = {
      {"Codigo= 'AB        '", "AB", true},
      {"Codigo= 'AB        '", "AB                  ", true},  // C 20, padded
      {"Codigo= 'AB        '", "AB   ", true},                 // C 5
      {"Codigo= 'AB        '", "ABC", false},
      {"Codigo= 'AB        '", "A", false},
      {"Codigo= 'AB        '", " AB", false},  // leading blanks count
      {"Codigo= 'AB        '", "ab", false},   // case counts
      {"Codigo= ' AB       '", " AB", true},
      {"Codigo= 'A B       '", "A B", true},
      {"Codigo= 'A B       '", "AB", false},
      {"Codigo= 'O''NEIL    '", "O'NEIL", true},
      {"Codigo= 'O''NEIL    '", "O''NEIL", false},
      {"Codigo= '          '", "", true},
      {"Codigo= '          '", "X", false},
      {"Codigo= '1234567890'", "1234567890", true},
      {"Codigo= '1234567890'", "12345678901", false},  // a wider field's longer code
  };
  for (const Case& c : cases)
    EXPECT_EQ(studentRow(c.stored).matches(c.filter), c.match) << c.filter << " on \"" << c.stored << '"';
}

TEST(FilterCompare, TextOperatorsFollowByteOrderOfTrimmedTexts) {
  const Case cases[] = {
      {"Codigo <> 'M  '", "M", false}, {"Codigo <> 'M'", "N", true},
      {"Codigo < 'M'", "L", true},     {"Codigo < 'M'", "M", false},
      {"Codigo < 'M'", "MA", false},   {"Codigo < 'MA'", "M", true},  // a prefix sorts first
      {"Codigo <= 'M '", "M  ", true}, {"Codigo <= 'M'", "N", false},
      {"Codigo > 'M'", "MA", true},    {"Codigo > 'M'", "M", false},
      {"Codigo >= 'M'", "M", true},    {"Codigo >= 'M'", "L", false},
      {"Codigo < 'a'", "Z", true},                                    // upper case before lower case
      {"Codigo > 'z'", "\xE9", true},                                 // bytes above 127 after ASCII
      {"Codigo < ' '", "", false},                                    // blanks count as nothing
      {"Codigo >= ' '", "", true},     {"Codigo < 'A'", " Z", true},  // a leading blank sorts first
  };
  for (const Case& c : cases)
    EXPECT_EQ(studentRow(c.stored).matches(c.filter), c.match) << c.filter << " on \"" << c.stored << '"';
}

TEST(FilterCompare, QuotesOfBothKindsHoldTheOtherAndTheirOwnDoubled) {
  const Case cases[] = {
      {"Nombre = \"O'Neil\"", "O'Neil", true},
      {"Nombre = \"Dice \"\"Hola\"\"\"", "Dice \"Hola\"", true},
      {"Nombre = 'Dice \"Hola\"'", "Dice \"Hola\"", true},
      {"Nombre = ''''", "'", true},
      {"Nombre = \"\"", "", true},
      {"Nombre = 'Mu\xF1oz AND OR ( )'", "Mu\xF1oz AND OR ( )", true},
  };
  for (const Case& c : cases) EXPECT_EQ(studentRow("", "", c.stored).matches(c.filter), c.match) << c.filter;
}

// Stored values 4.5, 5, 5.5 against each operator and value 5.
TEST(FilterCompare, NumericFieldsCompareByValue) {
  struct NumericCase {
    const char* filter;
    bool below, equal, above;
  };
  const NumericCase cases[] = {
      {"Nota = 5", false, true, false},   {"Nota <> 5", true, false, true},
      {"Nota < 5", true, false, false},   {"Nota <= 5", true, true, false},
      {"Nota > 5", false, false, true},   {"Nota >= 5", false, true, true},
      {"Nota = 5.0", false, true, false}, {"Nota = +5", false, true, false},
      {"Nota = '5'", false, true, false}, {"Nota = '  5.00  '", false, true, false},
      {"Nota > 4.75", false, true, true}, {"Nota < '5.25'", true, true, false},
  };
  for (const NumericCase& c : cases) {
    EXPECT_EQ(studentRow("", "4.5").matches(c.filter), c.below) << c.filter;
    EXPECT_EQ(studentRow("", "    5").matches(c.filter), c.equal) << c.filter;
    EXPECT_EQ(studentRow("", "5.5").matches(c.filter), c.above) << c.filter;
  }
}

TEST(FilterCompare, NegativeNumbersAndEmptyNumericFields) {
  EXPECT_TRUE(studentRow("", "-12").matches("Nota = -12"));
  EXPECT_TRUE(studentRow("", "-12").matches("Nota < -11.5"));
  EXPECT_FALSE(studentRow("", "-12").matches("Nota > -12"));
  EXPECT_TRUE(studentRow("", "3.5").matches("Nota>-1"));
  // An empty numeric field counts as 0, and so does a blank text literal.
  EXPECT_TRUE(studentRow("", "").matches("Nota = 0"));
  EXPECT_TRUE(studentRow("", "   ").matches("Nota = ''"));
  EXPECT_TRUE(studentRow("", "0").matches("Nota = '   '"));
  EXPECT_FALSE(studentRow("", "1").matches("Nota = ''"));
}

// A number literal against a text field is the number as written.
TEST(FilterCompare, NumberLiteralAgainstTextFieldComparesAsWritten) {
  EXPECT_TRUE(studentRow("12").matches("Codigo = 12"));
  EXPECT_FALSE(studentRow("12.0").matches("Codigo = 12"));
  EXPECT_FALSE(studentRow("012").matches("Codigo = 12"));
  EXPECT_TRUE(studentRow("-3.5").matches("Codigo = -3.5"));
  EXPECT_TRUE(studentRow("9").matches("Codigo > 12"));  // text order: "9" after "12"
}

// "lit op Field" means the same as "Field mirrored-op lit" on every row.
TEST(FilterCompare, LiteralOnTheLeftMirrorsTheOperator) {
  const char* const pairs[][2] = {
      {"'M' = Codigo", "Codigo = 'M'"},   {"'M' <> Codigo", "Codigo <> 'M'"}, {"'M' < Codigo", "Codigo > 'M'"},
      {"'M' <= Codigo", "Codigo >= 'M'"}, {"'M' > Codigo", "Codigo < 'M'"},   {"'M' >= Codigo", "Codigo <= 'M'"},
      {"5 < Nota", "Nota > 5"},           {"'5' >= Nota", "Nota <= 5"},
  };
  const Row rows[] = {studentRow("L", "4"), studentRow("M", "5"), studentRow("N", "6"), studentRow("MA", "5.5")};
  for (const auto& pair : pairs)
    for (const Row& row : rows) EXPECT_EQ(row.matches(pair[0]), row.matches(pair[1])) << pair[0];
  EXPECT_TRUE(studentRow("L").matches("'M' > Codigo"));
  EXPECT_FALSE(studentRow("N").matches("'M' > Codigo"));
}

TEST(FilterCompare, FieldNamesIgnoreCaseAndBlanksMayBeLeftOut) {
  const Row row = studentRow("AB", "7");
  EXPECT_TRUE(row.matches("codigo='AB'"));
  EXPECT_TRUE(row.matches("CODIGO<>'AC'"));
  EXPECT_TRUE(row.matches("\tNOTA\r\n>=\n7 "));
  EXPECT_TRUE(row.matches("Nota>6AND Codigo='AB'"));
}

}  // namespace
}  // namespace th::table
