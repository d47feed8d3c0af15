// AND, OR, NOT and parentheses, checked on every combination of three
// comparisons against the same logic written in C++.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "filter_fixtures.h"
#include "platform/table/filter.h"

namespace th::table {
namespace {

using testing::Row;
using testing::studentRow;

// A row of three text columns, each holding "1" for true or "0" for false, so X='1' stands for the
// flag itself.
Row threeFlags(bool x, bool y, bool z) {
  return Row({{"X", false, x ? "1" : "0"}, {"Y", false, y ? "1" : "0"}, {"Z", false, z ? "1" : "0"}});
}

// expected gives the same logic in C++, called with the flags X, Y and Z.
struct LogicCase {
  const char* filter;
  std::function<bool(bool, bool, bool)> expected;
};

// Each filter is checked on all eight flag combinations, so a wrong grouping shows on at least one
// of them.
TEST(FilterLogic, PrecedenceIsNotThenAndThenOr) {
  const LogicCase cases[] = {
      {"X='1' OR Y='1' AND Z='1'", [](bool x, bool y, bool z) { return x || (y && z); }},
      {"X='1' AND Y='1' OR Z='1'", [](bool x, bool y, bool z) { return (x && y) || z; }},
      {"(X='1' OR Y='1') AND Z='1'", [](bool x, bool y, bool z) { return (x || y) && z; }},
      {"X='1' AND (Y='1' OR Z='1')", [](bool x, bool y, bool z) { return x && (y || z); }},
      {"NOT X='1' AND Y='1'", [](bool x, bool y, bool) { return !x && y; }},
      {"NOT (X='1' AND Y='1')", [](bool x, bool y, bool) { return !(x && y); }},
      {"NOT NOT X='1'", [](bool x, bool, bool) { return x; }},
      {"NOT NOT NOT X='1' OR Z='1'", [](bool x, bool, bool z) { return !x || z; }},
      {"X='1' AND NOT Y='1' OR Z='1'", [](bool x, bool y, bool z) { return (x && !y) || z; }},
      {"X='1' OR Y='1' OR Z='1'", [](bool x, bool y, bool z) { return x || y || z; }},
      {"X='1' AND Y='1' AND Z='1'", [](bool x, bool y, bool z) { return x && y && z; }},
      {"((X='1'))", [](bool x, bool, bool) { return x; }},
      {"NOT (X='1' OR Y='1') OR NOT Z='1'", [](bool x, bool y, bool z) { return !(x || y) || !z; }},
      {"(X='1' AND Y='1') OR (NOT X='1' AND Z='1')", [](bool x, bool y, bool z) { return (x && y) || (!x && z); }},
      {"NOT ((X='1' OR Y='1') AND (Y='0' OR Z='1'))", [](bool x, bool y, bool z) { return !((x || y) && (!y || z)); }},
      {"x='1' and not y='1' or (z='1' AND NoT x='1')", [](bool x, bool y, bool z) { return (x && !y) || (z && !x); }},
  };
  // bits runs from 0 to 7, covering every combination once.
  for (const LogicCase& c : cases)
    for (int bits = 0; bits < 8; ++bits) {
      // Bit 0 is X, bit 1 is Y and bit 2 is Z. For example, bits = 5 sets X and Z and leaves Y
      // false.
      const bool x = bits & 1, y = bits & 2, z = bits & 4;
      // matches parses the text again on each call, so the parse is checked eight times per case.
      EXPECT_EQ(threeFlags(x, y, z).matches(c.filter), c.expected(x, y, z))
          << c.filter << " with X=" << x << " Y=" << y << " Z=" << z;
    }
}

// NOT, OR and AND are keywords only as whole words: Nota and Orden are fields.
TEST(FilterLogic, KeywordsAreWholeWords) {
  // Nota is 7 and Orden is "1". Nota begins with NOT and Orden begins with OR.
  const Row row = studentRow("AB", "7");
  // If NOT were read off the front of Nota, or OR off the front of Orden, this would be a syntax
  // error rather than true.
  EXPECT_TRUE(row.matches("Nota = 7 AND Orden = '1'"));
  // NOT followed by a field that begins with the same letters still works as a keyword.
  EXPECT_TRUE(row.matches("NOT Nota = 6 AND NOT Orden = '2'"));
  EXPECT_FALSE(row.matches("Orden = '2' OR Nota = 6"));
}

// An empty or all-whitespace filter needs no field lookup.
TEST(FilterLogic, EmptyFilterMatchesEveryRowWithoutLookingAtFields) {
  int lookups = 0;
  for (const char* text : {"", "   ", " \t\r\n"}) {
    // Each lookup would be counted and would resolve to -1, which would fail as an unknown field,
    // so a call to the resolver cannot go unnoticed.
    const Filter filter = Filter::parse(text, [&](std::string_view) { return ++lookups, -1; });
    EXPECT_TRUE(filter.matches(studentRow("AB", "7"))) << '"' << text << '"';
    // Row({}) has no columns, so any field read would throw from vector::at; matching must not
    // read one.
    EXPECT_TRUE(filter.matches(Row({}))) << '"' << text << '"';
  }
  // None of the three texts called the resolver.
  EXPECT_EQ(lookups, 0);
}

// Names are resolved once, as written, when the filter is parsed.
TEST(FilterLogic, ResolvesEachFieldOnceWhenParsing) {
  // Collects every name the resolver is asked for, in order.
  std::string asked;
  const Row row = studentRow("AB", "7");
  const Filter filter = Filter::parse("coDIgo = 'AB' AND nota > 6", [&](std::string_view name) {
    asked += std::string(name) + ';';
    return row.find(name);
  });
  // Each name is asked once, as written and in order of appearance; case is left to the resolver.
  EXPECT_EQ(asked, "coDIgo;nota;");
  // Matching three times asks for nothing more.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(filter.matches(row));
  // With Nota 6, "nota > 6" is false, so the resolved column index is used on a new row.
  EXPECT_FALSE(filter.matches(studentRow("AB", "6")));
  // Evaluation never calls the resolver again.
  EXPECT_EQ(asked, "coDIgo;nota;");
}

// A moved-to filter must keep its parsed program.
TEST(FilterLogic, MovedFilterKeepsItsProgram) {
  Filter filter = studentRow("").parse("Codigo = 'AB'");
  Filter moved = std::move(filter);
  EXPECT_TRUE(moved.matches(studentRow("AB")));
  EXPECT_FALSE(moved.matches(studentRow("AC")));
  // Move-assigning back into the moved-from filter makes it usable again.
  filter = std::move(moved);
  EXPECT_FALSE(filter.matches(studentRow("AC")));
}

// A long chain, as a program might build for a list of students, neither
// overflows the stack when parsed nor when evaluated.
TEST(FilterLogic, LongChainsOfOrAndAnd) {
  // 20000 comparisons each, joined by OR in one filter and by AND in the other, with codes C0 to
  // C19999.
  std::string anyOf = "Codigo = 'C0'";
  std::string allOf = "Codigo <> 'C0'";
  for (int i = 1; i < 20000; ++i) {
    anyOf += " OR Codigo = 'C" + std::to_string(i) + "'";
    allOf += " AND Codigo <> 'C" + std::to_string(i) + "'";
  }
  const Row row = studentRow("");
  const Filter any = row.parse(anyOf);
  const Filter all = row.parse(allOf);
  // The first, a middle and the last code in each chain.
  for (const char* code : {"C0", "C7", "C19999"}) {
    EXPECT_TRUE(any.matches(studentRow(code))) << code;
    EXPECT_FALSE(all.matches(studentRow(code))) << code;
  }
  // C20000 is in neither list, so every OR term is false and every AND term is true.
  EXPECT_FALSE(any.matches(studentRow("C20000")));
  EXPECT_TRUE(all.matches(studentRow("C20000")));
}

}  // namespace
}  // namespace th::table
