#include "platform/table/filter.h"

#include <fmt/format.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "platform/text/messages.h"

namespace th::table {

namespace detail {

enum class CompareOp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

// The filter runs for every row of a walk, so it is kept as a flat program
// that evaluates in one loop over a single boolean register: a comparison
// sets the register, NOT flips it, and AND / OR are jumps over the rest of
// their chain when the register already decides it (false for AND, true for
// OR). Neither a stack nor recursion is needed, however long the chain.
struct Step {
  enum class Kind : std::uint8_t { Compare, JumpIfFalse, JumpIfTrue, Not };
  Kind kind = Kind::Compare;
  CompareOp op = CompareOp::Eq;
  int column = -1;
  std::size_t target = 0;  // jumps: the step to go on with
  // Comparisons: the literal without trailing blanks (a number literal as
  // written), its value when it reads as a number, and the field's name as
  // written for the error a non-numeric literal raises on a numeric field.
  std::string text;
  std::optional<double> number;
  std::string field;
};

}  // namespace detail

struct Filter::Program {
  std::vector<detail::Step> steps;
};

namespace {

using detail::CompareOp;
using detail::Step;

// Deep enough for any filter a program writes; stops runaway recursion on
// malformed text such as thousands of '('.
constexpr int kMaxNesting = 64;

std::string_view trimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Field names are dBase names; bytes above 127 are let in for names with
// accented letters (code page 1252).
bool isNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool isNameChar(char c) { return isNameStart(c) || isDigit(c); }

// The length of the number at the start of s (sign, digits, optional decimal
// part with at least one digit), or 0 when s does not start with one.
std::size_t numberLength(std::string_view s) {
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  const std::size_t digitsStart = i;
  while (i < s.size() && isDigit(s[i])) ++i;
  if (i == digitsStart) return 0;
  if (i + 1 < s.size() && s[i] == '.' && isDigit(s[i + 1])) {
    i += 2;
    while (i < s.size() && isDigit(s[i])) ++i;
  }
  return i;
}

// The value of a text that holds exactly one number between blanks; a blank
// text is 0, as an empty numeric field is.
std::optional<double> readNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  s = trimTrailingBlanks(s);
  if (s.empty()) return 0.0;
  if (numberLength(s) != s.size()) return std::nullopt;
  const bool negative = s.front() == '-';
  if (s.front() == '-' || s.front() == '+') s.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return negative ? -value : value;
}

struct Token {
  enum class Kind { End, Name, Text, Number, Op, And, Or, Not, Open, Close, Invalid };
  Kind kind = Kind::End;
  std::size_t pos = 0;  // offset of the first byte in the filter text
  std::string_view raw;
  std::string text;  // a quoted literal without its quotes, doubled quotes undone
  CompareOp op = CompareOp::Eq;
};

bool equalsKeyword(std::string_view word, std::string_view keyword) {
  if (word.size() != keyword.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != keyword[i]) return false;
  }
  return true;
}

[[noreturn]] void syntaxError(std::size_t offset, const char* reason) {
  throw Error(fmt::format(fmt::runtime(msg::kFilterSyntaxFmt), offset + 1, reason));
}

