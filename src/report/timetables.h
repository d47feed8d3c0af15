// The timetables of a school: one per group, per teacher and per room, over
// the sessions read from horgrup and horprof, with the clashes a user must
// check (a teacher or a room in two groups' sessions at once that are not one
// combined class).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "report/school_names.h"
#include "report/sessions.h"

namespace th::report {

enum class Owner { Group, Teacher, Room };

struct Timetable {
  Owner owner = Owner::Group;
  std::string code;                   // group code or room code; the DNI's digits for a teacher
  std::int32_t dni = 0;               // teachers only
  std::vector<std::size_t> sessions;  // into TimetableSet::sessions, by day, period, group, subject
};

struct Clash {
  Owner owner = Owner::Teacher;  // Teacher or Room
  std::string code;
  std::int32_t dni = 0;
  int day = 0, period = 0;
  std::vector<std::size_t> sessions;
};

struct TimetableSet {
  std::vector<Session> sessions;
  std::vector<Timetable> groups, teachers, rooms;
  std::vector<Clash> clashes;
  std::vector<bool> clashed;         // per session: part of a clash
  std::vector<int> days;             // 1 to 5, and 6 and 7 only when used
  std::vector<int> periods;          // used or in the hour template, ascending
  std::map<int, PeriodTimes> times;  // per period: the template's, else the rows'
  std::vector<std::size_t> outside;  // sessions with no place in the grid (day not 1 to 7, period below 1)
};

// `hourTemplate` (may be null): the centre's class periods. Teachers come in
// the order of their names, groups and rooms in the order of their codes.
TimetableSet buildTimetables(std::vector<Session> sessions, const SchoolNames& names,
                             const std::map<int, PeriodTimes>* hourTemplate);

// True when the sessions, all at one time with one teacher or in one room,
// include two of different groups and different subjects.
bool isClash(const std::vector<const Session*>& atOnce);

inline constexpr int kFirstDay = 1, kLastWeekday = 5, kLastDay = 7;

}  // namespace th::report
