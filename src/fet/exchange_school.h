// What the timetable generation needs from the export, read from the
// exchange tables in C:\HXTEMP (ASIGT, PROFT, AULAT, GRUPOST, ASIGNOMT) and
// from the chosen centre's hour template in the working copy's lhortipo.
//
// Classes. A class is one subject of one group: the ASIGT rows with the same
// subject (CASIG) and group (NIVEL, CURSO, GRUPO; CGRUP is cut from them) are
// one class whose teachers teach it together, at the same periods (a split or
// combined class). Its k-th weekly session is taught by every teacher whose
// row has at least k sessions (the "1"s of SESIONES), so the group has as
// many sessions as the longest row and every teacher exactly as many as his
// row. A row without teacher (empty CPROF) is the group's own: its sessions
// are placed for the group, with nobody to keep free.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::fet {

inline constexpr const char* kAsigtPath = "C:\\HXTEMP\\ASIGT.DBF";
inline constexpr const char* kProftPath = "C:\\HXTEMP\\PROFT.DBF";
inline constexpr const char* kAulatPath = "C:\\HXTEMP\\AULAT.DBF";
inline constexpr const char* kGrupostPath = "C:\\HXTEMP\\GRUPOST.DBF";
inline constexpr const char* kAsignomtPath = "C:\\HXTEMP\\ASIGNOMT.DBF";
inline constexpr const char* kLhortipoPath = "C:\\HXTEMP\\VALENCIA\\lhortipo.dbf";
inline constexpr int kDays = 5;  // Monday to Friday

// One class period of the centre's template: its number (1 to 20, the HORA
// of SOLUC) and times, as the import's hour review collects them. `shift` is
// lhortipo's TURNO of that period when the table has such a field.
struct Period {
  int number = 0;
  std::string start, end, shift;
};

struct Group {
  std::string nivel, curso, grupo, shift, abrev;  // abrev: GRUPOST's ABREV (or ASIGT's CGRUP)
};

// One ASIGT row of a class: its teacher (empty: none) and weekly sessions.
struct Member {
  std::string prof;
  int sessions = 0;
};

struct Lesson {
  std::string asig;
  std::optional<std::size_t> group;  // none when ASIGT gives no NIVEL, CURSO, GRUPO
  std::vector<Member> members;       // in ASIGT order
  // The class's weekly sessions: its longest row's.
  int sessions() const;
  // The teachers (empty names left out) of session k, 0-based.
  std::vector<std::string> teachersOf(int k) const;
  // The rows (with their empty teacher) that session k stands for.
  std::vector<const Member*> membersOf(int k) const;
};

struct ExchangeSchool {
  std::string centre;
  std::vector<Period> periods;  // ascending by number
  bool periodsHaveShifts = false;
  std::vector<std::string> subjects;  // distinct, ASIGNOMT's order then ASIGT's
  std::vector<std::string> subjectNames;
  std::vector<std::string> teachers;  // distinct ABREVs, PROFT's order then ASIGT's
  std::vector<std::string> rooms;     // distinct ABREVs of AULAT
  std::vector<Group> groups;          // GRUPOST's order, then groups only ASIGT names
  std::vector<Lesson> lessons;        // in the order of their first ASIGT row

  std::size_t sessionCount() const;
  // Shifts named by the groups (distinct, non-empty).
  std::vector<std::string> groupShifts() const;
};

// Reads the exchange tables and the centre's template (code page 1252 texts,
// trailing blanks as the tables keep them trimmed by the engine).
ExchangeSchool readExchangeSchool(files::FileSystem& fs, const std::string& centre);

// The group as people read it: course, level and letter, with the shift.
std::string groupLabel(const Group& g);

}  // namespace th::fet
