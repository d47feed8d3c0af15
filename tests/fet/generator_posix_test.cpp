// The generation with the real fet-cl (installed by the test command) on
// small schools in a throw-away drive C:, and with stand-ins for a FET that
// crashes, hangs or writes nonsense. SOLUC.DBF changes only when FET found a
// complete timetable.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "fet/exchange_tables.h"
#include "fet/fet_file.h"
#include "fet/generator.h"
#include "platform/files/host_file_system.h"
#include "support/error_text.h"
#include "support/school_fixture.h"
#include "support/wine_prefix.h"

namespace {

using th::fet::GenerateResult;
using th::test::ExchangeRows;
using th::test::Record;

class GeneratorTest : public ::testing::Test {
 protected:
  // `grace`: how long FET may take past its limit to write its results.
  GenerateResult generate(const ExchangeRows& rows, int timeLimit = 60, const std::string& program = {},
                          int grace = th::fet::kFetGrace) {
    th::test::writeExchange(fs, rows);
    th::fet::GenerateOptions options;
    options.centre = th::test::kCentre;
    options.timeLimit = timeLimit;
    options.fetProgram = program;
    options.seed = 7;
    options.grace = grace;
    options.hostPath = [this](const std::string& path) { return fs.hostPath(path); };
    return th::fet::generateTimetable(fs, ui, options);
  }
  std::filesystem::path soluc() const { return prefix.driveC() / "HXTEMP" / "SOLUC.DBF"; }
  // A SOLUC.DBF from before, which only a complete timetable may replace.
  void previousSoluc() { prefix.writeHostFile(soluc(), "SOLUC anterior"); }
  // A stand-in for fet-cl: a shell script with this body ($out: the output folder).
  std::string fakeFet(const std::string& body) {
    const auto path = prefix.root() / "fake-fet-cl";
    prefix.writeHostFile(
        path, "#!/bin/sh\nfor a; do case $a in --outputdir=*) out=${a#--outputdir=};; esac; done\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  th::test::WinePrefix prefix;
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.prefix())};
  th::test::RecordingUi ui;
};

ExchangeRows smallSchool() {
  ExchangeRows rows;
  rows.teachers = {"ANA", "LUIS", "PEP", "MAR"};
  rows.rooms = {"A1", "A2", "A3"};
  rows.groups = {{"M", "ESO", "1", "A"}, {"M", "ESO", "1", "B"}};
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "1111"},   {"MAT", "LUIS", "ESO", "1", "A", "1111"},
                {"MAT", "ANA", "ESO", "1", "B", "1111"},   {"ING", "PEP", "ESO", "1", "A", "111"},
                {"ING", "PEP", "ESO", "1", "B", "111"},    {"CAS", "MAR", "ESO", "1", "A", "111"},
                {"CAS", "LUIS", "ESO", "1", "B", "11111"}, {"TUT", "", "ESO", "1", "A", "1"}};
  return rows;
}

