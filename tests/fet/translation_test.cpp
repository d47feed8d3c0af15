// The exchange tables as FET's input: the classes taught together, the
// sessions spread over the week, the template's periods and nothing more,
// the shifts; the demand check that refuses what cannot fit; and the reading
// of what FET writes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "fet/demand.h"
#include "fet/exchange_school.h"
#include "fet/exchange_tables.h"
#include "fet/fet_file.h"
#include "fet/fet_result.h"
#include "fet/generator.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace {

using th::test::ExchangeRows;
using th::test::kCentre;

// Counts occurrences of what in text, resuming the search one character past each match start, so
// overlapping matches all count: "aa" in "aaa" gives 2.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Each test builds exchange rows, writes them into the fixture's file system and reads the school
// back for kCentre.
class TranslationTest : public th::test::SchoolFixture {
 protected:
  // Writing before reading means each call replaces the exchange tables, so a later read with
  // other rows sees only those rows.
  th::fet::ExchangeSchool read(const ExchangeRows& rows) {
    th::test::writeExchange(fs, rows);
    return th::fet::readExchangeSchool(fs, kCentre);
  }
};

TEST_F(TranslationTest, ClassesTaughtTogetherAreOneActivityPerSession) {
  ExchangeRows rows;
  rows.teachers = {"ANA", "LUIS", "PEP"};
  rows.rooms = {"A1", "A2"};
  rows.groups = {{"M", "ESO", "1", "A"}};
  // Each row gives subject, teacher, level, course, group and a run of '1' characters whose length
  // is the weekly session count ("111" is three). The two MAT rows for one group become a single
  // lesson, so four rows give three lessons.
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "111"},
                {"MAT", "LUIS", "ESO", "1", "A", "11"},  // taught with ANA, one session fewer
                {"ING", "PEP", "ESO", "1", "A", "11"},
                {"TUT", "", "ESO", "1", "A", "1"}};  // the group's own session
  const th::fet::ExchangeSchool school = read(rows);
  ASSERT_EQ(school.lessons.size(), 3u);
  EXPECT_EQ(school.sessionCount(), 6u);  // 3 + 2 + 1: the group's week
  // LUIS's two sessions are shared with ANA's first two. Session 0 therefore lists both teachers,
  // while session 2, ANA's third, lists her alone.
  EXPECT_EQ(school.lessons[0].teachersOf(0), (std::vector<std::string>{"ANA", "LUIS"}));
  EXPECT_EQ(school.lessons[0].teachersOf(2), (std::vector<std::string>{"ANA"}));
  EXPECT_EQ(school.lessons[2].membersOf(0).size(), 1u);

  // fetXml fills plan as it writes: the activities, the notes for the user, and the period and day
  // name lookups used when FET's results are read.
  th::fet::FetPlan plan;
  const std::string xml = th::fet::fetXml(school, plan, "Centro");
  // One activity per session: 3 for MAT, 2 for ING and 1 for TUT.
  ASSERT_EQ(plan.activities.size(), 6u);
  EXPECT_EQ(count(xml, "<Activity>"), 6u);
  // MAT: two sessions with both teachers (one activity group), one with ANA alone.
  EXPECT_EQ(count(xml, "<Teacher>LUIS</Teacher>"), 2u);
  // ANA appears in the two shared MAT activities and in the one she teaches alone; LUIS appears
  // only in the shared two.
  EXPECT_EQ(count(xml, "<Teacher>ANA</Teacher>"), 3u);
  // The shared sessions form activity group 1. Ids start at 1, each session lasts one period, and
  // the group's total duration is 2.
  EXPECT_NE(xml.find("\t<Teacher>ANA</Teacher>\n\t<Teacher>LUIS</Teacher>\n\t<Subject>MAT</Subject>\n\t<Students>"
                     "1ESO A (M)</Students>\n\t<Duration>1</Duration>\n\t<Total_Duration>2</Total_Duration>\n\t<Id>1<"
                     "/Id>\n\t<Activity_Group_Id>1</Activity_Group_Id>"),
            std::string::npos)
      << xml;
  // The three MAT sessions and the two ING sessions on different days.
  EXPECT_NE(xml.find("<Number_of_Activities>3</Number_of_Activities>\n\t<Activity_Id>1</Activity_Id>\n\t<Activity_Id>"
                     "2</Activity_Id>\n\t<Activity_Id>3</Activity_Id>\n\t<MinDays>1</MinDays>"),
            std::string::npos);
  // Only MAT (three sessions) and ING (two) are spread over days; the single tutorial session gets
  // no such constraint.
  EXPECT_EQ(count(xml, "<ConstraintMinDaysBetweenActivities>"), 2u);
  // More than two sessions a day would be needed: FET would refuse the data.
  ExchangeRows many = rows;
  // Eleven MAT sessions over five days would put three on some day, while ten ING sessions fit at
  // two a day. So only one spreading constraint is expected.
  many.asigt = {{"MAT", "ANA", "ESO", "1", "A", std::string(11, '1')},
                {"ING", "PEP", "ESO", "1", "A", std::string(10, '1')}};
  EXPECT_EQ(count(th::fet::fetXml(read(many), plan, "Centro"), "<ConstraintMinDaysBetweenActivities>"), 1u);
  // The tutorial has no teacher; every subject takes the rooms of AULAT.
  EXPECT_NE(xml.find("<Activity>\n\t<Subject>TUT</Subject>"), std::string::npos);
  // One preferred-rooms constraint per subject: MAT, ING and TUT.
  EXPECT_EQ(count(xml, "<ConstraintSubjectPreferredRooms>"), 3u);
  // A year per shift, course and level, holding its group.
  EXPECT_NE(xml.find("<Year>\n\t<Name>1ESO (M)</Name>\n\t<Number_of_Students>0</Number_of_Students>\n\t<Group>\n\t\t<"
                     "Name>1ESO A (M)</Name>"),
            std::string::npos);
  // Without shifts in lhortipo: said once, not used.
  EXPECT_EQ(plan.notes,
            (std::vector<std::string>{
                "Los turnos de los grupos no se tienen en cuenta: lhortipo no dice qu\xE9 horas son de cada "
                "turno"}));
  // Because shifts are ignored, no group is made unavailable at any time.
  EXPECT_EQ(count(xml, "NotAvailable"), 0u);
}

