// Decoding and encoding of single field values in their stored form.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace th::table::codec {

// Text without the trailing blanks (and NULs) that pad it to the field's width.
std::string_view trimmedText(const std::uint8_t* p, int size);
bool allBlank(const std::uint8_t* p, int size);
bool allZero(const std::uint8_t* p, int size);

// An N or F field: its number, nullopt when blank or overflowed ("****").
// Throws nothing; *bad is set when the text is not a number, *comma (when
// given) when it was read with a comma as decimal point.
std::optional<double> numericText(std::string_view trimmed, bool* bad, bool* comma = nullptr);
// The common case of the above, without allocation or locale: an optional
// sign, digits and at most one '.', read exactly. False for anything else.
bool plainDecimal(std::string_view text, double* out);

// Calendar conversions. Date-time values count days since 1899-12-30, the
// time as the fraction of the day.
std::int64_t julianDay(int year, int month, int day);
void civilFromJulianDay(std::int64_t jdn, int& year, int& month, int& day);
double dateTimeFromJulian(std::int64_t jdn, double msOfDay);
std::int64_t julianFromDateTime(double dateTime);
// "YYYYMMDD" (D fields) -> date-time; nullopt when blank, zeros or invalid.
std::optional<double> dateField(const std::uint8_t* p);
// date-time -> "YYYYMMDD"; empty when the value is outside the years 1 to 9999.
std::string dateText(double dateTime);

// Binary kinds.
std::int32_t vfpInteger(const std::uint8_t* p);                    // I (Visual FoxPro): int32 LE
std::optional<std::int32_t> level7Integer(const std::uint8_t* p);  // I, + (level 7): BE, sign bit flipped
double vfpDouble(const std::uint8_t* p);                           // B (Visual FoxPro): IEEE LE
std::optional<double> level7Double(const std::uint8_t* p);         // O: BE, made sortable
double currency(const std::uint8_t* p);                            // Y: int64 LE / 10000
// T (FoxPro): Julian day + ms; @ (level 7): ms since 0001-01-01. Nullopt when
// empty (zeros or blanks) and when the stored value is no date-time of the
// years 1 to 9999; *bad, when given, tells the second case.
std::optional<double> foxDateTime(const std::uint8_t* p, bool* bad = nullptr);
std::optional<double> level7Timestamp(const std::uint8_t* p, bool* bad = nullptr);
// True for a date-time of the years 1 to 9999, the range every conversion
// here handles.
bool inCalendar(double dateTime);

// "YYYY-MM-DD" and "YYYY-MM-DDTHH:MM:SS" for a date-time; empty outside the
// years 1 to 9999.
std::string isoDate(double dateTime);
std::string isoDateTime(double dateTime);

}  // namespace th::table::codec
