// Code page 1252, the program's text encoding, and its conversions to and from
// UTF-8 (used only at the edges: host file names, the terminal, Qt).
//
// Case folding follows the code page's letters: ASCII a-z, the Latin-1 letters
// 0xE0-0xFE (except 0xF7, the division sign) with their capitals 0xC0-0xDE
// (except 0xD7, the multiplication sign), and the four pairs of the 0x80 block
// (0x9A/0x8A, 0x9C/0x8C, 0x9E/0x8E, 0xFF/0x9F). 0xDF and 0xB5 have no capital
// in the code page and stay as they are.
#pragma once

#include <string>
#include <string_view>

namespace th::text {

// Every byte converts. The five bytes the code page leaves unassigned (0x81,
// 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same number,
// as Windows converts them, so that any file name survives a round trip.
std::string cp1252ToUtf8(std::string_view cp1252);
// Characters the code page lacks, and malformed UTF-8 bytes, become '?'.
std::string utf8ToCp1252(std::string_view utf8);

char upper(char c);
std::string upper(std::string_view text);
char lower(char c);
std::string lower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);

}  // namespace th::text
