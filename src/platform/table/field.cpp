/*
 * Reads one column of the row the Table currently holds and converts it to text, integer, float,
 * date-time or boolean; the setters write fixed-width bytes into the table's editable row. Every
 * read looks the row up through the table, and Visual FoxPro null bits are checked before any
 * stored byte. AsInteger and AsFloat first try a one-pass parse of the raw bytes through the row
 * slot, and fall back to text() and number() for anything that parse refuses. Readable oddities
 * such as NUL padding, decimal commas, bad logicals and bad dates are reported through
 * noteOddValue. Values that cannot be converted throw Error naming the field's place in the table.
 */
#include "platform/table/field.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/error.h"
#include "platform/table/field_codec.h"
#include "platform/table/table.h"
#include "platform/table/table_messages.h"
#include "platform/text/messages.h"
#include "platform/text/number_text.h"

namespace th::table {

namespace {

// A whole-number or decimal field read in one pass over its bytes: blanks, a
// sign, digits with at most one point, blanks. Gives the value text() and
// codec::plainDecimal would give, or false for everything else (empty, NULs
// at the end, more than 18 digits, other characters), which the general path
// reads.
bool plainNumber(const std::uint8_t* p, int size, std::uint64_t& digits, int& decimals, bool& negative) {
  // A NUL in the last byte is refused so that the general path, where textOther reports the
  // padding, reads the field.
  if (size <= 0 || p[size - 1] == 0) return false;
  const std::uint8_t* q = p;
  const std::uint8_t* const end = p + size;
  // Numbers are stored right-aligned: skip the blanks a word at a time.
  constexpr std::uint64_t kBlanks = 0x2020202020202020ull;
  // memcpy reads a word without alignment demands; the loop stops at the first 8 bytes that are
  // not all blanks.
  for (std::uint64_t word; end - q >= 8 && (std::memcpy(&word, q, 8), word == kBlanks);) q += 8;
  while (q < end && *q == ' ') ++q;
  negative = false;
  if (q < end && (*q == '-' || *q == '+')) negative = *q++ == '-';
  // More than 19 digits wrap the unsigned value, but are refused below.
  std::uint64_t value = 0;
  const std::uint8_t* const whole = q;
  while (q < end && std::uint8_t(*q - '0') < 10) value = value * 10 + std::uint64_t(*q++ - '0');
  std::ptrdiff_t count = q - whole;
  decimals = 0;
  if (q < end && *q == '.') {
    const std::uint8_t* const fraction = ++q;
    while (q < end && std::uint8_t(*q - '0') < 10) value = value * 10 + std::uint64_t(*q++ - '0');
    decimals = int(q - fraction);
    count += q - fraction;
  }
  // 18 digits stay below 10^18, which fits in uint64 without wrapping. A lone sign or "." has no
  // digits and is refused.
  if (count == 0 || count > 18) return false;
  while (q < end && (*q == ' ' || *q == 0)) ++q;
  digits = value;
  // Only trailing blanks or NULs may follow. Example: "  -12.50" gives digits 1250, decimals 2 and
  // negative true.
  return q == end;
}

}  // namespace

Field::Field(Table& table, int index, const FieldInfo& info, bool visualFoxPro)
    : table_(&table), row_(table.rowSlot()), edit_(table.editSlot()), index_(index), info_(info), vfp_(visualFoxPro) {}

// Throws when the table has no current row.
const std::uint8_t* Field::bytes() const {
  const std::uint8_t* row = table_->rowBytes();
  if (!row) throw Error(msg::kTableNotOpen);
  return row + info_.offset;
}
std::uint8_t* Field::writableBytes() { return table_->editableRow() + info().offset; }

// For these types the row bytes are not read as a value: AsString gives empty text, and AsInteger
// and AsFloat throw.
bool Field::isOpaque() const {
  switch (type()) {
    case 'M':
    case 'G':
    case 'P':
    case 'W':
    case 'Q':
    case '0': return true;
    case 'B': return !vfp_;  // dBase: binary memo
    default: return false;
  }
}

bool Field::isNumeric() const {
  switch (type()) {
    case 'N':
    case 'F':
    case 'I':
    case '+':
    case 'O':
    case 'Y': return true;
    case 'B': return vfp_;
    default: return false;
  }
}

bool Field::IsNull() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return true;
  const std::uint8_t* p = bytes();
  switch (f.type) {
    case 'C':
    case 'V': return false;  // an empty text is a value, the empty one
    case 'N':
    case 'F': {
      bool bad, comma;
      // A field is empty only when numericText finds no number and reports no damage; damaged text
      // counts as not empty, and number() throws on it.
      const bool empty = !codec::numericText(text(), &bad, &comma) && !bad;
      if (comma) noteDecimalComma();
      return empty;
    }
    case 'D':
    case 'T':
    case '@': return !storedDate();
    case 'L':
      // '?' and a blank are the empty logical; anything else is damage.
      if (!(std::strchr("TtYyFfNn? ", p[0]) && p[0]))
        table_->noteOddValue(index_, Table::OddValue::BadLogical,
                             std::string_view(reinterpret_cast<const char*>(p), std::size_t(f.size)));
      // Only the true/false letters count as a value. The p[0] test is needed because strchr also
      // matches a NUL byte against the string's terminator.
      return !(std::strchr("TtYyFfNn", p[0]) && p[0]);
    // A Visual FoxPro integer is always a value, and dBase integers are empty when level7Integer
    // finds none.
    case 'I': return !vfp_ && !codec::level7Integer(p);
    case '+': return !codec::level7Integer(p);
    case 'O': return !codec::level7Double(p);
    default: return isOpaque();
  }
}

