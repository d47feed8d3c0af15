// A generator's solution made from what an export wrote, for the tests that
// run an import after a real export (the window, the shell).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "support/school_fixture.h"

namespace th::test {

// SOLUC.DBF as the generator writes it.
inline const std::vector<table::FieldDef> kSolutionFields = {
    {"DIA", table::FieldKind::Numeric, 1},  {"HORA", table::FieldKind::Numeric, 2},
    {"AULA", table::FieldKind::String, 4},  {"PROF", table::FieldKind::String, 4},
    {"NIVEL", table::FieldKind::String, 5}, {"CURSO", table::FieldKind::String, 3},
    {"ASIG", table::FieldKind::String, 4},  {"GRUPO", table::FieldKind::String, 2}};

// Rows from C:\HXTEMP's PROFT and ASIGVALT: every teacher with an
// abbreviation (once) teaches in period `first` and in one of periods 4 to
// 6, each row a subject ASIGVALT holds. Empty when either table gives none.
inline std::vector<Row> solutionFromExport(files::FileSystem& fs, int first) {
  const auto proft = readTable(fs, "C:\\HXTEMP\\PROFT.DBF");
  std::vector<Record> subjects;
  for (const auto& r : readTable(fs, "C:\\HXTEMP\\ASIGVALT.DBF"))
    if (!r.at("NIVEL").empty() && !r.at("CURSO").empty() && !r.at("COD").empty()) subjects.push_back(r);
  std::vector<Row> rows;
  if (subjects.empty()) return rows;
  std::set<std::string> seen;
  for (std::size_t t = 0; t < proft.size(); ++t) {
    const std::string abrev = proft[t].at("ABREV");
    if (abrev.empty() || !seen.insert(abrev).second) continue;
    const auto& s = subjects[t % subjects.size()];
    for (int hora : {first, 4 + int(t % 3)})
      rows.push_back({std::to_string(1 + (t + std::size_t(hora)) % 5), std::to_string(hora), "A1", abrev, s.at("NIVEL"),
                      s.at("CURSO"), s.at("COD"), "A"});
  }
  return rows;
}

}  // namespace th::test