TEST_F(TranslationTest, PeriodsAreExactlyTheCentresTemplate) {
  ExchangeRows rows;
  rows.periods = 4;
  rows.teachers = {"ANA"};
  rows.groups = {{"", "ESO", "1", "A"}};
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "1"}};
  th::fet::FetPlan plan;
  const std::string xml = th::fet::fetXml(read(rows), plan, "Centro");
  // Number_of_Hours equals the four template periods, and each period is named by its number and
  // its start and end times.
  EXPECT_NE(xml.find("<Number_of_Hours>4</Number_of_Hours>"), std::string::npos);
  EXPECT_NE(xml.find("<Name>4 (11:00-11:55)</Name>"), std::string::npos);
  EXPECT_EQ(xml.find("14:00"), std::string::npos);  // another centre's period
  // Both lookups are 1-based: the first period maps to 1 and the fifth weekday to 5.
  EXPECT_EQ(plan.hourByName.at("1 (08:00-08:55)"), 1);
  EXPECT_EQ(plan.dayByName.at("Viernes"), 5);
  EXPECT_NE(xml.find("<Number_of_Days>5</Number_of_Days>"), std::string::npos);
  // No group has a shift; no rooms in AULAT: said once.
  EXPECT_EQ(plan.notes, (std::vector<std::string>{"AULAT no tiene aulas: las sesiones se colocan sin aula"}));
  EXPECT_EQ(count(xml, "<Room>"), 0u);
}

