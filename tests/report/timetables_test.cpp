// The timetables per group, teacher and room, their grid and the clashes.
#include <gtest/gtest.h>

#include <algorithm>

#include "report/timetables.h"
#include "report_fixture.h"

namespace th::report::test {
namespace {

// Returns the first timetable whose code matches, or nullptr when none does; the tests dereference
// the result straight away, so each call relies on that code being present.
const Timetable* find(const std::vector<Timetable>& list, const std::string& code) {
  for (const Timetable& t : list)
    if (t.code == code) return &t;
  return nullptr;
}

// What a timetable holds at a day and period, as "group/subject/dni/room" texts.
std::vector<std::string> cell(const TimetableSet& set, const Timetable& t, int day, int period) {
  std::vector<std::string> out;
  // A timetable holds indices into set.sessions rather than sessions of its own, so one session
  // can appear in its group's, its teacher's and its room's timetable at once; the result keeps
  // the timetable's index order and is empty for a free slot.
  for (std::size_t i : t.sessions) {
    const Session& s = set.sessions[i];
    if (s.day == day && s.period == period)
      out.push_back(s.group + "/" + s.subject + "/" + std::to_string(s.dni) + "/" + s.room);
  }
  return out;
}

// Four sessions in two groups with teachers 111 and 222; the last one has an empty room, so only
// A01 and A02 get room timetables, and teacher 111 and room A01 each hold two sessions.
TEST(Timetables, EverySessionIsInItsGroupTeacherAndRoomAtItsTime) {
  const SchoolNames names;
  const TimetableSet set = buildTimetables(sessionsOf({{"1ESOA", "MAT", 111, 1, 1, "A01"},
                                                       {"1ESOA", "HIS", 222, 3, 2, "A02"},
                                                       {"1ESOB", "MAT", 111, 2, 1, "A01"},
                                                       {"1ESOB", "HIS", 222, 5, 4, ""}}),
                                           names, nullptr);
  ASSERT_EQ(set.groups.size(), 2u);
  ASSERT_EQ(set.teachers.size(), 2u);
  ASSERT_EQ(set.rooms.size(), 2u);  // a session without room is in no room's timetable
  const Timetable& a = *find(set.groups, "1ESOA");
  EXPECT_EQ(cell(set, a, 1, 1), std::vector<std::string>{"1ESOA/MAT/111/A01"});
  EXPECT_EQ(cell(set, a, 3, 2), std::vector<std::string>{"1ESOA/HIS/222/A02"});
  EXPECT_TRUE(cell(set, a, 2, 1).empty());
  const Timetable& t111 = *find(set.teachers, "111");
  EXPECT_EQ(t111.sessions.size(), 2u);
  EXPECT_EQ(cell(set, t111, 2, 1), std::vector<std::string>{"1ESOB/MAT/111/A01"});
  const Timetable& a01 = *find(set.rooms, "A01");
  EXPECT_EQ(a01.sessions.size(), 2u);
  // An empty room still appears in the cell text, as nothing after the last slash.
  EXPECT_EQ(cell(set, *find(set.teachers, "222"), 5, 4), std::vector<std::string>{"1ESOB/HIS/222/"});
  // Days 1 to 5 are always in the grid, here with day 4 holding no session.
  EXPECT_EQ(set.days, (std::vector<int>{1, 2, 3, 4, 5}));
  // Without an hour template the periods are only the ones used: 1, 2, 1 and 4 give {1, 2, 4}, and
  // the unused 3 is not filled in.
  EXPECT_EQ(set.periods, (std::vector<int>{1, 2, 4}));
}

// The template lists periods 1 to 3; the sessions sit at day 7 period 5, day 9 period 1 and day 2
// period 0.
TEST(Timetables, WeekendDaysOnlyWhenUsedAndPeriodsFromTheTemplate) {
  const SchoolNames names;
  const std::map<int, PeriodTimes> hours{{1, {"08:00", "08:55"}}, {2, {"08:55", "09:50"}}, {3, {"10:10", "11:05"}}};
  const TimetableSet set = buildTimetables(
      sessionsOf(
          {{"1ESOA", "MAT", 111, 7, 5, "A01"}, {"1ESOA", "MAT", 111, 9, 1, "A01"}, {"1ESOA", "MAT", 111, 2, 0, ""}}),
      names, &hours);
  EXPECT_EQ(set.days, (std::vector<int>{1, 2, 3, 4, 5, 7}));  // Sunday used, Saturday not
  // The template's periods plus the used period 5: {1, 2, 3} and 5 give {1, 2, 3, 5}.
  EXPECT_EQ(set.periods, (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(set.times.at(3).start, "10:10");
  // Day 9 and period 0 have no place in the grid: listed apart, not lost.
  EXPECT_EQ(set.outside.size(), 2u);
  // Only the day 7 period 5 session lands in the group's timetable; the other two are only in
  // set.outside.
  EXPECT_EQ(find(set.groups, "1ESOA")->sessions.size(), 1u);
}

// Teachers are ordered by the name looked up in names.teacherNames, not by DNI: ABAD (222) comes
// before ROIG (111), and DNI 0 comes last although it is the smallest number.
TEST(Timetables, TeachersComeByNameAndTheOnesWithoutDniLast) {
  SchoolNames names;
  names.teacherNames = {{111, "ROIG SALA, PERE"}, {222, "ABAD COLL, EVA"}};
  const TimetableSet set = buildTimetables(
      sessionsOf({{"1ESOA", "MAT", 0, 1, 1, ""}, {"1ESOA", "HIS", 111, 1, 2, ""}, {"1ESOA", "FIS", 222, 1, 3, ""}}),
      names, nullptr);
  ASSERT_EQ(set.teachers.size(), 3u);
  EXPECT_EQ(set.teachers[0].dni, 222);
  EXPECT_EQ(set.teachers[1].dni, 111);
  EXPECT_EQ(set.teachers[2].dni, 0);
}

// One clash scenario: the sessions to build, how many clashes must come out, and the owner
// expected for the first clash when there is one.
struct ClashCase {
  const char* what;
  std::vector<Period> periods;
  std::size_t clashes;
  Owner owner;
};

// A clash needs one teacher or one room holding two groups in the same slot with different
// subjects; the same subject in two groups, or one group in two subjects, counts as one class, and
// DNI 0 or different periods give none.
TEST(Timetables, ClashesAreTwoGroupsAtOnceThatAreNotOneClass) {
  const std::vector<ClashCase> cases = {
      {"teacher in two groups, two subjects",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 111, 1, 1, "A02"}},
       1,
       Owner::Teacher},
      {"a combined class: two groups, one subject",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "MAT", 111, 1, 1, "A01"}},
       0,
       Owner::Teacher},
      {"a split class: one group, two subjects",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOA", "HIS", 222, 1, 1, "A02"}},
       0,
       Owner::Teacher},
      {"room with two groups, two subjects",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 222, 1, 1, "A01"}},
       1,
       Owner::Room},
      {"no DNI is nobody", {{"1ESOA", "MAT", 0, 1, 1, ""}, {"1ESOB", "HIS", 0, 1, 1, ""}}, 0, Owner::Teacher},
      {"other periods", {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 111, 1, 2, "A01"}}, 0, Owner::Teacher},
  };
  const SchoolNames names;
  for (const ClashCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TimetableSet set = buildTimetables(sessionsOf(c.periods), names, nullptr);
    ASSERT_EQ(set.clashes.size(), c.clashes);
    // set.clashed flags each session that takes part in a clash, so a single clash of two sessions
    // marks exactly two of them.
    const auto marked = std::count(set.clashed.begin(), set.clashed.end(), true);
    EXPECT_EQ(marked, c.clashes ? 2 : 0);
    if (c.clashes) {
      EXPECT_EQ(set.clashes[0].owner, c.owner);
      EXPECT_EQ(set.clashes[0].day, 1);
      EXPECT_EQ(set.clashes[0].period, 1);
      EXPECT_EQ(set.clashes[0].sessions.size(), 2u);
    }
  }
}

// Both sessions share teacher 111 and room A01 at day 1 period 1, so the same pair is listed
// twice: the teacher's clash first, then the room's.
TEST(Timetables, TeacherAndRoomClashOfTheSameSessionsAreBothListed) {
  const SchoolNames names;
  const TimetableSet set = buildTimetables(
      sessionsOf({{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 111, 1, 1, "A01"}}), names, nullptr);
  ASSERT_EQ(set.clashes.size(), 2u);
  EXPECT_EQ(set.clashes[0].owner, Owner::Teacher);
  EXPECT_EQ(set.clashes[1].owner, Owner::Room);
}

}  // namespace
}  // namespace th::report::test
