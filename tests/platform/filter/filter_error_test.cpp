// Filter texts that cannot be read, and the exact error each gives.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>

#include "filter_fixtures.h"
#include "platform/table/filter.h"
#include "support/error_text.h"

namespace th::table {
namespace {

using testing::studentRow;

// A filter text paired with the complete message it must fail with.
struct ErrorCase {
  const char* filter;
  const char* error;
};

// The position is stringized with #pos and joined to the fixed prefix and the reason by literal
// concatenation, so each expected message is one compile-time string. Positions are 1-based:
// "Codigo =" has 8 characters and reports 9, one past its end.
#define SYNTAX(pos, reason) "Expresi\xF3n de filtro no v\xE1lida en la posici\xF3n " #pos ": " reason

// A position points where reading stopped: the start of the bad token ("Nombre" at 10), the
// opening quote of an unclosed literal (9, not the end), or one past the end when the text runs
// out.
TEST(FilterError, SyntaxErrorsNameTheProblemAndItsPosition) {
  const ErrorCase cases[] = {
      {"Codigo =", SYNTAX(9, "se esperaba un valor")},
      {"Codigo = Nombre", SYNTAX(10, "se esperaba un valor")},
      {"Codigo == 'A'", SYNTAX(9, "se esperaba un valor")},
      {"Nota > - 3", SYNTAX(8, "se esperaba un valor")},
      {"Codigo= 'AB", SYNTAX(9, "falta la comilla de cierre")},
      {"Codigo= \"AB'", SYNTAX(9, "falta la comilla de cierre")},
      {"Codigo= 'O''NEIL", SYNTAX(9, "falta la comilla de cierre")},
      {"Codigo 'AB'", SYNTAX(8, "se esperaba un operador de comparaci\xF3n")},
      {"Codigo", SYNTAX(7, "se esperaba un operador de comparaci\xF3n")},
      {"Codigo ! 'AB'", SYNTAX(8, "se esperaba un operador de comparaci\xF3n")},
      {"Codigo => 'AB'", SYNTAX(9, "se esperaba un valor")},
      {"'AB' = 'AB'", SYNTAX(8, "se esperaba un nombre de campo")},
      {"5 = (Nota)", SYNTAX(5, "se esperaba un nombre de campo")},
      {"()", SYNTAX(2, "se esperaba una comparaci\xF3n")},
      {"Codigo = 'A' AND", SYNTAX(17, "se esperaba una comparaci\xF3n")},
      {"NOT", SYNTAX(4, "se esperaba una comparaci\xF3n")},
      {"AND Codigo = 'A'", SYNTAX(1, "se esperaba una comparaci\xF3n")},
      {"Codigo = 'A' OR OR Nota = 1", SYNTAX(17, "se esperaba una comparaci\xF3n")},
      {"(Codigo = 'A'", SYNTAX(14, "se esperaba ')'")},
      {"((Codigo = 'A') Nota = 1)", SYNTAX(17, "se esperaba ')'")},
      {"Codigo = 'A')", SYNTAX(13, "se esperaba AND, OR o el final del filtro")},
      {"Codigo = 'A' Nota = 1", SYNTAX(14, "se esperaba AND, OR o el final del filtro")},
      {"Codigo = 'A' & Nota = 1", SYNTAX(14, "se esperaba AND, OR o el final del filtro")},
      {"Nota = 3.", SYNTAX(9, "se esperaba AND, OR o el final del filtro")},
      {"Nombre = '\xD1' x", SYNTAX(14, "se esperaba AND, OR o el final del filtro")},
  };
  // Every case fails in parse, before any row is matched; the empty Codigo of the row plays no
  // part.
  for (const ErrorCase& c : cases) EXPECT_ERROR_TEXT(studentRow("").parse(c.filter), c.error);
}

// Depth 64 is the deepest nesting accepted; depth 65 is refused.
TEST(FilterError, NestingIsLimited) {
  const auto nested = [](int depth) {
    // The comparison is wrapped in depth opening and depth closing parentheses, so nested(2) is
    // "((Codigo = 'A'))".
    return std::string(std::size_t(depth), '(') + "Codigo = 'A'" + std::string(std::size_t(depth), ')');
  };
  EXPECT_TRUE(studentRow("A").matches(nested(64)));
  EXPECT_ERROR_TEXT(studentRow("").parse(nested(65)), SYNTAX(65, "demasiados par\xE9ntesis anidados"));
  // 100000 openings with nothing after them still report the 65th parenthesis, so parsing stops at
  // the limit rather than reading on to the missing comparison.
  EXPECT_ERROR_TEXT(studentRow("").parse(std::string(100000, '(')), SYNTAX(65, "demasiados par\xE9ntesis anidados"));
}

// The unknown name is quoted as written, with its case and its non-ASCII byte, even when it sits
// after OR inside NOT and parentheses.
TEST(FilterError, UnknownFieldIsNamedAsWritten) {
  const ErrorCase cases[] = {
      {"apellido = 'X'", "No se encuentra el campo 'apellido'"},
      {"'X' < Apellido", "No se encuentra el campo 'Apellido'"},
      {"Codigo = 'A' OR NOT (Codigos = 'B')", "No se encuentra el campo 'Codigos'"},
      {"\xC1rea = 'B'", "No se encuentra el campo '\xC1rea'"},
  };
  // studentRow's find returns -1 for each of these names, which makes parse fail.
  for (const ErrorCase& c : cases) EXPECT_ERROR_TEXT(studentRow("").parse(c.filter), c.error);
}

// Whether a field is numeric is known from the row, so a text literal that
// holds no number fails when it meets a numeric field, not before.
TEST(FilterError, TextThatIsNoNumberAgainstNumericField) {
  // field is the name as written in the filter; literal is the quoted text with its trailing
  // blanks dropped but its inner blank kept ("5 5  " gives "5 5").
  const struct {
    const char* filter;
    const char* field;
    const char* literal;
  } cases[] = {
      {"Nota = 'abc'", "Nota", "abc"},
      {"'5 5  ' < NOTA", "NOTA", "5 5"},
      {"nota >= '5,5'", "nota", "5,5"},
      {"Nota <> \"1e3\"", "Nota", "1e3"},
  };
  // parse succeeds here: whether the literal is a number is only checked when a numeric field is
  // met during matching.
  for (const auto& c : cases) {
    const Filter filter = studentRow("").parse(c.filter);
    // The row's Nota holds 5 and is numeric, so the comparison reaches the literal check and
    // fails.
    EXPECT_ERROR_TEXT(filter.matches(studentRow("", "5")),
                      fmt::format("Expresi\xF3n de filtro no v\xE1lida: el campo '{}' es num\xE9rico y '{}' no es "
                                  "un n\xFAmero",
                                  c.field, c.literal));
  }
  // The same literals compare as text with a text field.
  EXPECT_TRUE(studentRow("abc").matches("Codigo = 'abc'"));
  // AND stops at its first false comparison, so the bad one is not reached.
  EXPECT_FALSE(studentRow("X", "5").matches("Codigo = 'Y' AND Nota = 'abc'"));
}

}  // namespace
}  // namespace th::table