void Field::noteDecimalComma() const { table_->noteOddValue(index_, Table::OddValue::DecimalComma, text()); }

std::string_view Field::textOther() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return {};
  const std::uint8_t* p = bytes();
  // The real length is held in the last byte, capped at size-1 so that it never covers that byte.
  // Example: size 10 with a last byte of 4 gives the first 4 bytes.
  if (f.type == 'V' && f.varLengthBit >= 0 && table_->nullFlag(f.varLengthBit))
    return {reinterpret_cast<const char*>(p), std::min<std::size_t>(p[f.size - 1], std::size_t(f.size - 1))};
  std::string_view t = codec::trimmedText(p, f.size);
  if (f.type == 'N' || f.type == 'F') {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    // Some writers pad numbers with NULs: read as blanks, but say so.
    if (p[f.size - 1] == 0)
      table_->noteOddValue(index_, Table::OddValue::NulInNumber,
                           std::string_view(reinterpret_cast<const char*>(p), std::size_t(f.size)));
  }
  return t;
}

// A D, T or @ field's date-time; nullopt when empty. A stored value that is
// no date (damaged, or out of the years 1 to 9999) reads as empty too, and
// the table says so in its warnings.
std::optional<double> Field::storedDate() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return std::nullopt;
  const std::uint8_t* p = bytes();
  bool bad = false;
  std::optional<double> value;
  switch (f.type) {
    case 'D':
      value = codec::dateField(p);
      // All blanks or "00000000" is the empty date and is not reported as damage.
      bad = !value && !codec::allBlank(p, 8) && std::memcmp(p, "00000000", 8) != 0;
      if (bad)
        table_->noteOddValue(index_, Table::OddValue::Date, std::string_view(reinterpret_cast<const char*>(p), 8));
      return value;
    case 'T': value = codec::foxDateTime(p, &bad); break;
    case '@': value = codec::level7Timestamp(p, &bad); break;
    default: return std::nullopt;
  }
  if (bad) table_->noteOddValue(index_, Table::OddValue::Timestamp, {});
  return value;
}

