// Pieces of the report page, shared by the files that write it. Everything
// here works on code page 1252 text; renderReport converts the page once.
#pragma once

#include <fmt/format.h>

#include <string>

#include "report/html_report.h"

namespace th::report::html {

// Formats a code page 1252 pattern.
template <typename... Args>
std::string f(const char* pattern, Args&&... args) {
  return fmt::format(fmt::runtime(pattern), std::forward<Args>(args)...);
}

// What the page calls things.
struct Naming {
  const SchoolNames& names;
  std::string subject(const std::string& code) const;  // its name, else the code
  std::string teacher(std::int32_t dni) const;         // "ABREV · NAME", "Sin DNI"
  std::string room(const std::string& code) const;     // "CODE · name"
  std::string owner(const Timetable& t) const;         // "Grupo 1ESOA", "Profesor: ...", "Aula A01 · ..."
  std::string place(int day, int period) const;        // "Lunes 3ª"
};

// The id of timetable n in the page ("t12"): codes never reach an id.
inline std::string anchor(std::size_t n) {
  std::string id(1, 't');
  id += std::to_string(n);
  return id;
}

void writeTimetable(std::string& out, const TimetableSet& set, const Timetable& t, std::size_t number,
                    const Naming& naming, const ReportHeader& header);
void writeClashes(std::string& out, const TimetableSet& set, const Naming& naming);
void writeSummary(std::string& out, const TimetableDiff& diff, const Naming& naming);
void writeChanges(std::string& out, const TimetableDiff& diff, const Naming& naming);

extern const char* const kStyle;
extern const char* const kScript;

}  // namespace th::report::html
