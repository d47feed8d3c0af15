// MIRSAL's codes cut into the generator's pieces, and the abbreviations built
// from them. Positions count from 1; a position beyond the end of a text
// contributes nothing.
#pragma once

#include <string>
#include <string_view>

namespace th::exporting {

// A group code (course digit, level code in characters 2 to 4, group letter
// last) or a subject code cut the same way.
struct GroupCode {
  std::string nivel;  // characters 2 to 4 (empty below 2 characters)
  std::string curso;  // character 1
  std::string grupo;  // the last character
};
GroupCode cutGroupCode(std::string_view code);

// NIVEL char 1, NIVEL char 3, CURSO char 1, GRUPO.
std::string groupAbbreviation(const GroupCode& g);
// The whole shift, NIVEL char 1, CURSO char 1.
std::string courseAbbreviation(std::string_view turno, const GroupCode& g);

// Removes leading and trailing characters of code 32 or below.
std::string_view trimControl(std::string_view text);

// What a character field of `size` gives back after storing `text`: cut to
// the size, without trailing blanks. Comparisons with stored values go
// through this.
std::string_view storedForm(std::string_view text, std::size_t size);

}  // namespace th::exporting
