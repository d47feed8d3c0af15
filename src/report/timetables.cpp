/*
 * Turns the sessions into the report's timetables. buildTimetables stable-sorts the sessions by
 * day, period, group, subject and room. gridAxes then fixes the days, periods and period times and
 * lists sessions outside the grid. In-grid sessions are indexed by group, teacher and room, and
 * collect makes one Timetable per owner in key order. Each Timetable holds indices into
 * set.sessions, so those must not be reordered afterwards. Teachers are re-sorted by name, and
 * clashes are then found per teacher with a DNI and per room.
 */
#include "report/timetables.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace th::report {
namespace {

// A session is in the grid when its day lies between kFirstDay and kLastDay and its period is at
// least 1.
bool inGrid(const Session& s) { return s.day >= kFirstDay && s.day <= kLastDay && s.period >= 1; }

// The stable sort keeps fully equal sessions in the order they were read.
bool earlier(const Session& a, const Session& b) {
  return std::tie(a.day, a.period, a.group, a.subject, a.room) < std::tie(b.day, b.period, b.group, b.subject, b.room);
}

// Owner code -> sessions, then flattened into timetables in code order.
template <typename Key>
std::vector<Timetable> collect(const std::map<Key, std::vector<std::size_t>>& byOwner, Owner owner) {
  std::vector<Timetable> result;
  for (const auto& [key, list] : byOwner) {
    Timetable t;
    t.owner = owner;
    // Teacher keys are DNIs, shown as their decimal text; group and room keys are already codes.
    if constexpr (std::is_same_v<Key, std::int32_t>) {
      t.dni = key;
      t.code = std::to_string(key);
    } else {
      t.code = key;
    }
    t.sessions = list;
    result.push_back(std::move(t));
  }
  return result;
}

// Clashes in each of the owner's time slots; marks the sessions involved.
void findClashes(TimetableSet& set, const Timetable& t) {
  std::map<std::pair<int, int>, std::vector<std::size_t>> slots;
  for (std::size_t i : t.sessions) slots[{set.sessions[i].day, set.sessions[i].period}].push_back(i);
  for (const auto& [slot, list] : slots) {
    // A slot with a single session cannot clash.
    if (list.size() < 2) continue;
    std::vector<const Session*> atOnce;
    for (std::size_t i : list) atOnce.push_back(&set.sessions[i]);
    if (!isClash(atOnce)) continue;
    // The clash lists every session of the slot, not only the pair that conflicts.
    set.clashes.push_back(Clash{t.owner, t.code, t.dni, slot.first, slot.second, list});
    for (std::size_t i : list) set.clashed[i] = true;
  }
}

void gridAxes(TimetableSet& set, const std::map<int, PeriodTimes>* hourTemplate) {
  // Days 1 to 5 always appear, even when empty; periods come only from the template and the
  // sessions.
  std::set<int> days{1, 2, 3, 4, 5}, periods;
  if (hourTemplate)
    for (const auto& [period, times] : *hourTemplate)
      if (period >= 1) periods.insert(period);
  for (std::size_t i = 0; i < set.sessions.size(); ++i) {
    const Session& s = set.sessions[i];
    if (!inGrid(s)) {
      set.outside.push_back(i);
      continue;
    }
    days.insert(s.day);
    periods.insert(s.period);
    // With try_emplace, the first session in sorted order that carries times sets them for its
    // period.
    if (!s.start.empty() || !s.end.empty()) set.times.try_emplace(s.period, PeriodTimes{s.start, s.end});
  }
  if (hourTemplate)
    for (const auto& [period, times] : *hourTemplate) set.times.insert_or_assign(period, times);
  set.days.assign(days.begin(), days.end());
  set.periods.assign(periods.begin(), periods.end());
}

}  // namespace

// One pair with both a different group and a different subject is enough. Example: 1A MAT with 1B
// MAT is one class shared by two groups and does not clash; 1A MAT with 1B ING does.
bool isClash(const std::vector<const Session*>& atOnce) {
  for (std::size_t i = 0; i < atOnce.size(); ++i)
    for (std::size_t j = i + 1; j < atOnce.size(); ++j)
      if (atOnce[i]->group != atOnce[j]->group && atOnce[i]->subject != atOnce[j]->subject) return true;
  return false;
}

TimetableSet buildTimetables(std::vector<Session> sessions, const SchoolNames& names,
                             const std::map<int, PeriodTimes>* hourTemplate) {
  TimetableSet set;
  std::stable_sort(sessions.begin(), sessions.end(), earlier);
  set.sessions = std::move(sessions);
  // Sized before findClashes, which marks by session index.
  set.clashed.assign(set.sessions.size(), false);
  gridAxes(set, hourTemplate);

  std::map<std::string, std::vector<std::size_t>> groups, rooms;
  std::map<std::int32_t, std::vector<std::size_t>> teachers;
  for (std::size_t i = 0; i < set.sessions.size(); ++i) {
    const Session& s = set.sessions[i];
    if (!inGrid(s)) continue;
    // Periods without group stay out of group timetables, and sessions without room out of room
    // timetables; every in-grid session goes to its teacher, DNI 0 included.
    if (!s.group.empty()) groups[s.group].push_back(i);
    teachers[s.dni].push_back(i);
    if (!s.room.empty()) rooms[s.room].push_back(i);
  }
  set.groups = collect(groups, Owner::Group);
  set.teachers = collect(teachers, Owner::Teacher);
  set.rooms = collect(rooms, Owner::Room);
  // Teachers by name; the ones without DNI (several teachers mixed) last.
  std::stable_sort(set.teachers.begin(), set.teachers.end(), [&](const Timetable& a, const Timetable& b) {
    // false sorts before true, so DNI 0 comes last; DNIs with no known name have an empty name and
    // sort before named ones.
    return std::make_tuple(a.dni == 0, names.teacherName(a.dni), a.dni) <
           std::make_tuple(b.dni == 0, names.teacherName(b.dni), b.dni);
  });
  // DNI 0 stands for no teacher at all: its periods do not clash with each other.
  for (const Timetable& t : set.teachers)
    if (t.dni != 0) findClashes(set, t);
  for (const Timetable& t : set.rooms) findClashes(set, t);
  return set;
}

}  // namespace th::report
