// Small exchange schools for the generation's tests: the tables the export
// leaves in C:\HXTEMP and the centre's hour template in lhortipo.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "support/school_fixture.h"

namespace th::test {

// The CODCEN written on the template rows and passed to the generation as its centre.
inline constexpr const char* kCentre = "46000001";

// One small school as rows: asigt, groups, teachers and rooms go to the exchange tables, and
// periods and periodShifts go to lhortipo.
struct ExchangeRows {
  // CASIG, CPROF, NIVEL, CURSO, GRUPO, SESIONES ("111")
  std::vector<Row> asigt;
  // The abbreviations written to PROFT and AULAT; each row gets a name made from its abbreviation.
  std::vector<std::string> teachers, rooms;
  // TURNO, NIVEL, CURSO, GRUPO
  std::vector<Row> groups;
  // How many periods the centre's template in lhortipo holds, numbered from 1.
  int periods = 6;
  // lhortipo's TURNO per period (1-based; empty: no TURNO field at all)
  std::vector<std::string> periodShifts;
};

// The group abbreviation the export gives NIVEL, CURSO, GRUPO.
inline std::string cgrup(const std::string& nivel, const std::string& curso, const std::string& grupo) {
  // The result is the first character of the level, its third when it has more than two, then the
  // course and the group. ESO, 1, A gives "EO1A" and P, 3, P gives "P3P".
  std::string out;
  if (!nivel.empty()) out += nivel[0];
  if (nivel.size() > 2) out += nivel[2];
  return out + curso + grupo;
}

inline void writeExchange(files::FileSystem& fs, const ExchangeRows& s) {
  using table::FieldKind;
  // lhortipo goes into the VALENCIA subfolder, which must exist before its table is made.
  fs.createDirectories("C:\\HXTEMP\\VALENCIA");
  std::vector<Row> asigt;
  // Each ASIGT row gets its CGRUP from the same abbreviation rule, placed between CPROF and NIVEL.
  for (const Row& r : s.asigt) asigt.push_back({r[0], r[1], cgrup(r[2], r[3], r[4]), r[2], r[3], r[4], r[5]});
  makeTable(fs, "C:\\HXTEMP\\ASIGT.DBF",
            {{"CASIG", FieldKind::String, 4},
             {"CPROF", FieldKind::String, 4},
             {"CGRUP", FieldKind::String, 4},
             {"NIVEL", FieldKind::String, 5},
             {"CURSO", FieldKind::String, 3},
             {"GRUPO", FieldKind::String, 2},
             {"SESIONES", FieldKind::String, 20}},
            asigt);
  std::vector<Row> proft, aulat, grupost, asignomt;
  // Every teacher gets the same DNI.
  for (const std::string& t : s.teachers) proft.push_back({t, "Profesor " + t, "12345678"});
  for (const std::string& r : s.rooms) aulat.push_back({r, "Aula " + r});
  for (const Row& g : s.groups) grupost.push_back({cgrup(g[1], g[2], g[3]), g[0], g[1], g[2], g[3]});
  // ASIGNOMT gets one row per ASIGT row, so a subject taught in several rows is listed that many
  // times.
  for (const Row& r : s.asigt) asignomt.push_back({r[0], "Asignatura " + r[0]});
  makeTable(fs, "C:\\HXTEMP\\PROFT.DBF",
            {{"ABREV", FieldKind::String, 4}, {"NOMBRE", FieldKind::String, 40}, {"DNI", FieldKind::Integer}}, proft);
  makeTable(fs, "C:\\HXTEMP\\AULAT.DBF", {{"ABREV", FieldKind::String, 4}, {"NOMBRE", FieldKind::String, 40}}, aulat);
  makeTable(fs, "C:\\HXTEMP\\GRUPOST.DBF",
            {{"ABREV", FieldKind::String, 4},
             {"TURNO", FieldKind::String, 1},
             {"NIVEL", FieldKind::String, 5},
             {"CURSO", FieldKind::String, 3},
             {"GRUPO", FieldKind::String, 2}},
            grupost);
  makeTable(fs, "C:\\HXTEMP\\ASIGNOMT.DBF", {{"COD", FieldKind::String, 4}, {"NOMBRE", FieldKind::String, 40}},
            asignomt);
  std::vector<table::FieldDef> hours = {{"CODCEN", FieldKind::String, 10},
                                        {"NUMHORA", FieldKind::Integer},
                                        {"DESDE", FieldKind::String, 5},
                                        {"HASTA", FieldKind::String, 5}};
  // The TURNO field exists only when shifts are given.
  if (!s.periodShifts.empty()) hours.push_back({"TURNO", FieldKind::String, 1});
  std::vector<Row> lhortipo;
  for (int h = 1; h <= s.periods; ++h) {
    // Period h runs from 7+h o'clock to 55 minutes past: period 1 is 08:00 to 08:55.
    Row row{kCentre, std::to_string(h), fmt::format("{:02}:00", 7 + h), fmt::format("{:02}:55", 7 + h)};
    // When shifts are given, there must be one for each period, read from index 0 for period 1.
    if (!s.periodShifts.empty()) row.push_back(s.periodShifts[std::size_t(h - 1)]);
    lhortipo.push_back(row);
  }
  lhortipo.push_back({"OTRO", "7", "14:00", "14:55"});  // another centre's period: not in the template
  makeTable(fs, "C:\\HXTEMP\\VALENCIA\\lhortipo.dbf", hours, lhortipo);
}

}  // namespace th::test
