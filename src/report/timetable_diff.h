// What an import changes: the school's current timetable against the rebuilt
// one, class by class (a group's subject with its teacher). A class period
// found in both at the same day, period and room is unchanged; one at another
// time or in another room is moved; the rest are added or removed.
//
// A teacher whose DNI changed between the two (a DNI typed in the teacher
// review, a corrected one) would otherwise show every class removed under one
// number and added under the other. A DNI that only the current timetable has
// is taken for a DNI that only the rebuilt one has when both name the same
// teacher, or else when both teach exactly the same classes (groups and
// subjects) and no other such DNI does; its classes are then compared under
// the new DNI and the change is listed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "report/school_names.h"
#include "report/sessions.h"

namespace th::report {

enum class ChangeKind { Added, Removed, Moved };

struct Placement {
  int day = 0, period = 0;
  std::string room;
  auto operator<=>(const Placement&) const = default;
};

struct Change {
  ChangeKind kind = ChangeKind::Added;
  std::string group, subject;
  std::int32_t dni = 0;  // the rebuilt timetable's DNI
  Placement from, to;    // from: removed and moved; to: added and moved
};

struct DniChange {
  std::int32_t from = 0, to = 0;
};

struct TimetableDiff {
  std::vector<Change> changes;  // by group, subject, DNI, then time
  std::vector<DniChange> dniChanges;
  std::size_t unchanged = 0, added = 0, removed = 0, moved = 0;
};

TimetableDiff compareTimetables(const std::vector<Session>& current, const std::vector<Session>& rebuilt,
                                const SchoolNames& names);

}  // namespace th::report