TEST_F(TranslationTest, GroupsKeepToTheirShiftsPeriodsWhenTheTemplateSaysThem) {
  ExchangeRows rows;
  rows.periods = 4;
  // Periods 1 and 2 belong to shift M, period 3 to T and period 4 to none, so period 4 stays open
  // to both groups.
  rows.periodShifts = {"M", "M", "T", ""};
  rows.teachers = {"ANA"};
  rows.groups = {{"M", "ESO", "1", "A"}, {"T", "ESO", "2", "A"}};
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "1"}, {"MAT", "ANA", "ESO", "2", "A", "1"}};
  rows.rooms = {"A1"};
  th::fet::FetPlan plan;
  const std::string xml = th::fet::fetXml(read(rows), plan, "Centro");
  // The template gives every period's shift and AULAT has a room, so nothing is noted.
  EXPECT_TRUE(plan.notes.empty());
  // 1ESO A (M) is kept out of period 3 (T) each day, 2ESO A (T) out of 1 and 2.
  EXPECT_EQ(count(xml, "<ConstraintStudentsSetNotAvailableTimes>"), 2u);
  // Trace: 1ESO A (M) loses period 3 on each of five days, which is 5 times. 2ESO A (T) loses
  // periods 1 and 2 on five days, which is 10 times.
  EXPECT_NE(xml.find("<Students>1ESO A (M)</Students>\n\t<Number_of_Not_Available_Times>5<"), std::string::npos);
  EXPECT_NE(xml.find("<Students>2ESO A (T)</Students>\n\t<Number_of_Not_Available_Times>10<"), std::string::npos);
}

TEST_F(TranslationTest, NamesAreEscapedAndKeptDistinct) {
  ExchangeRows rows;
  rows.teachers = {"A&B", "\xD1U<"};
  rows.groups = {{"", "ESO", "1", "A"}};
  rows.asigt = {{"", "A&B", "ESO", "1", "A", "1"}, {"M\"T", "\xD1U<", "ESO", "1", "A", "1"}};
  th::fet::FetPlan plan;
  const std::string xml = th::fet::fetXml(read(rows), plan, "Centro");
  EXPECT_NE(xml.find("<Name>A&amp;B</Name>"), std::string::npos);
  EXPECT_NE(xml.find("<Name>\xC3\x91U&lt;</Name>"), std::string::npos);  // UTF-8
  // A lesson with an empty subject code is written under a fixed placeholder name.
  EXPECT_NE(xml.find("<Subject>(sin asignatura)</Subject>"), std::string::npos);
  EXPECT_NE(xml.find("<Subject>M&quot;T</Subject>"), std::string::npos);
  // The apostrophe becomes &apos;, the control byte becomes a space and '<' becomes &lt;.
  EXPECT_EQ(th::fet::xmlEscaped("a'\x01<"), "a&apos; &lt;");
}