std::string_view Field::asStringViewOther(std::string& scratch) const {
  const FieldInfo& f = info();
  // C text and whole-number N/F text are returned as stored. Other types are formatted into
  // scratch, which must outlive the returned view.
  if (f.type == 'C' || ((f.type == 'N' || f.type == 'F') && f.decimals == 0)) return text();
  scratch = AsString();
  return scratch;
}

std::optional<double> Field::number() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return std::nullopt;
  const std::uint8_t* p = bytes();
  const bool vfp = vfp_;
  switch (f.type) {
    case 'N':
    case 'F': {
      bool bad, comma;
      auto v = codec::numericText(text(), &bad, &comma);
      if (comma) noteDecimalComma();
      if (bad) throw Error(fmt::format(fmt::runtime(msg::kNotAFloat), text()), table_->placeOf(name()));
      return v;
    }
    case 'I': {
      // A Visual FoxPro integer always converts, with no empty case.
      if (vfp) return double(codec::vfpInteger(p));
      auto v = codec::level7Integer(p);
      return v ? std::optional<double>(*v) : std::nullopt;
    }
    case '+': {
      auto v = codec::level7Integer(p);
      return v ? std::optional<double>(*v) : std::nullopt;
    }
    case 'B': return codec::vfpDouble(p);
    case 'O': return codec::level7Double(p);
    case 'Y': return codec::currency(p);
    default: return std::nullopt;
  }
}

[[noreturn]] void Field::cannot(const char* kind) const {
  throw Error(fmt::format(fmt::runtime(msg::kCannotConvertFmt), name(), kind), table_->placeOf(name()));
}

std::string Field::AsString() const {
  const FieldInfo& f = info();
  if (isOpaque() || (f.nullBit >= 0 && table_->nullFlag(f.nullBit))) return {};
  const std::uint8_t* p = bytes();
  switch (f.type) {
    case 'C':
    case 'V': return std::string(text());
    case 'N':
    case 'F':
      // A whole-number field gives its digits as stored; one with decimals the
      // shortest form of its value.
      if (f.decimals == 0) return std::string(text());
      [[fallthrough]];
    case 'I':
    case '+':
    case 'B':
    case 'O':
    case 'Y': {
      auto v = number();
      // An empty number gives empty text; otherwise formatFloat gives the value's shortest form.
      return v ? text::formatFloat(*v) : std::string();
    }
    case 'D': {
      auto d = storedDate();
      if (!d) return {};
      int y, m, dd;
      codec::civilFromJulianDay(codec::julianFromDateTime(*d), y, m, dd);
      // Dates are written as dd/mm/yyyy, for example 31/12/1999.
      return fmt::format("{:02}/{:02}/{:04}", dd, m, y);
    }
    case 'T':
    case '@': {
      auto v = storedDate();
      return v ? codec::isoDateTime(*v) : std::string();
    }
    case 'L':
      if (std::strchr("TtYy", p[0]) && p[0]) return "T";
      if (std::strchr("FfNn", p[0]) && p[0]) return "F";
      return {};
    default: return {};
  }
}

