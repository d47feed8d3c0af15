// The difference between the current and the rebuilt timetable.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "report/timetable_diff.h"
#include "report_fixture.h"

namespace th::report::test {
namespace {

// Day and period joined by a dot, then the room after a space if there is one: day 5, period 6, no
// room gives "5.6".
std::string placeText(const Placement& p) {
  return fmt::format("{}.{}{}", p.day, p.period, p.room.empty() ? "" : " " + p.room);
}

// Each change as one text: "+ 1ESOA MAT 111 2.3 A01", "- ...", "~ ... 1.1 A01 > 2.3 A02".
std::vector<std::string> texts(const TimetableDiff& diff) {
  std::vector<std::string> out;
  for (const Change& c : diff.changes) {
    // Group, subject and DNI identify the class in every kind of change.
    const std::string what = fmt::format("{} {} {}", c.group, c.subject, c.dni);
    switch (c.kind) {
      case ChangeKind::Added: out.push_back("+ " + what + " " + placeText(c.to)); break;
      case ChangeKind::Removed: out.push_back("- " + what + " " + placeText(c.from)); break;
      case ChangeKind::Moved: out.push_back("~ " + what + " " + placeText(c.from) + " > " + placeText(c.to)); break;
    }
  }
  return out;
}

// One case: both timetables, the expected change texts in any order, and how many sessions match
// exactly.
struct DiffCase {
  const char* what;
  std::vector<Period> current, rebuilt;
  std::vector<std::string> changes;
  std::size_t unchanged;
};

TEST(TimetableDiff, MovesAdditionsAndRemovals) {
  // The room-only case counts as a move with nothing unchanged; in the last case 1ESOA MAT's
  // switch from teacher 111 to 222, who also teaches elsewhere, is a removal plus an addition, not
  // a DNI change.
  const std::vector<DiffCase> cases = {
      {"the same timetable",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOA", "HIS", 222, 2, 2, "A02"}},
       {{"1ESOA", "HIS", 222, 2, 2, "A02"}, {"1ESOA", "MAT", 111, 1, 1, "A01"}},
       {},
       2},
      {"a move to another day and period",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOA", "MAT", 111, 2, 1, "A01"}},
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOA", "MAT", 111, 4, 3, "A01"}},
       {"~ 1ESOA MAT 111 2.1 A01 > 4.3 A01"},
       1},
      {"another room at the same time",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}},
       {{"1ESOA", "MAT", 111, 1, 1, "B07"}},
       {"~ 1ESOA MAT 111 1.1 A01 > 1.1 B07"},
       0},
      {"an addition",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}},
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 222, 3, 2, "A02"}},
       {"+ 1ESOB HIS 222 3.2 A02"},
       1},
      {"a removal",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOA", "MAT", 111, 5, 6, ""}},
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}},
       {"- 1ESOA MAT 111 5.6"},
       1},
      {"another teacher for a class: removed for one, added for the other",
       {{"1ESOA", "MAT", 111, 1, 1, "A01"}, {"1ESOB", "HIS", 222, 1, 1, "A02"}},
       {{"1ESOA", "MAT", 222, 1, 1, "A01"}, {"1ESOB", "HIS", 222, 1, 2, "A02"}},
       {"+ 1ESOA MAT 222 1.1 A01", "~ 1ESOB HIS 222 1.1 A02 > 1.2 A02", "- 1ESOA MAT 111 1.1 A01"},
       0},
  };
  const SchoolNames names;
  for (const DiffCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TimetableDiff diff = compareTimetables(sessionsOf(c.current), sessionsOf(c.rebuilt), names);
    std::vector<std::string> got = texts(diff), want = c.changes;
    // Both lists are sorted, so the order in which compareTimetables emits changes is not tested.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want);
    EXPECT_EQ(diff.unchanged, c.unchanged);
    // The three counters must agree with the list of changes.
    EXPECT_EQ(diff.added + diff.removed + diff.moved, diff.changes.size());
    // None of these cases changes a teacher's DNI.
    EXPECT_TRUE(diff.dniChanges.empty());
  }
}

// DNI 0's classes reappear under 555, one moved, so the diff records one DNI change; the move is
// then reported under 555 and the two other sessions count as unchanged.
TEST(TimetableDiff, ATeacherWhoChangedDniKeepsTheClasses) {
  // DNI 0 (none) in the current timetable, 555 typed in the teacher review:
  // the same classes, one of them moved.
  const std::vector<Period> current = {
      {"1ESOA", "MAT", 0, 1, 1, "A01"}, {"1ESOB", "MAT", 0, 2, 1, "A01"}, {"1ESOA", "HIS", 222, 3, 3, "A02"}};
  const std::vector<Period> rebuilt = {
      {"1ESOA", "MAT", 555, 1, 1, "A01"}, {"1ESOB", "MAT", 555, 2, 4, "A01"}, {"1ESOA", "HIS", 222, 3, 3, "A02"}};
  const TimetableDiff diff = compareTimetables(sessionsOf(current), sessionsOf(rebuilt), SchoolNames{});
  ASSERT_EQ(diff.dniChanges.size(), 1u);
  EXPECT_EQ(diff.dniChanges[0].from, 0);
  EXPECT_EQ(diff.dniChanges[0].to, 555);
  EXPECT_EQ(texts(diff), std::vector<std::string>{"~ 1ESOB MAT 555 2.1 A01 > 2.4 A01"});
  EXPECT_EQ(diff.unchanged, 2u);
}

TEST(TimetableDiff, ADniChangeFoundByTheTeachersNameEvenWithOtherClasses) {
  SchoolNames names;
  // The two names differ only in case and a trailing space and must still count as the same
  // teacher.
  names.teacherNames = {{111, "GARCIA LOPEZ, JUAN"}, {999, "Garcia Lopez, Juan "}};
  const TimetableDiff diff = compareTimetables(sessionsOf({{"1ESOA", "MAT", 111, 1, 1, "A01"}}),
                                               sessionsOf({{"1ESOB", "MAT", 999, 1, 1, "A01"}}), names);
  ASSERT_EQ(diff.dniChanges.size(), 1u);
  EXPECT_EQ(diff.dniChanges[0].from, 111);
  EXPECT_EQ(diff.dniChanges[0].to, 999);
  // The classes differ, so there is a removal and an addition, and both are reported under the new
  // DNI 999.
  EXPECT_EQ(texts(diff), (std::vector<std::string>{"- 1ESOA MAT 999 1.1 A01", "+ 1ESOB MAT 999 1.1 A01"}));
}

TEST(TimetableDiff, AnAmbiguousDniChangeIsNotGuessed) {
  // Two teachers left and two arrived with the very same classes: either could
  // be either, so both stay removed and added.
  const std::vector<Period> current = {{"1ESOA", "MAT", 111, 1, 1, ""}, {"1ESOA", "MAT", 222, 1, 2, ""}};
  // With two candidates on each side no pairing is picked: no DNI change, and all four sessions
  // stay added or removed.
  const std::vector<Period> rebuilt = {{"1ESOA", "MAT", 333, 1, 1, ""}, {"1ESOA", "MAT", 444, 1, 2, ""}};
  const TimetableDiff diff = compareTimetables(sessionsOf(current), sessionsOf(rebuilt), SchoolNames{});
  EXPECT_TRUE(diff.dniChanges.empty());
  EXPECT_EQ(diff.added, 2u);
  EXPECT_EQ(diff.removed, 2u);
}

}  // namespace
}  // namespace th::report::test