// Splits the filter text into tokens, one at a time.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  Token next() {
    while (pos_ < text_.size() && isBlank(text_[pos_])) ++pos_;
    Token t;
    t.pos = pos_;
    if (pos_ == text_.size()) return t;
    const char c = text_[pos_];
    if (c == '\'' || c == '"') return quoted(t);
    if (const std::size_t n = numberLength(text_.substr(pos_))) return take(t, Token::Kind::Number, n);
    if (isNameStart(c)) return word(t);
    if (c == '(') return take(t, Token::Kind::Open, 1);
    if (c == ')') return take(t, Token::Kind::Close, 1);
    return comparison(t);
  }

 private:
  static bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  Token take(Token& t, Token::Kind kind, std::size_t length) {
    t.kind = kind;
    t.raw = text_.substr(pos_, length);
    pos_ += length;
    return std::move(t);
  }

  Token quoted(Token& t) {
    const char quote = text_[pos_];
    std::size_t i = pos_ + 1;
    for (;;) {
      if (i >= text_.size()) syntaxError(t.pos, msg::kFilterUnterminatedQuote);
      if (text_[i] == quote) {
        if (i + 1 < text_.size() && text_[i + 1] == quote) {
          t.text += quote;
          i += 2;
          continue;
        }
        break;
      }
      t.text += text_[i++];
    }
    return take(t, Token::Kind::Text, i + 1 - pos_);
  }

  Token word(Token& t) {
    std::size_t end = pos_;
    while (end < text_.size() && isNameChar(text_[end])) ++end;
    const std::string_view w = text_.substr(pos_, end - pos_);
    Token::Kind kind = Token::Kind::Name;
    if (equalsKeyword(w, "AND"))
      kind = Token::Kind::And;
    else if (equalsKeyword(w, "OR"))
      kind = Token::Kind::Or;
    else if (equalsKeyword(w, "NOT"))
      kind = Token::Kind::Not;
    return take(t, kind, w.size());
  }

  Token comparison(Token& t) {
    const char c = text_[pos_];
    const char d = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    t.kind = Token::Kind::Op;
    if (c == '=') return opToken(t, CompareOp::Eq, 1);
    if (c == '<' && d == '>') return opToken(t, CompareOp::Ne, 2);
    if (c == '<' && d == '=') return opToken(t, CompareOp::Le, 2);
    if (c == '<') return opToken(t, CompareOp::Lt, 1);
    if (c == '>' && d == '=') return opToken(t, CompareOp::Ge, 2);
    if (c == '>') return opToken(t, CompareOp::Gt, 1);
    return take(t, Token::Kind::Invalid, 1);
  }

  Token opToken(Token& t, CompareOp op, std::size_t length) {
    t.op = op;
    return take(t, Token::Kind::Op, length);
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

// "5 < Nota" is read as "Nota > 5".
CompareOp mirrored(CompareOp op) {
  switch (op) {
    case CompareOp::Lt: return CompareOp::Gt;
    case CompareOp::Le: return CompareOp::Ge;
    case CompareOp::Gt: return CompareOp::Lt;
    case CompareOp::Ge: return CompareOp::Le;
    default: return op;
  }
}

// Recursive descent over the grammar in filter.h, writing the program as it
// goes. Field names are resolved here, once, not per row.
class Parser {
 public:
  Parser(std::string_view text, const std::function<int(std::string_view)>& resolve) : lexer_(text), resolve_(resolve) {
    advance();
  }

  std::vector<Step> parseAll() {
    if (current_.kind != Token::Kind::End) {
      expression(0);
      if (current_.kind != Token::Kind::End) syntaxError(current_.pos, msg::kFilterExpectedEnd);
    }
    return std::move(steps_);
  }

 private:
  void advance() { current_ = lexer_.next(); }

  // A chain of operands joined by one keyword: each but the last is followed
  // by a jump to the end of the chain, taken when the register decides it.
  template <typename Operand>
  void chain(Token::Kind keyword, Step::Kind jump, Operand operand) {
    operand();
    std::vector<std::size_t> jumps;
    while (current_.kind == keyword) {
      advance();
      jumps.push_back(steps_.size());
      Step s;
      s.kind = jump;
      steps_.push_back(std::move(s));
      operand();
    }
    for (std::size_t j : jumps) steps_[j].target = steps_.size();
  }

  void expression(int depth) {
    chain(Token::Kind::Or, Step::Kind::JumpIfTrue, [&] { term(depth); });
  }

  void term(int depth) {
    chain(Token::Kind::And, Step::Kind::JumpIfFalse, [&] { factor(depth); });
  }

  void factor(int depth) {
    bool negate = false;
    while (current_.kind == Token::Kind::Not) {
      negate = !negate;
      advance();
    }
    if (current_.kind == Token::Kind::Open) {
      if (depth >= kMaxNesting) syntaxError(current_.pos, msg::kFilterTooDeep);
      advance();
      expression(depth + 1);
      if (current_.kind != Token::Kind::Close) syntaxError(current_.pos, msg::kFilterExpectedCloseParen);
      advance();
    } else {
      comparison();
    }
    if (negate) {
      Step s;
      s.kind = Step::Kind::Not;
      steps_.push_back(std::move(s));
    }
  }

  static bool isLiteral(const Token& t) { return t.kind == Token::Kind::Text || t.kind == Token::Kind::Number; }

  void comparison() {
    Step s;
    if (current_.kind == Token::Kind::Name) {
      field(s);
      s.op = compareOp();
      if (!isLiteral(current_)) syntaxError(current_.pos, msg::kFilterExpectedValue);
      literal(s);
    } else if (isLiteral(current_)) {
      literal(s);
      s.op = mirrored(compareOp());
      if (current_.kind != Token::Kind::Name) syntaxError(current_.pos, msg::kFilterExpectedField);
      field(s);
    } else {
      syntaxError(current_.pos, msg::kFilterExpectedComparison);
    }
    steps_.push_back(std::move(s));
  }

  void field(Step& s) {
    s.column = resolve_(current_.raw);
    if (s.column < 0) throw Error(fmt::format(fmt::runtime(msg::kFieldNotFoundFmt), current_.raw));
    s.field = std::string(current_.raw);
    advance();
  }

  CompareOp compareOp() {
    if (current_.kind != Token::Kind::Op) syntaxError(current_.pos, msg::kFilterExpectedOperator);
    const CompareOp op = current_.op;
    advance();
    return op;
  }

  // Trailing blanks go now, so that rows compare without trimming the literal.
  void literal(Step& s) {
    if (current_.kind == Token::Kind::Number) {
      s.text = std::string(current_.raw);
      s.number = readNumber(current_.raw);
      if (!s.number) syntaxError(current_.pos, msg::kFilterExpectedValue);
    } else {
      s.text = std::string(trimTrailingBlanks(current_.text));
      s.number = readNumber(s.text);
    }
    advance();
  }

  Lexer lexer_;
  const std::function<int(std::string_view)>& resolve_;
  Token current_;
  std::vector<Step> steps_;
};

bool holds(CompareOp op, int order) {
  switch (op) {
    case CompareOp::Eq: return order == 0;
    case CompareOp::Ne: return order != 0;
    case CompareOp::Lt: return order < 0;
    case CompareOp::Le: return order <= 0;
    case CompareOp::Gt: return order > 0;
    case CompareOp::Ge: return order >= 0;
  }
  return false;
}

bool compare(const Step& s, const FilterRow& row) {
  if (row.isNumeric(s.column)) {
    if (!s.number) throw Error(fmt::format(fmt::runtime(msg::kFilterNotANumberFmt), s.field, s.text));
    const double value = row.number(s.column);
    return holds(s.op, value < *s.number ? -1 : (*s.number < value ? 1 : 0));
  }
  // The row gives its text without trailing blanks and the literal lost its
  // own when parsed. string_view compares bytes as unsigned char, which is
  // the code page 1252 order.
  return holds(s.op, row.text(s.column).compare(s.text));
}

}  // namespace

Filter Filter::parse(std::string_view text, const std::function<int(std::string_view)>& resolve) {
  auto program = std::make_unique<Program>();
  program->steps = Parser(text, resolve).parseAll();
  return Filter(std::move(program));
}

Filter::Filter(std::unique_ptr<const Program> program) : program_(std::move(program)) {}
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;
Filter::~Filter() = default;

bool Filter::matches(const FilterRow& row) const {
  // A moved-from filter has no program and, like an empty one, lets all pass.
  if (!program_) return true;
  const std::vector<Step>& steps = program_->steps;
  bool result = true;
  std::size_t at = 0;
  while (at < steps.size()) {
    const Step& s = steps[at];
    switch (s.kind) {
      case Step::Kind::Compare:
        result = compare(s, row);
        ++at;
        break;
      case Step::Kind::Not:
        result = !result;
        ++at;
        break;
      case Step::Kind::JumpIfFalse: at = result ? at + 1 : s.target; break;
      case Step::Kind::JumpIfTrue: at = result ? s.target : at + 1; break;
    }
  }
  return result;
}

}  // namespace th::table