std::int32_t Field::AsInteger() const {
  const FieldInfo& f = info();
  // The fast path runs only while a row is loaded and the column has no null bit; otherwise the
  // general path below runs, where bytes() throws when there is no row.
  if ((f.type == 'N' || f.type == 'F') && f.decimals == 0 && f.nullBit < 0 && *row_) {
    // Walks read whole numbers on every row: straight from the bytes.
    std::uint64_t digits;
    int decimals;
    bool negative;
    const std::uint8_t* p = *row_ + f.offset;
    // Magnitudes up to 2147483647 are accepted so that negation always fits. -2147483648 goes on
    // to the general path.
    if (plainNumber(p, f.size, digits, decimals, negative) && decimals == 0 && digits <= 2147483647u)
      return negative ? -std::int32_t(digits) : std::int32_t(digits);
    // An empty field reads as 0.
    if (p[f.size - 1] != 0 && codec::allBlank(p, f.size)) return 0;
  }
  switch (f.type) {
    case 'C':
    case 'V': return text::strToInt(text());
    case 'L': return AsBoolean() ? 1 : 0;
    case 'D':
    case 'T':
    case '@': return std::int32_t(AsDateTime());
    default: break;
  }
  if (isOpaque()) cannot("entero");
  if ((f.type == 'N' || f.type == 'F') && f.decimals == 0) {
    // Whole-number fields need no floating point on the way.
    std::string_view t = text();
    if (t.empty()) return 0;
    // Text that parseInteger refuses falls through to number(), which rounds.
    if (auto whole = text::parseInteger(t)) {
      if (*whole < std::numeric_limits<std::int32_t>::min() || *whole > std::numeric_limits<std::int32_t>::max())
        throw Error(fmt::format(fmt::runtime(msg::kNotAnInteger), t), table_->placeOf(name()));
      return std::int32_t(*whole);
    }
  }
  auto v = number();
  if (!v) return 0;
  // Halves go to the even neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
  double r = text::roundHalfEven(*v);
  // The test is negated so that NaN also throws.
  if (!(r >= std::numeric_limits<std::int32_t>::min() && r <= std::numeric_limits<std::int32_t>::max()))
    throw Error(fmt::format(fmt::runtime(msg::kNotAnInteger), AsString()), table_->placeOf(name()));
  return std::int32_t(r);
}

double Field::AsFloat() const {
  const FieldInfo& f = info();
  if ((f.type == 'N' || f.type == 'F') && f.nullBit < 0 && *row_) {
    // Walks read numbers on every row: go straight from the bytes, as
    // codec::plainDecimal reads them.
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    std::uint64_t digits;
    int decimals;
    bool negative;
    // Digits up to 2^53 and powers up to 1e22 are exact doubles, so the one division is correctly
    // rounded. Example: "  12.50" gives 1250 / 1e2 = 12.5.
    if (plainNumber(*row_ + f.offset, f.size, digits, decimals, negative) && digits <= (std::uint64_t(1) << 53) &&
        decimals <= 22) {
      const double value = double(digits) / kPow10[decimals];
      return negative ? -value : value;
    }
    double value;
    // Numbers of more than 18 digits, or with NUL padding, are read by plainDecimal from the
    // trimmed text.
    if (codec::plainDecimal(text(), &value)) return value;
  }
  switch (f.type) {
    case 'C':
    // Text columns use the locale's decimal separator.
    case 'V': return text::strToFloat(text(), text::localeDecimalSeparator());
    case 'L': return AsBoolean() ? 1 : 0;
    case 'D':
    case 'T':
    case '@': return AsDateTime();
    default: break;
  }
  if (isOpaque()) cannot("n\xFAmero");
  return number().value_or(0.0);
}

double Field::AsDateTime() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return 0;
  switch (f.type) {
    case 'D':
    case 'T':
    case '@': return storedDate().value_or(0.0);
    case 'C':
    case 'V': {
      std::string_view t = text();
      if (t.empty()) return 0;
      int d = 0, m = 0, y = 0;
      char tail = 0;
      std::string s(t);
      // A character after the year makes sscanf return 4, so the date is refused. Example:
      // "31/12/1999" becomes "19991231", which is checked by dateField.
      if (std::sscanf(s.c_str(), "%d/%d/%d%c", &d, &m, &y, &tail) == 3 && y > 0) {
        auto v =
            codec::dateField(reinterpret_cast<const std::uint8_t*>(fmt::format("{:04}{:02}{:02}", y, m, d).c_str()));
        if (v) return *v;
      }
      throw Error(fmt::format(fmt::runtime(msg::kInvalidDateFmt), t), table_->placeOf(name()));
    }
    default: break;
  }
  if (isNumeric()) return number().value_or(0.0);
  cannot("fecha");
}

