// Class-period times as typed: empty, H:MM or HH:MM from 0:00 to 23:59,
// anything else refused with its reason; periods that start after they end
// found.
#include "import/hour_text.h"

#include <gtest/gtest.h>

namespace th::importing {
namespace {

TEST(HourTextTest, TakesEmptyHMmAndHhMmOnly) {
  for (const char* good : {"", "00:00", "08:05", "23:59", "12:00", "19:30", "8:30", "9:00", "0:00"})
    EXPECT_EQ(hourTextProblem(good), std::nullopt) << good;
  // Trace: "8:30" and "08:30" both give 8 × 60 + 30 = 510 minutes, and "23:59" gives 1439. Empty
  // text is accepted but has no minutes.
  EXPECT_EQ(minutesOfDay("8:30"), 510);
  EXPECT_EQ(minutesOfDay("08:30"), 510);
  EXPECT_EQ(minutesOfDay("23:59"), 1439);
  EXPECT_EQ(minutesOfDay(""), std::nullopt);
  struct Bad {
    const char* typed;
    const char* reason;
  };
  // Every refusal ends with this suffix. Texts longer than five characters get the length reason
  // instead of the shape reason. "9:0" fails because the minutes need two digits, and a leading
  // space, a dot or a missing colon also fails.
  const std::string shape = ": una hora se escribe H:MM o HH:MM (de 0:00 a 23:59)";
  for (const Bad& c : std::vector<Bad>{{"xx", "'xx' no es una hora"},
                                       {"24:00", "'24:00' no es una hora"},
                                       {"25:99", "'25:99' no es una hora"},
                                       {"09:60", "'09:60' no es una hora"},
                                       {"9:0", "'9:0' no es una hora"},
                                       {"9:60", "'9:60' no es una hora"},
                                       {"24:0", "'24:0' no es una hora"},
                                       {":930", "':930' no es una hora"},
                                       {"9:5a", "'9:5a' no es una hora"},
                                       {"09.00", "'09.00' no es una hora"},
                                       {" 9:00", "' 9:00' no es una hora"},
                                       {"0900", "'0900' no es una hora"},
                                       {"-1:00", "'-1:00' no es una hora"},
                                       {"09:00:00", "'09:00:00' tiene m\xE1s de 5 caracteres"},
                                       {"15:22:30", "'15:22:30' tiene m\xE1s de 5 caracteres"}}) {
    const auto problem = hourTextProblem(c.typed);
    ASSERT_TRUE(problem.has_value()) << c.typed;
    EXPECT_EQ(*problem, std::string(c.reason) + shape);
  }
}

TEST(HourTextTest, WarnsOfEachPeriodThatStartsAfterItEnds) {
  // Entries 1 to 20 stand for the periods; when all are empty there is no warning.
  std::array<std::string, 21> starts, ends;
  EXPECT_EQ(startAfterEndWarning(starts, ends), "");
  starts[1] = "08:00", ends[1] = "08:55";    // fine
  starts[2] = "09:00", ends[2] = "09:00";    // empty period, not after
  starts[3] = "10:00", ends[3] = "09:55";    // after
  starts[4] = "11:00", ends[4] = "";         // no end
  starts[5] = "xx", ends[5] = "09:00";       // not a time: refused elsewhere
  starts[6] = "9:30", ends[6] = "10:25";     // fine, though "9:30" sorts after "10:25" as text
  starts[7] = "11:00", ends[7] = "9:55";     // after
  starts[20] = "23:59", ends[20] = "00:00";  // after
  // Times are compared as minutes, not as text. "9:30" before "10:25" passes, and 11:00 after 9:55
  // is flagged. Equal times, a missing end and an unparsable start are skipped. Lines are joined
  // by ";\n", and the last one ends with a full stop.
  EXPECT_EQ(startAfterEndWarning(starts, ends),
            "Atenci\xF3n: en la plantilla horaria\n"
            "la hora de clase 3 empieza (10:00) despu\xE9s de acabar (09:55);\n"
            "la hora de clase 7 empieza (11:00) despu\xE9s de acabar (9:55);\n"
            "la hora de clase 20 empieza (23:59) despu\xE9s de acabar (00:00).");
}

// The start and end of one period, as the review checks the one typed.
TEST(HourTextTest, AStartAfterItsEndIsSaidForTheTimeTyped) {
  // The last argument chooses which side the message speaks from: true says the start is later,
  // false says the end is earlier. Equal times or a missing side give no problem.
  EXPECT_EQ(periodOrderProblem("9:30", "10:25", true), std::nullopt);
  EXPECT_EQ(periodOrderProblem("10:25", "10:25", true), std::nullopt);
  EXPECT_EQ(periodOrderProblem("", "9:00", true), std::nullopt);
  EXPECT_EQ(periodOrderProblem("11:00", "", false), std::nullopt);
  const auto start = periodOrderProblem("11:00", "9:55", true);
  ASSERT_TRUE(start.has_value());
  // rfind at position 0 checks only how the message begins, so more text may follow.
  EXPECT_EQ(start->rfind("La hora de inicio (11:00) es posterior a la hora final (9:55)", 0), 0u) << *start;
  const auto end = periodOrderProblem("11:00", "9:55", false);
  ASSERT_TRUE(end.has_value());
  EXPECT_EQ(end->rfind("La hora final (9:55) es anterior a la hora de inicio (11:00)", 0), 0u) << *end;
}

}  // namespace
}  // namespace th::importing