TEST_F(GeneratorTest, RealFetPlacesEverySessionOfEveryTeacher) {
  ASSERT_TRUE(th::fet::fetProgram("")) << "fet-cl is not installed (Debian package fet)";
  const ExchangeRows rows = smallSchool();
  const GenerateResult r = generate(rows);
  ASSERT_EQ(r.status, GenerateResult::Status::Done);
  EXPECT_EQ(r.activities, 4u + 4u + 3u + 3u + 3u + 5u + 1u);  // MAT of 1A taught together: 4, not 8
  EXPECT_TRUE(fs.fileExists(th::fet::kFetInputPath));

  const std::vector<Record> solution = th::test::readTable(fs, th::fet::kSolucPath);
  ASSERT_EQ(solution.size(), r.solucRows);
  std::map<std::tuple<std::string, std::string, std::string>, int> perRow;
  std::set<std::tuple<std::string, std::string, std::string>> taken;  // slot, kind, who
  std::map<std::pair<std::string, std::string>, std::set<std::string>> days;
  std::map<std::string, std::set<std::string>> slotsOfMat1A;
  for (const Record& s : solution) {
    ++perRow[{s.at("ASIG"), s.at("PROF"), s.at("GRUPO")}];
    const std::string slot = s.at("DIA") + "/" + s.at("HORA");
    EXPECT_GE(std::stoi(s.at("DIA")), 1);
    EXPECT_LE(std::stoi(s.at("DIA")), 5);
    EXPECT_GE(std::stoi(s.at("HORA")), 1);
    EXPECT_LE(std::stoi(s.at("HORA")), 6);
    EXPECT_TRUE(s.at("AULA") == "A1" || s.at("AULA") == "A2" || s.at("AULA") == "A3") << s.at("AULA");
    EXPECT_EQ(s.at("NIVEL") + s.at("CURSO"), "ESO1");
    if (!s.at("PROF").empty()) {
      EXPECT_TRUE(taken.emplace(slot, "prof", s.at("PROF")).second) << slot;
    }
    days[{s.at("ASIG"), s.at("PROF") + s.at("GRUPO")}].insert(s.at("DIA"));
    if (s.at("ASIG") == "MAT" && s.at("GRUPO") == "A") slotsOfMat1A[s.at("PROF")].insert(slot + s.at("AULA"));
    // A group and a room hold one class at a time (the teachers of a class
    // taught together share it).
    const bool together = s.at("ASIG") == "MAT" && s.at("GRUPO") == "A";
    if (!together || s.at("PROF") == "ANA") {
      EXPECT_TRUE(taken.emplace(slot, "group", s.at("GRUPO")).second) << slot;
      EXPECT_TRUE(taken.emplace(slot, "room", s.at("AULA")).second) << slot;
    }
  }
  for (const th::test::Row& a : rows.asigt) EXPECT_EQ((perRow[{a[0], a[1], a[4]}]), int(a[5].size())) << a[0] << a[1];
  // Taught together: the same periods and room.
  EXPECT_EQ(slotsOfMat1A["ANA"], slotsOfMat1A["LUIS"]);
  // Spread over the week: four sessions on four days.
  EXPECT_EQ((days[{"MAT", "ANAA"}].size()), 4u);
  EXPECT_EQ((days[{"ING", "PEPB"}].size()), 3u);
  EXPECT_FALSE(fs.fileExists(th::fet::kSolucAside));
}

TEST_F(GeneratorTest, DataFetRefusesIsNamedInItsOwnWordsAndSolucKept) {
  ASSERT_TRUE(th::fet::fetProgram(""));
  previousSoluc();
  ExchangeRows rows;
  rows.periods = 2;
  rows.periodShifts = {"M", "T"};  // 1ESO A (M) has only period 1 of each day
  rows.teachers = {"ANA"};
  rows.rooms = {"A1"};
  rows.groups = {{"M", "ESO", "1", "A"}};
  rows.asigt = {{"MAT", "ANA", "ESO", "1", "A", "111111"}};
  const GenerateResult r = generate(rows);
  EXPECT_EQ(r.status, GenerateResult::Status::DoesNotFit);
  EXPECT_TRUE(r.findings.empty());
  EXPECT_NE(r.fetReason.find("1ESO A (M)"), std::string::npos) << r.fetReason;
  EXPECT_EQ(prefix.readHostFile(soluc()), "SOLUC anterior");
}

