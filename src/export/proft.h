// Teacher abbreviations for PROFT. The generator names teachers by their
// abbreviation (at most 4 characters) and the import maps it back to the
// teacher, so the abbreviations of one export must end distinct.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace th::exporting {

// The character after each occurrence of the one-character separator, in
// order (nothing for a separator at the end). A separator of any other length
// never matches, giving the empty text.
std::string InicialesPalabras(std::string_view text, std::string_view separator);

// The first character of the name and the initials of its later words, at
// most 3 characters: "GARCIA LOPEZ, JUAN" gives "GLJ".
std::string teacherAbbreviation(std::string_view name);

// Numbering of equal abbreviations, in record order. Every row in turn, with
// the value it has at that moment, renumbers the other rows that share that
// value at that moment: in record order they get the value followed by 2, 3,
// 4 ..., cut to 4 characters. A row renumbered by an earlier row's turn takes
// its new value into its own turn. The values are the stored forms (no
// trailing blanks) and so are the results.
//
// Every row changes at most 4 times (each real change makes its value longer,
// and a 4-character value renumbers to itself), so tracking the rows of each
// value keeps this near linear, where comparing every row with every other
// one would be quadratic.
std::vector<std::string> numberEqualAbbreviations(std::vector<std::string> values);

// Makes the values distinct where the numbering cannot: once a suffix is cut
// to 4 characters equal values can remain (more than ten rows sharing a
// 3-character abbreviation, more than 99 sharing a 2-character one). The
// first row with a value keeps it; every later row with the same value, in
// record order, takes the first candidate no row uses: its value cut to 3
// characters plus one character of "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ",
// then cut to 2 plus two such characters, to 1 plus three, and finally four
// such characters (a value shorter than the cut keeps all its characters).
// Rows whose value is already unique are never touched.
void separateRemainingDuplicates(std::vector<std::string>& values);

}  // namespace th::exporting
