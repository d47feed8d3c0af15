/*
 * Checks whether a school's weekly demand fits its timetable: with slots being days times periods,
 * it totals sessions per group and per teacher and all sessions against slots times rooms,
 * returning one message per overload.
 */
#include "fet/demand.h"

#include <fmt/format.h>

#include <map>

#include "fet/fet_texts.h"

namespace th::fet {

std::vector<std::string> checkDemand(const ExchangeSchool& school) {
  std::vector<std::string> findings;
  const std::size_t slots = std::size_t(kDays) * school.periods.size();
  // With no periods there are no slots, so any session at all is reported and the other checks are
  // skipped.
  if (school.periods.empty()) {
    if (school.sessionCount() > 0) findings.push_back(fmt::format(msg::kDemandNoPeriods, school.centre));
    return findings;
  }

  std::vector<std::size_t> perGroup(school.groups.size(), 0);
  std::map<std::string, std::size_t> perTeacher;
  for (const Lesson& lesson : school.lessons) {
    if (lesson.group) perGroup[*lesson.group] += std::size_t(lesson.sessions());
    for (int k = 0; k < lesson.sessions(); ++k)
      for (const std::string& t : lesson.teachersOf(k)) ++perTeacher[t];
  }
  for (std::size_t g = 0; g < school.groups.size(); ++g)
    if (perGroup[g] > slots)
      findings.push_back(fmt::format(msg::kDemandGroupFmt, groupLabel(school.groups[g]), perGroup[g], slots));
  // Only teachers listed in the school are reported; sessions naming other teachers are counted
  // but never checked.
  for (const std::string& t : school.teachers)
    if (auto it = perTeacher.find(t); it != perTeacher.end() && it->second > slots)
      findings.push_back(fmt::format(msg::kDemandTeacherFmt, t, it->second, slots));
  const std::size_t sessions = school.sessionCount();
  // With 30 slots and 2 rooms, 61 sessions exceed 60 and are reported; with no rooms this check is
  // skipped.
  if (!school.rooms.empty() && sessions > slots * school.rooms.size())
    findings.push_back(fmt::format(msg::kDemandRoomsFmt, sessions, school.rooms.size(), slots * school.rooms.size(),
                                   school.rooms.size(), slots));
  return findings;
}

}  // namespace th::fet