bool Field::AsBoolean() const {
  const FieldInfo& f = info();
  if (f.nullBit >= 0 && table_->nullFlag(f.nullBit)) return false;
  if (f.type == 'L') return std::strchr("TtYy", bytes()[0]) && bytes()[0];
  if (isNumeric()) return number().value_or(0.0) != 0;
  if (f.type == 'C' || f.type == 'V') {
    std::string_view t = text();
    return t == "T" || t == "t" || t == "Y" || t == "y" || t == "S" || t == "s" || t == "True" || t == "TRUE";
  }
  cannot("l\xF3gico");
}

void Field::Clear() {
  std::uint8_t* p = writableBytes();
  // Blanks read as the empty value for N, F, L and D fields.
  std::memset(p, ' ', std::size_t(size()));
}

namespace {

// `value` with exactly `decimals` decimals, correctly rounded. Most values
// written (whole numbers, hours such as 2.5) are exact at that scale: when the
// scaled value is a whole number below 2^50, the one rounding of the
// multiplication cannot have moved it off the nearest whole number, and its
// digits are written directly; anything else goes through the general
// formatter. Returns the length (more than `size` when it did not fit).
std::size_t fixedDigits(double value, int decimals, char* out, std::size_t size) {
  static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
  if (decimals >= 0 && decimals <= 10) {
    const double scaled = value * kPow10[decimals];
    // Example: 2.5 with 2 decimals scales to 250 and gives "2.50". 0.05 with 3 decimals scales to
    // 50, gives d = "50" and no integer digits, and so writes "0.", one leading fraction zero and
    // "50", for "0.050".
    if (std::fabs(scaled) < 1125899906842624.0 && scaled == std::trunc(scaled)) {
      const fmt::format_int whole(static_cast<long long>(std::fabs(scaled)));
      std::string_view d(whole.data(), whole.size());
      std::size_t n = 0;
      const bool negative = scaled < 0;
      const std::size_t intDigits = d.size() > std::size_t(decimals) ? d.size() - std::size_t(decimals) : 0;
      const std::size_t need =
          (negative ? 1 : 0) + (intDigits ? intDigits : 1) + (decimals ? 1 + std::size_t(decimals) : 0);
      // When the text does not fit, the needed length is returned without writing anything, and
      // the caller treats it as too wide.
      if (need > size) return need;
      if (negative) out[n++] = '-';
      if (intDigits == 0) out[n++] = '0';
      for (std::size_t i = 0; i < intDigits; ++i) out[n++] = d[i];
      if (decimals) {
        out[n++] = '.';
        for (std::size_t i = std::size_t(decimals); i > d.size(); --i) out[n++] = '0';  // leading zeros of the fraction
        for (std::size_t i = intDigits; i < d.size(); ++i) out[n++] = d[i];
      }
      return n;
    }
  }
  // format_to_n reports the full length even when the output is cut, so a value that is too long
  // still shows up as one.
  return fmt::format_to_n(out, size, "{:.{}f}", value, decimals).size;
}

}  // namespace

void Field::putNumber(double value) {
  const FieldInfo& f = info();
  if (f.type != 'N' && f.type != 'F') cannot("n\xFAmero");
  auto tooWide = [&] {
    throw Error(fmt::format(fmt::runtime(msg::kValueTooWideFmt), text::formatFloat(value), name()));
  };
  if (!std::isfinite(value)) tooWide();
  // Rows are written by the thousand: format into a local buffer.
  char digits[352];
  std::size_t n = fixedDigits(value, f.decimals, digits, sizeof digits);
  if (n > sizeof digits) tooWide();
  // Example: -0.001 with 2 decimals formats as "-0.00" and is stored as "0.00".
  if (digits[0] == '-' && std::string_view(digits, n).find_first_not_of("-0.") == std::string_view::npos) {
    std::memmove(digits, digits + 1, --n);  // no negative zero
  }
  if (int(n) > f.size) tooWide();
  std::uint8_t* p = writableBytes();
  // Numbers are right-aligned and blank-padded to the field width.
  std::memset(p, ' ', std::size_t(f.size) - n);
  std::memcpy(p + f.size - n, digits, n);
}