// Every group and every teacher busy in every period: no timetable in a second.
TEST_F(GeneratorTest, TimeLimitLeavesThePreviousSolution) {
  ASSERT_TRUE(th::fet::fetProgram(""));
  previousSoluc();
  ExchangeRows rows;
  const int n = 20;
  for (int i = 0; i < n; ++i) {
    rows.teachers.push_back("T" + std::to_string(i));
    rows.rooms.push_back("R" + std::to_string(i));
    rows.groups.push_back({"", "ESO", std::to_string(i % 4 + 1), std::string(1, char('A' + i / 4))});
  }
  const char* subjects[] = {"MAT", "ING", "CAS", "VAL", "FIS", "BIO", "GEO", "EF", "MUS", "TEC"};
  for (int g = 0; g < n; ++g)
    for (int k = 0; k < 10; ++k) {
      const th::test::Row& group = rows.groups[std::size_t(g)];
      rows.asigt.push_back({subjects[k], rows.teachers[std::size_t((g + k) % n)], "ESO", group[2], group[3], "111"});
    }
  // And a knot no search can untie, however fast the machine: three classes
  // of 15 sessions taught together by two of three full-time teachers each
  // pairwise share a teacher, 45 sessions that need 45 different periods of
  // 30, while no teacher and no group has more than the week holds.
  const std::string fifteen(15, '1');
  for (const char* t : {"X", "Y", "Z"}) rows.teachers.push_back(t);
  for (const char* room : {"R20", "R21"}) rows.rooms.push_back(room);
  const char* pairs[][2] = {{"X", "Y"}, {"Y", "Z"}, {"X", "Z"}};
  for (int i = 0; i < 3; ++i) {
    const std::string letter(1, char('X' + i));
    rows.groups.push_back({"", "BAC", "1", letter});
    for (const char* t : pairs[i]) rows.asigt.push_back({"LAB", t, "BAC", "1", letter, fifteen});
  }
  const GenerateResult r = generate(rows, 1);
  ASSERT_EQ(r.status, GenerateResult::Status::TimeExceeded) << r.fetReason << r.findings.size();
  EXPECT_EQ(r.activities, 600u + 45u);
  EXPECT_GT(r.unplaced, 0u);
  EXPECT_LE(r.unplaced, 645u);
  EXPECT_EQ(prefix.readHostFile(soluc()), "SOLUC anterior");
}

TEST_F(GeneratorTest, AFetThatFailsIsAnErrorNamingItsLog) {
  const std::string log = "su registro: C:\\HXTEMP\\FET\\fet-cl.log";
  struct Case {
    const char* what;
    std::string body;
    std::string text;
  };
  const Case cases[] = {
      {"crashes", "echo roto; exit 3", "FET ha terminado sin dar resultado (estado 3); " + log},
      {"writes nonsense",
       "mkdir -p $out/logs $out/timetables/HORARIO; echo 'Simulation successful' > $out/logs/result.txt; "
       "echo basura > $out/timetables/HORARIO/HORARIO_activities.xml",
       "No se puede leer el resultado de FET: el archivo de actividades no es una lista de actividades de FET (falta "
       "<Activities_Timetable>); " +
           log},
      {"leaves sessions out of a success",
       "mkdir -p $out/logs $out/timetables/HORARIO; echo 'Simulation successful' > $out/logs/result.txt; "
       "echo '<Activities_Timetable></Activities_Timetable>' > $out/timetables/HORARIO/HORARIO_activities.xml",
       "No se puede leer el resultado de FET: la actividad 1 no tiene d\xED"
       "a, hora o aula; su registro: "
       "C:\\HXTEMP\\FET\\timetables\\HORARIO\\HORARIO_activities.xml"},
      {"hangs", "exec sleep 20",
       "FET no ha terminado en el tiempo l\xEDmite (1 s) m\xE1s 1 s de margen y se ha detenido; " + log},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    previousSoluc();
    EXPECT_ERROR_TEXT(generate(smallSchool(), 1, fakeFet(c.body), 1), c.text);
    EXPECT_EQ(prefix.readHostFile(soluc()), "SOLUC anterior");
  }
}

TEST_F(GeneratorTest, NoFetSaysWhatToInstall) {
  EXPECT_ERROR_TEXT(generate(smallSchool(), 1, "/no/hay/fet-cl"),
                    "No se encuentra el programa FET indicado: /no/hay/fet-cl");
  const std::string path = ::getenv("PATH") ? ::getenv("PATH") : "";
  ::setenv("PATH", prefix.root().c_str(), 1);
  EXPECT_ERROR_TEXT(generate(smallSchool()),
                    "No se encuentra el generador FET (fet-cl). Inst\xE1lelo con el paquete fet (apt-get install fet) "
                    "o indique el programa con --fet");
  ::setenv("PATH", path.c_str(), 1);
  // Nothing is run before the demand check: a school that cannot fit is said
  // to be so even without FET.
  ExchangeRows rows = smallSchool();
  rows.periods = 1;
  ::setenv("PATH", prefix.root().c_str(), 1);
  const GenerateResult r = generate(rows);
  ::setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(r.status, GenerateResult::Status::DoesNotFit);
  EXPECT_FALSE(r.findings.empty());
  EXPECT_FALSE(fs.fileExists(th::fet::kFetInputPath));
}

}  // namespace
