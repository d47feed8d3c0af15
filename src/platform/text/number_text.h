// Number text rules of the runtime the school programs were written for:
// text-to-number conversions that raise the exact conversion messages, and
// the decimal separator of the user's regional settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace th::text {

// The decimal separator of the environment's numeric locale (LC_NUMERIC);
// '.' in the C locale. Read once, after the program has set its locale.
char localeDecimalSeparator();

// Integer text: optional leading blanks, an optional sign, decimal digits, and
// nothing else. Throws th::Error "'<text>' no es un valor entero válido" when
// the text is not one, or does not fit in 32 bits.
std::int32_t strToInt(std::string_view text);
// Float text in the given decimal separator: leading and trailing blanks, an
// optional sign, digits with at most one separator, an optional exponent.
// Throws th::Error "'<text>' no es un valor punto flotante válido".
double strToFloat(std::string_view text, char decimalSeparator);

// The same parses without throwing.
std::optional<std::int64_t> parseInteger(std::string_view text);
std::optional<double> parseFloat(std::string_view text, char decimalSeparator);

// Shortest general form of a double with at most 15 significant digits and no
// trailing zeros ("4", "2.5", "-0.001", "1E300"), '.' as decimal point.
std::string formatFloat(double value);

// Rounds to the nearest integer, a half to the even neighbour.
double roundHalfEven(double value);

}  // namespace th::text
