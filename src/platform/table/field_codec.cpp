#include "platform/table/field_codec.h"

#include <fmt/format.h>

#include <cmath>
#include <cstring>

#include "platform/text/number_text.h"

namespace th::table::codec {
namespace {

// Julian day number of 1899-12-30, day 0 of the date-time scale.
constexpr std::int64_t kDateTimeEpochJdn = 2415019;
constexpr double kMsPerDay = 86400000.0;
// Julian day numbers of 0001-01-01 and 9999-12-31, the calendar every
// conversion here handles; values outside it come only from damaged fields.
constexpr std::int64_t kFirstJdn = 1721426;
constexpr std::int64_t kLastJdn = 5373484;

std::uint64_t be64(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) v = (v << 8) | p[i];
  return v;
}
double bitsToDouble(std::uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

}  // namespace

std::string_view trimmedText(const std::uint8_t* p, int size) {
  int n = size;
  while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
  return {reinterpret_cast<const char*>(p), std::size_t(n)};
}

bool allBlank(const std::uint8_t* p, int size) {
  for (int i = 0; i < size; ++i)
    if (p[i] != ' ' && p[i] != 0) return false;
  return true;
}

bool allZero(const std::uint8_t* p, int size) {
  for (int i = 0; i < size; ++i)
    if (p[i] != 0) return false;
  return true;
}

// Plain decimal text ("-12.375") read exactly: when the digits fit in 53 bits
// and there are at most 22 decimals, both the digits and the power of ten are
// exact doubles and one division rounds correctly. Walks read numbers on every
// row, so this path matters; anything else goes through the full parser.
bool plainDecimal(std::string_view t, double* out) {
  static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                      1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  std::uint64_t digits = 0;
  int count = 0, decimals = 0;
  bool point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      if (++count > 18) return false;
      digits = digits * 10 + std::uint64_t(c - '0');
      decimals += point;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  if (count == 0 || digits > (std::uint64_t(1) << 53) || decimals > 22) return false;
  const double value = double(digits) / kPow10[decimals];
  *out = negative ? -value : value;
  return true;
}

std::optional<double> numericText(std::string_view t, bool* bad, bool* comma) {
  *bad = false;
  if (comma) *comma = false;
  if (!t.empty() && t.front() == ' ')
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.empty()) return std::nullopt;
  double fast;
  if (plainDecimal(t, &fast)) return fast;
  if (t.find_first_not_of('*') == std::string_view::npos) return std::nullopt;  // overflow marks
  // Some writers keep a comma as decimal point in numeric fields.
  const bool decimalComma = t.find(',') != std::string_view::npos;
  auto v = text::parseFloat(t, decimalComma ? ',' : '.');
  if (!v) {
    *bad = true;
    return std::nullopt;
  }
  if (comma) *comma = decimalComma;
  return v;
}

std::int64_t julianDay(int y, int m, int d) {
  std::int64_t a = (14 - m) / 12;
  std::int64_t yy = y + 4800 - a;
  std::int64_t mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}

void civilFromJulianDay(std::int64_t jdn, int& year, int& month, int& day) {
  std::int64_t a = jdn + 32044;
  std::int64_t b = (4 * a + 3) / 146097;
  std::int64_t c = a - 146097 * b / 4;
  std::int64_t d = (4 * c + 3) / 1461;
  std::int64_t e = c - 1461 * d / 4;
  std::int64_t m = (5 * e + 2) / 153;
  day = int(e - (153 * m + 2) / 5 + 1);
  month = int(m + 3 - 12 * (m / 10));
  year = int(100 * b + d - 4800 + m / 10);
}

double dateTimeFromJulian(std::int64_t jdn, double msOfDay) {
  return double(jdn - kDateTimeEpochJdn) + msOfDay / kMsPerDay;
}

std::int64_t julianFromDateTime(double dateTime) { return std::int64_t(std::floor(dateTime)) + kDateTimeEpochJdn; }

