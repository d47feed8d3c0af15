/*
 * Cuts MIRSAL codes into level, course and group pieces by 1-based character picks, builds
 * abbreviations from those pieces, and trims text to the form it is compared in.
 */
#include "export/codes.h"

namespace th::exporting {
namespace {

std::string charAt(std::string_view s, std::size_t position) {
  return position >= 1 && position <= s.size() ? std::string(1, s[position - 1]) : std::string();
}

}  // namespace

// For "1ESOA": nivel "ESO", curso "1", grupo "A"; a one-character code gives curso and grupo that
// same character and no nivel.
GroupCode cutGroupCode(std::string_view code) {
  GroupCode g;
  if (code.size() >= 2) g.nivel = std::string(code.substr(1, 3));
  g.curso = charAt(code, 1);
  g.grupo = charAt(code, code.size());
  return g;
}

std::string groupAbbreviation(const GroupCode& g) {
  // For "1ESOA" this gives "EO1A".
  return charAt(g.nivel, 1) + charAt(g.nivel, 3) + charAt(g.curso, 1) + g.grupo;
}

std::string courseAbbreviation(std::string_view turno, const GroupCode& g) {
  return std::string(turno) + charAt(g.nivel, 1) + charAt(g.curso, 1);
}

std::string_view trimControl(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
  return text;
}

std::string_view storedForm(std::string_view text, std::size_t size) {
  // Cutting first, then dropping trailing blanks and NULs, gives "AB" for "AB  X" at size 4.
  text = text.substr(0, size);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.remove_suffix(1);
  return text;
}

}  // namespace th::exporting
