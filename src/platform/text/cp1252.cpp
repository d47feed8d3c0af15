/*
 * Converts between code page 1252 bytes and UTF-8, and changes case within the code page. Outward,
 * each byte maps to a code point (through the table for 0x80-0x9F, unchanged elsewhere) and
 * becomes one to three UTF-8 bytes. Inward, decodeUtf8 checks one sequence at a time and
 * fromCodePoint maps it back with a linear search of the same table. The case functions work byte
 * for byte, so strings keep their length.
 */
#include "platform/text/cp1252.h"

#include <array>
#include <cstdint>

namespace th::text {

namespace {

// Unicode code points of bytes 0x80-0x9F; the rest of the code page equals
// Latin-1. Unassigned bytes map to the C1 control of the same number.
constexpr std::array<char32_t, 32> kHighBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

// For example, 0x80 gives kHighBlock[0] (U+20AC), and 0xE9 stays U+00E9.
char32_t codePoint(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighBlock[byte - 0x80];
  return byte;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    // For example, U+00E9 gives 0xC3 0xA9.
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // The code page holds nothing beyond the Basic Multilingual Plane.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

char fromCodePoint(char32_t cp) {
  // Other code points from U+0080 to U+009F are left to the table search, so only the five kept
  // controls map back.
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (std::size_t i = 0; i < kHighBlock.size(); ++i) {
    if (kHighBlock[i] == cp) return static_cast<char>(0x80 + i);
  }
  // Also reached for decodeUtf8's 0xFFFFFFFF failure value.
  return '?';
}

// Decodes one UTF-8 sequence at text[pos]; advances pos. Returns nothing
// valid (0xFFFFFFFF) for a malformed or overlong sequence, consuming one byte.
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  constexpr char32_t kBad = 0xFFFFFFFF;
  // Precondition: pos < text.size().
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t cp = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    ++pos;
    return kBad;
  }
  // A sequence cut short by the end of the text fails, and consumes only its lead byte.
  if (pos + length > text.size()) {
    ++pos;
    return kBad;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    // Each byte after the lead must have the form 10xxxxxx.
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kBad;
    }
    cp = (cp << 6) | (next & 0x3F);
  }
  // Indexed by sequence length, this rejects overlong forms. For example, C0 80 decodes to 0,
  // which is below 0x80.
  constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  // Surrogate halves and values above U+10FFFF are not characters.
  if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    // Only one byte is consumed on failure, so the next byte is examined again as a lead. For
    // example, a trailing E2 82 yields two '?'.
    ++pos;
    return kBad;
  }
  pos += length;
  return cp;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  // Each byte becomes one to three UTF-8 bytes, so the reserve is only a lower bound.
  for (char c : cp1252) appendUtf8(out, codePoint(static_cast<unsigned char>(c)));
  return out;
}

std::string utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) out += fromCodePoint(decodeUtf8(utf8, pos));
  return out;
}

char upper(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
  // For example, 0xE9 gives 0xC9.
  if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
  switch (b) {
    case 0x9A: return static_cast<char>(0x8A);
    case 0x9C: return static_cast<char>(0x8C);
    case 0x9E: return static_cast<char>(0x8E);
    case 0xFF: return static_cast<char>(0x9F);
    default: return c;
  }
}

char lower(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'A' && b <= 'Z') return static_cast<char>(b + 0x20);
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<char>(b + 0x20);
  switch (b) {
    case 0x8A: return static_cast<char>(0x9A);
    case 0x8C: return static_cast<char>(0x9C);
    case 0x8E: return static_cast<char>(0x9E);
    case 0x9F: return static_cast<char>(0xFF);
    default: return c;
  }
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = lower(c);
  return out;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
  // Case mapping never changes a byte count, so texts of different lengths can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

}  // namespace th::text