TEST_F(TranslationTest, DemandBeyondTheTemplateIsNamed) {
  const std::string thirty(30, '1'), twenty(20, '1');
  // Each case gives a trace label, the asigt rows, the AULAT rooms, the periods per day and the
  // findings expected in order. Periods per day times five days gives the template's hours: 6
  // gives 30, 7 gives 35, 4 gives 20 and 1 gives 5.
  struct Case {
    const char* what;
    std::vector<th::test::Row> asigt;
    std::vector<std::string> rooms;
    int periods;
    std::vector<std::string> findings;
  };
  // Traces: 20 + 11 = 31 sessions against 30 hours. ANA has 20 + 16 = 36 against 35. Rows taught
  // together count as one lesson, so the group asks 20 and each teacher has 20, exactly the 20
  // hours. The rooms case has 6 + 6 = 12 sessions against one room for 5 hours. Findings list
  // groups first, then teachers, then rooms.
  const Case cases[] = {
      {"a group asking 31 periods of 30",
       {{"MAT", "ANA", "ESO", "1", "A", twenty}, {"ING", "PEP", "ESO", "1", "A", "11111111111"}},
       {},
       6,
       {"El grupo 1ESO A pide 31 sesiones semanales y la plantilla horaria tiene 30 horas"}},
      {"a group with exactly 30",
       {{"MAT", "ANA", "ESO", "1", "A", twenty}, {"ING", "PEP", "ESO", "1", "A", "1111111111"}},
       {},
       6,
       {}},
      {"a teacher in two groups",
       {{"MAT", "ANA", "ESO", "1", "A", twenty}, {"MAT", "ANA", "ESO", "1", "B", "1111111111111111"}},
       {},
       7,
       {"El profesor ANA tiene 36 sesiones semanales y la plantilla horaria tiene 35 horas"}},
      {"taught together counts once for the group",
       {{"MAT", "ANA", "ESO", "1", "A", twenty}, {"MAT", "PEP", "ESO", "1", "A", twenty}},
       {},
       4,
       {}},
      {"more sessions than rooms hold",
       {{"MAT", "ANA", "ESO", "1", "A", "111111"}, {"MAT", "PEP", "ESO", "1", "B", "111111"}},
       {"A1"},
       1,
       {"El grupo 1ESO A pide 6 sesiones semanales y la plantilla horaria tiene 5 horas",
        "El grupo 1ESO B pide 6 sesiones semanales y la plantilla horaria tiene 5 horas",
        "El profesor ANA tiene 6 sesiones semanales y la plantilla horaria tiene 5 horas",
        "El profesor PEP tiene 6 sesiones semanales y la plantilla horaria tiene 5 horas",
        "Las clases piden 12 sesiones semanales y las 1 aulas de AULAT dan 5 (1 aulas por 5 horas)"}},
      {"no template",
       {{"MAT", "ANA", "ESO", "1", "A", "1"}},
       {},
       0,
       {"La plantilla horaria del centro 46000001 no tiene ninguna hora (lhortipo no tiene filas de ese centro con "
        "horas del 1 al 20)"}},
  };
  // Each case starts from fresh rows with the same two teachers, so only asigt, rooms and periods
  // differ.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeRows rows;
    rows.teachers = {"ANA", "PEP"};
    rows.rooms = c.rooms;
    rows.periods = c.periods;
    rows.asigt = c.asigt;
    // checkDemand returns its findings as messages and returns an empty list when the demand fits.
    EXPECT_EQ(th::fet::checkDemand(read(rows)), c.findings);
  }
}

