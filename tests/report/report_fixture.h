// A small school in memory for the report's tests: MIRSAL's timetable tables
// written the way the import writes them (one horprof row and one horgrup row
// per class period), and the tables that name teachers, rooms, subjects,
// centres and periods.
#pragma once

#include <fmt/format.h>

#include <string>
#include <vector>

#include "platform/files/memory_file_system.h"
#include "report/sessions.h"
#include "support/school_fixture.h"

namespace th::report::test {

using table::FieldDef;
using table::FieldKind;
using th::test::makeTable;
using th::test::Row;

inline constexpr const char* kSchool = "C:\\MIRSAL";
inline constexpr const char* kCentre = "46000001";

// One class period: group, subject, teacher's DNI, day, period, room.
struct Period {
  std::string group, subject;
  int dni = 0, day = 0, period = 0;
  std::string room;
};

inline Session sessionOf(const Period& p) {
  Session s;
  s.group = p.group;
  s.subject = p.subject;
  s.dni = p.dni;
  s.day = p.day;
  s.period = p.period;
  s.room = p.room;
  return s;
}

inline std::vector<Session> sessionsOf(const std::vector<Period>& periods) {
  std::vector<Session> result;
  for (const Period& p : periods) result.push_back(sessionOf(p));
  return result;
}

inline const std::vector<FieldDef> kHorgrupFields = {
    {"CODCEN", FieldKind::String, 10},   {"CODGRUP", FieldKind::String, 5},  {"CODASIG", FieldKind::String, 8},
    {"DNI", FieldKind::Integer},         {"DIASEM", FieldKind::Integer},     {"NUMHORA", FieldKind::Integer},
    {"HORDIADES", FieldKind::String, 5}, {"HORDIAHAS", FieldKind::String, 5}};
inline const std::vector<FieldDef> kHorprofFields = {{"CODCEN", FieldKind::String, 10}, {"DIASEM", FieldKind::Integer},
                                                     {"NUMHORA", FieldKind::Integer},   {"HORAD", FieldKind::String, 5},
                                                     {"HORAH", FieldKind::String, 5},   {"OCUPA", FieldKind::String, 4},
                                                     {"DNI", FieldKind::Integer}};

// horgrup and horprof in `folder`, a pair of rows per period, as the import writes them.
inline void writeTimetable(files::FileSystem& fs, const std::string& folder, const std::vector<Period>& periods) {
  std::vector<Row> groups, teachers;
  for (const Period& p : periods) {
    const std::string dni = std::to_string(p.dni), day = std::to_string(p.day), hour = std::to_string(p.period);
    groups.push_back({kCentre, p.group, p.subject, dni, day, hour});
    teachers.push_back({kCentre, day, hour, "", "", p.room, dni});
  }
  makeTable(fs, folder + "\\horgrup.dbf", kHorgrupFields, groups);
  makeTable(fs, folder + "\\horprof.dbf", kHorprofFields, teachers);
}

// The naming tables of a small school in `folder`, and PROFT in C:\HXTEMP.
inline void writeNamingTables(files::FileSystem& fs, const std::string& folder) {
  fs.createDirectories("C:\\HXTEMP");
  makeTable(fs, folder + "\\profesor.dbf", {{"APENOMPROF", FieldKind::String, 40}, {"DNI", FieldKind::Integer}},
            {{"GARCIA LOPEZ, JUAN", "111"}, {"MARTI PONS, ANNA", "222"}, {"ROIG SALA, PERE", "333"}});
  makeTable(fs, "C:\\HXTEMP\\PROFT.DBF",
            {{"ABREV", FieldKind::String, 4},
             {"NOMBRE", FieldKind::String, 40},
             {"DEPART", FieldKind::String, 40},
             {"DNI", FieldKind::Integer}},
            {{"GLJ", "GARCIA LOPEZ, JUAN", "", "111"}, {"MPA", "MARTI PONS, ANNA", "", "222"}});
  makeTable(fs, folder + "\\aulas.dbf", {{"CODAULA", FieldKind::String, 4}, {"LITAULA", FieldKind::String, 30}},
            {{"A01", "Aula 1"}, {"LAB", "Laboratori <Q&F>"}});
  makeTable(
      fs, folder + "\\asignat.dbf",
      {{"CODASIG", FieldKind::String, 8}, {"VLITEASIG", FieldKind::String, 30}, {"CLITEASIG", FieldKind::String, 30}},
      {{"1ESOMAT", "Matem\xE0tiques", "Matem\xE1ticas"},
       {"1ESOHIS", "Hist\xF2ria", "Historia"},
       {"1ESOFIS", "F\xEDsica \"i\" Qu\xEDmica", "F\xEDsica y Qu\xEDmica"}});
  makeTable(fs, folder + "\\centro.dbf", {{"CODCEN", FieldKind::String, 10}, {"DENOM", FieldKind::String, 40}},
            {{kCentre, "IES Llu\xEDs Vives"}});
  makeTable(fs, folder + "\\lhortipo.dbf",
            {{"CODCEN", FieldKind::String, 10},
             {"NUMHORA", FieldKind::Integer},
             {"DESDE", FieldKind::String, 5},
             {"HASTA", FieldKind::String, 5}},
            {{kCentre, "1", "08:00", "08:55"},
             {kCentre, "2", "08:55", "09:50"},
             {kCentre, "3", "10:10", "11:05"},
             {"46999999", "1", "15:00", "15:55"}});
}

}  // namespace th::report::test