std::optional<double> dateField(const std::uint8_t* p) {
  int v[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  int pos = 0;
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < widths[k]; ++i, ++pos) {
      if (p[pos] < '0' || p[pos] > '9') return std::nullopt;
      v[k] = v[k] * 10 + (p[pos] - '0');
    }
  }
  if (v[0] == 0 || v[1] < 1 || v[1] > 12 || v[2] < 1 || v[2] > 31) return std::nullopt;
  std::int64_t jdn = julianDay(v[0], v[1], v[2]);
  int y, m, d;
  civilFromJulianDay(jdn, y, m, d);
  if (y != v[0] || m != v[1] || d != v[2]) return std::nullopt;  // 31 February and the like
  return dateTimeFromJulian(jdn, 0);
}

bool inCalendar(double dateTime) {
  return dateTime >= double(kFirstJdn - kDateTimeEpochJdn) && dateTime < double(kLastJdn + 1 - kDateTimeEpochJdn);
}

std::string dateText(double dateTime) {
  if (!inCalendar(dateTime)) return {};
  int y, m, d;
  civilFromJulianDay(julianFromDateTime(dateTime), y, m, d);
  return fmt::format("{:04}{:02}{:02}", y, m, d);
}

std::int32_t vfpInteger(const std::uint8_t* p) {
  std::uint32_t v =
      std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
  return std::int32_t(v);
}

std::optional<std::int32_t> level7Integer(const std::uint8_t* p) {
  if (allZero(p, 4)) return std::nullopt;
  std::uint32_t v = (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  return std::int32_t(v ^ 0x80000000u);
}

double vfpDouble(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return bitsToDouble(v);
}

std::optional<double> level7Double(const std::uint8_t* p) {
  if (allZero(p, 8)) return std::nullopt;
  std::uint64_t v = be64(p);
  // Stored so that a byte comparison sorts by value: positives have the sign
  // bit set, negatives are wholly inverted.
  if (v & 0x8000000000000000ull)
    v &= ~0x8000000000000000ull;
  else
    v = ~v;
  return bitsToDouble(v);
}

double currency(const std::uint8_t* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
  return double(std::int64_t(v)) / 10000.0;
}

std::optional<double> foxDateTime(const std::uint8_t* p, bool* bad) {
  if (bad) *bad = false;
  if (allBlank(p, 8)) return std::nullopt;
  const std::int64_t jdn = vfpInteger(p);
  const std::int32_t ms = vfpInteger(p + 4);
  if (jdn < kFirstJdn || jdn > kLastJdn || ms < 0 || ms > kMsPerDay) {
    if (bad) *bad = true;
    return std::nullopt;
  }
  // Writers store e.g. 08:29:59.999 for 08:30:00: keep whole seconds.
  double seconds = std::round(ms / 1000.0);
  return dateTimeFromJulian(jdn, seconds * 1000.0);
}

std::optional<double> level7Timestamp(const std::uint8_t* p, bool* bad) {
  if (bad) *bad = false;
  if (allZero(p, 8)) return std::nullopt;
  const double ms = bitsToDouble(be64(p) & ~0x8000000000000000ull);
  // Day 1 of this scale is 0001-01-01, Julian day 1721426. The day is checked
  // as a double: a damaged value (NaN, 1e300) has no integer to become.
  const double days = std::floor(ms / kMsPerDay);
  if (!(days >= 1 && days <= double(kLastJdn - kFirstJdn + 1))) {
    if (bad) *bad = true;
    return std::nullopt;
  }
  const double msOfDay = ms - days * kMsPerDay;
  return dateTimeFromJulian(std::int64_t(days) + kFirstJdn - 1, std::round(msOfDay / 1000.0) * 1000.0);
}

std::string isoDate(double dateTime) {
  if (!inCalendar(dateTime)) return {};
  int y, m, d;
  civilFromJulianDay(julianFromDateTime(dateTime), y, m, d);
  return fmt::format("{:04}-{:02}-{:02}", y, m, d);
}

std::string isoDateTime(double dateTime) {
  if (!inCalendar(dateTime)) return {};
  double day = std::floor(dateTime);
  long long seconds = std::llround((dateTime - day) * 86400.0);
  if (seconds >= 86400) {
    seconds -= 86400;
    day += 1;
  }
  return fmt::format("{}T{:02}:{:02}:{:02}", isoDate(day), seconds / 3600, (seconds / 60) % 60, seconds % 60);
}

}  // namespace th::table::codec
