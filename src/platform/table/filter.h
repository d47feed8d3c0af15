// Filter expressions of the table engine.
//
// The language, as the school tables need it:
//   expr       := term { OR term }
//   term       := factor { AND factor }
//   factor     := NOT factor | '(' expr ')' | comparison
//   comparison := FIELD op literal | literal op FIELD
//   op         := '=' | '<>' | '<' | '<=' | '>' | '>='
//   literal    := 'text' | "text" | number     (a quote inside is doubled: 'O''Neil')
// Keywords are matched without regard to case; field names likewise.
// Text comparisons are byte comparisons in which trailing blanks of both sides
// do not count ("A   " = "A"), as dBase compares padded character fields;
// leading blanks and case do count.
// A numeric field compares with a number (or a text holding one) by value; an
// empty numeric field, and a blank text literal, count as 0. A text field
// compares with a number literal as text, the number as written ("12").
// A number is an optional sign, digits and an optional decimal part: -12, 3.5.
// Parentheses nest up to 64 deep. An empty filter (or one of blanks only)
// matches every row.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace th::table {

// What the filter needs from a row: the value of a column, by index.
class FilterRow {
 public:
  virtual ~FilterRow() = default;
  // The stored text of a column without trailing blanks (code page 1252).
  virtual std::string_view text(int column) const = 0;
  // True when the column holds a number (N, F, I, B, Y, ...).
  virtual bool isNumeric(int column) const = 0;
  // The value of a numeric column (0 when empty).
  virtual double number(int column) const = 0;
};

class Filter {
 public:
  // Parses text. resolve maps a field name to its column index, or returns -1
  // when the table has no such field. Throws th::Error naming the problem (an
  // unknown field: "No se encuentra el campo 'X'"; a syntax error: the text and
  // the position).
  // resolve is given the name as written and is expected to ignore case.
  static Filter parse(std::string_view text, const std::function<int(std::string_view)>& resolve);

  Filter(Filter&&) noexcept;
  Filter& operator=(Filter&&) noexcept;
  ~Filter();

  // Evaluates the filter on one row without allocating. Whether a column is
  // numeric is known only from the row, so a text literal that is not a number,
  // compared with a numeric field, throws th::Error here, on the first row that
  // reaches that comparison.
  bool matches(const FilterRow& row) const;

 private:
  // The parsed filter as a flat program of comparisons and jumps (filter.cpp).
  struct Program;
  explicit Filter(std::unique_ptr<const Program> program);
  std::unique_ptr<const Program> program_;
};

}  // namespace th::table
