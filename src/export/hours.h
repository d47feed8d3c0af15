// The weekly hours of a subject as the generator gets them (ASIGVALT NHORAS),
// from MIRSAL's hours text.
#pragma once

#include <string_view>

namespace th::exporting {

// Only the first two characters of the text count ("123" gives 12). A blank
// text, zero or a negative number gives 1: every subject gets at least one
// class a week. Otherwise the two characters are read as a decimal number
// with the given separator, so "2,5" under a comma separator reads "2," and
// gives 2. A text that is no number throws th::Error "'<the two characters>'
// no es un valor punto flotante válido".
double subjectHours(std::string_view horsemte, char decimalSeparator);

}  // namespace th::exporting
