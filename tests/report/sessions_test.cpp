// Reading the timetable tables into sessions: each horgrup row gets the room of
// its horprof partner, and nothing of either table is lost.
#include <gtest/gtest.h>

#include "platform/error.h"
#include "report/sessions.h"
#include "report_fixture.h"

namespace th::report::test {
namespace {

class SessionsTest : public ::testing::Test {
 protected:
  void SetUp() override { fs.createDirectories(kSchool); }
  std::vector<Session> read() {
    return readSessions(fs, std::string(kSchool) + "\\horgrup.dbf", std::string(kSchool) + "\\horprof.dbf");
  }
  files::MemoryFileSystem fs;
};

TEST_F(SessionsTest, EachGroupRowGetsTheRoomOfItsTeacherRow) {
  // A combined class (two groups, one teacher, one slot) in two rooms: the
  // pairs keep their stored order.
  writeTimetable(fs, kSchool,
                 {{"1ESOA", "1ESOMAT", 111, 1, 1, "A01"},
                  {"1ESOB", "1ESOMAT", 111, 1, 1, "A02"},
                  {"1ESOA", "1ESOHIS", 222, 2, 3, "LAB"}});
  const std::vector<Session> s = read();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].group, "1ESOA");
  EXPECT_EQ(s[0].room, "A01");
  EXPECT_EQ(s[1].group, "1ESOB");
  EXPECT_EQ(s[1].room, "A02");
  EXPECT_EQ(s[2].subject, "1ESOHIS");
  EXPECT_EQ(s[2].dni, 222);
  EXPECT_EQ(s[2].day, 2);
  EXPECT_EQ(s[2].period, 3);
  EXPECT_EQ(s[2].room, "LAB");
  EXPECT_EQ(s[2].centre, kCentre);
}

TEST_F(SessionsTest, PairsByTeacherAndTimeNotByPosition) {
  // horprof in another order than horgrup, as a school's own tables may be.
  makeTable(fs, std::string(kSchool) + "\\horgrup.dbf", kHorgrupFields,
            {{kCentre, "1ESOA", "1ESOMAT", "111", "1", "1"}, {kCentre, "1ESOA", "1ESOHIS", "222", "1", "2"}});
  makeTable(fs, std::string(kSchool) + "\\horprof.dbf", kHorprofFields,
            {{kCentre, "1", "2", "", "", "B02", "222"},
             {kCentre, "1", "1", "", "", "B01", "111"},
             {kCentre, "3", "4", "09:00", "10:00", "G01", "111"}});
  const std::vector<Session> s = read();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].room, "B01");
  EXPECT_EQ(s[1].room, "B02");
  // The teacher row no group row took: a period of that teacher without group.
  EXPECT_EQ(s[2].group, "");
  EXPECT_EQ(s[2].subject, "");
  EXPECT_EQ(s[2].dni, 111);
  EXPECT_EQ(s[2].day, 3);
  EXPECT_EQ(s[2].room, "G01");
  EXPECT_EQ(s[2].start, "09:00");
}

TEST_F(SessionsTest, MissingTablesGiveWhatTheOtherHolds) {
  EXPECT_TRUE(read().empty());
  makeTable(fs, std::string(kSchool) + "\\horgrup.dbf", kHorgrupFields,
            {{kCentre, "1ESOA", "1ESOMAT", "111", "1", "1", "08:00", "08:55"}});
  const std::vector<Session> s = read();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0].room, "");
  EXPECT_EQ(s[0].start, "08:00");
}

TEST_F(SessionsTest, ATimetableTableWithoutItsFieldsIsRefusedNamingTheField) {
  makeTable(fs, std::string(kSchool) + "\\horgrup.dbf", {{"CODGRUP", FieldKind::String, 5}}, {{"1ESOA"}});
  try {
    read();
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "No se encuentra el campo 'Diasem'");
  }
}

}  // namespace
}  // namespace th::report::test