void Field::setAsStringOther(std::string_view value) {
  const FieldInfo& f = info();
  switch (f.type) {
    case 'C': {
      std::uint8_t* p = writableBytes();
      // Text longer than the field is cut, and shorter text is padded with blanks.
      std::size_t n = std::min<std::size_t>(value.size(), std::size_t(f.size));
      if (n) std::memcpy(p, value.data(), n);
      std::memset(p + n, ' ', std::size_t(f.size) - n);
      return;
    }
    case 'N':
    case 'F': {
      std::string_view t = value;
      while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      if (t.empty()) return Clear();
      if (f.decimals == 0) return SetAsInteger(text::strToInt(t));
      return SetAsFloat(text::strToFloat(t, text::localeDecimalSeparator()));
    }
    case 'L': {
      if (value.empty()) return Clear();
      char c = value[0];
      // Only T, Y and S in either case mean true; any other first letter writes false.
      return SetAsBoolean(c == 'T' || c == 't' || c == 'Y' || c == 'y' || c == 'S' || c == 's');
    }
    case 'D': {
      if (value.empty()) return Clear();
      int d = 0, m = 0, y = 0;
      char tail = 0;
      std::string s(value);
      if (std::sscanf(s.c_str(), "%d/%d/%d%c", &d, &m, &y, &tail) == 3) {
        std::string stored = fmt::format("{:04}{:02}{:02}", y, m, d);
        // The size check refuses years that do not format as four digits, and dateField refuses
        // impossible days and months.
        if (stored.size() == 8 && codec::dateField(reinterpret_cast<const std::uint8_t*>(stored.data()))) {
          std::memcpy(writableBytes(), stored.data(), 8);
          return;
        }
      }
      throw Error(fmt::format(fmt::runtime(msg::kInvalidDateFmt), value));
    }
    default: cannot("texto");
  }
}

void Field::SetAsInteger(std::int32_t value) {
  const FieldInfo& f = info();
  switch (f.type) {
    case 'C': return SetAsString(std::to_string(value));
    case 'L': return SetAsBoolean(value != 0);
    case 'N':
    case 'F': {
      // A whole number in a field without decimals: its digits as they are
      // (what putNumber writes for it), without the trip through double.
      const fmt::format_int digits(value);
      const std::size_t n = digits.size();
      // Fields with decimals, and numbers too wide for the field, go through putNumber, which
      // throws for the latter.
      if (f.decimals != 0 || n > std::size_t(f.size)) return putNumber(double(value));
      std::uint8_t* p = writableBytes();
      std::memset(p, ' ', std::size_t(f.size) - n);
      std::memcpy(p + f.size - n, digits.data(), n);
      return;
    }
    default: cannot("entero");
  }
}

void Field::SetAsFloat(double value) {
  const FieldInfo& f = info();
  if (f.type == 'C') return SetAsString(text::formatFloat(value));
  putNumber(value);
}

void Field::SetAsDateTime(double value) {
  if (type() != 'D') cannot("fecha");
  std::string stored = codec::dateText(value);
  // Text from dateText that is not 8 characters long is refused as an invalid date.
  if (stored.size() != 8) throw Error(fmt::format(fmt::runtime(msg::kInvalidDateFmt), text::formatFloat(value)));
  std::memcpy(writableBytes(), stored.data(), 8);
}

void Field::SetAsBoolean(bool value) {
  if (type() == 'C') return SetAsString(value ? "T" : "F");
  if (type() != 'L') cannot("l\xF3gico");
  // Only the first byte is written, and a logical field reads only that byte.
  writableBytes()[0] = value ? 'T' : 'F';
}

}  // namespace th::table
