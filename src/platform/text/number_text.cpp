/*
 * Reads and prints numbers as the program's texts write them. parseInteger and parseFloat return
 * nothing on bad input, and strToInt and strToFloat turn that into th::Error using the messages'
 * texts. parseFloat rewrites the text into the form from_chars reads, accepting whatever decimal
 * separator the caller names; localeDecimalSeparator can supply it from the C locale. formatFloat
 * prints up to 15 significant digits with an exponent that has no '+' and no leading zeros.
 * roundHalfEven rounds ties to even by hand.
 */
#include "platform/text/number_text.h"

#include <fmt/format.h>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/error.h"
#include "platform/text/messages.h"

namespace th::text {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

char localeDecimalSeparator() {
  const std::lconv* conv = std::localeconv();
  // Only a one-character decimal point is used; a missing, empty or longer one falls back to '.'.
  if (conv && conv->decimal_point && conv->decimal_point[0] && !conv->decimal_point[1]) return conv->decimal_point[0];
  return '.';
}

std::optional<std::int64_t> parseInteger(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Eighteen digits keep value * 10 + digit within int64, since 18 nines is below about 9.22e18. A
  // lone sign is rejected here.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

std::int32_t strToInt(std::string_view text) {
  auto value = parseInteger(text);
  // The int64 result is checked against the int32 range; for example, "3000000000" throws.
  if (!value || *value < std::numeric_limits<std::int32_t>::min() || *value > std::numeric_limits<std::int32_t>::max())
    throw Error(fmt::format(fmt::runtime(msg::kNotAnInteger), text));
  return static_cast<std::int32_t>(*value);
}

std::optional<double> parseFloat(std::string_view text, char decimalSeparator) {
  text = trimBlanks(text);
  // Each input character writes at most one byte, so the 64-character cap keeps n within the
  // 72-byte buffer.
  if (text.empty() || text.size() > 64) return std::nullopt;
  // Rewrite into the C form that from_chars reads: '.' as decimal point, no '+'.
  char buffer[72];
  std::size_t n = 0;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    if (text[0] == '-') buffer[n++] = '-';
    ++i;
  }
  bool digits = false, point = false, exponent = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      buffer[n++] = c;
    } else if (c == decimalSeparator && !point && !exponent) {
      point = true;
      buffer[n++] = '.';
    } else if ((c == 'e' || c == 'E') && digits && !exponent) {
      exponent = true;
      buffer[n++] = 'e';
      if (i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) buffer[n++] = text[++i];
      if (i + 1 >= text.size()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  // Rejects a text with no digit, such as "-" or ".".
  if (!digits) return std::nullopt;
  double value = 0;
  auto [end, ec] = std::from_chars(buffer, buffer + n, value);
  // from_chars also fails on values out of double's range, such as "1e400", and the whole buffer
  // must be consumed.
  if (ec != std::errc() || end != buffer + n) return std::nullopt;
  return value;
}

double strToFloat(std::string_view text, char decimalSeparator) {
  auto value = parseFloat(text, decimalSeparator);
  if (!value) throw Error(fmt::format(fmt::runtime(msg::kNotAFloat), text));
  return *value;
}

std::string formatFloat(double value) {
  // Both zeros, +0 and -0, print as "0".
  if (value == 0) return "0";
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  // For example, 0.1 prints "0.1", 1e300 prints "1E+300" (rewritten below to "1E300"), and 1.5e-7
  // prints "1.5E-07" (rewritten to "1.5E-7").
  std::string s = fmt::format("{:.15G}", value);
  // %G keeps no trailing zeros in fixed form but may print 1E+300: use dBase's 1E300.
  auto e = s.find('E');
  if (e != std::string::npos) {
    std::string mant = s.substr(0, e), exp = s.substr(e + 1);
    if (!exp.empty() && exp[0] == '+') exp.erase(0, 1);
    bool neg = !exp.empty() && exp[0] == '-';
    if (neg) exp.erase(0, 1);
    while (exp.size() > 1 && exp[0] == '0') exp.erase(0, 1);
    s = mant + "E" + (neg ? "-" : "") + exp;
  }
  return s;
}

double roundHalfEven(double value) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even
  // unless someone changed it; do it by hand to be independent of that.
  double floor = std::floor(value);
  double diff = value - floor;
  if (diff > 0.5) return floor + 1;
  if (diff < 0.5) return floor;
  // Ties go to the even neighbour. For example, 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, fmod
  // -1) gives -2.
  return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

}  // namespace th::text