TEST(FetResultTest, OutcomeAndPlacementAreReadFromItsFiles) {
  // outcomeOf classifies FET's log text by the marker line it contains; empty text gives Unknown.
  EXPECT_EQ(th::fet::outcomeOf("...\nSimulation successful\n"), th::fet::FetOutcome::Solved);
  EXPECT_EQ(th::fet::outcomeOf("Time exceeded\n"), th::fet::FetOutcome::TimeExceeded);
  EXPECT_EQ(th::fet::outcomeOf("Cannot precompute - data is wrong - aborting\n"), th::fet::FetOutcome::Impossible);
  EXPECT_EQ(th::fet::outcomeOf(""), th::fet::FetOutcome::Unknown);

  // The text starts with a UTF-8 byte order mark and an XML declaration, and the room's entity
  // must be decoded. The second activity is unplaced, so its day, hour and room, including the
  // self-closing Room, all come back empty.
  const auto placed = th::fet::parseActivities(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<Activities_Timetable>\n<Activity>\n\t<Id>2</Id>\n\t<Day>Mi\xC3\xA9rcoles</"
      "Day>\n\t<Hour>1 (08:00-08:55)</Hour>\n\t<Room>A&amp;1</Room>\n</Activity>\n<Activity>\n\t<Id>3</Id>\n\t<Day></"
      "Day>\n\t<Hour></Hour>\n\t<Room/>\n</Activity>\n</Activities_Timetable>\n");
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0].id, 2);
  EXPECT_EQ(placed[0].day, "Mi\xC3\xA9rcoles");
  EXPECT_EQ(placed[0].room, "A&1");
  EXPECT_TRUE(placed[1].day.empty());

  const std::string list = "<Activities_Timetable>";
  struct Bad {
    std::string xml, text;
  };
  // Each malformed input must fail with the shared prefix plus its own reason: no root element, a
  // non-numeric Id, an Activity left open or an unknown entity.
  const Bad bad[] = {
      {"garbage", "el archivo de actividades no es una lista de actividades de FET (falta <Activities_Timetable>)"},
      {list + "<Activity><Id>x</Id></Activity>",
       "el archivo de actividades no es una lista de actividades de FET (Id no v\xE1lido: 'x')"},
      {list + "<Activity><Id>1</Id>",
       "el archivo de actividades no es una lista de actividades de FET (<Activity> sin cerrar)"},
      {list + "<Activity><Id>1</Id><Day>&bogus;</Day></Activity>",
       "el archivo de actividades no es una lista de actividades de FET (entidad desconocida)"},
  };
  for (const Bad& b : bad) EXPECT_ERROR_TEXT(th::fet::parseActivities(b.xml), b.text);

  // Only the text after "Message: " on that line is kept; the title, the button and the abort line
  // are dropped.
  EXPECT_EQ(th::fet::refusalReason("Title: FET warning\nMessage: Cannot optimize for subgroup X, because the number "
                                   "of hours for subgroup is 31.\n\nPlease modify your data accordingly and try "
                                   "again\nButton 0 text: Skip rest\n\nCannot precompute - data is wrong - aborting\n"),
            "Cannot optimize for subgroup X, because the number of hours for subgroup is 31.");
}

}  // namespace

namespace {

// Sets PATH for the running process, using the Windows CRT call or POSIX setenv, and overwrites
// any existing value.
void setPath(const std::string& value) {
#ifdef _WIN32
  ::_putenv_s("PATH", value.c_str());
#else
  ::setenv("PATH", value.c_str(), 1);
#endif
}

// Without FET (Linux, or transhorvex.exe under Wine) the user is told what to
// install or give, and nothing is written.
TEST_F(TranslationTest, WithoutFetTheUserIsToldWhatToInstall) {
  ExchangeRows rows;
  rows.teachers = {"ANA"};
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "111"}};
  th::test::writeExchange(fs, rows);
  th::fet::GenerateOptions options;
  options.centre = kCentre;
  // The identity host path makes the named program be looked up exactly as given.
  options.hostPath = [](const std::string& path) { return path; };
  // A named program that does not exist is reported by its name.
  options.fetProgram = "no-hay-fet-cl";
  EXPECT_ERROR_TEXT(th::fet::generateTimetable(fs, ui, options),
                    "No se encuentra el programa FET indicado: no-hay-fet-cl");
  // PATH is saved so that emptying it, which leaves fet-cl nowhere to be found, can be undone for
  // later tests. EXPECT rather than ASSERT keeps the restore reachable.
  const char* path = std::getenv("PATH");
  const std::string saved = path ? path : "";
  setPath("");
  // With no program named, the generator searches PATH for fet-cl and, when it finds none, says
  // how to install it.
  options.fetProgram.clear();
  EXPECT_ERROR_TEXT(th::fet::generateTimetable(fs, ui, options),
                    "No se encuentra el generador FET (fet-cl). Inst\xE1lelo con el paquete fet (apt-get install fet) "
                    "o indique el programa con --fet");
  setPath(saved);
  // Neither failure may leave a FET input file or a SOLUC behind.
  EXPECT_FALSE(fs.fileExists(th::fet::kFetInputPath));
  EXPECT_FALSE(fs.fileExists(th::fet::kSolucPath));
}

}  // namespace
