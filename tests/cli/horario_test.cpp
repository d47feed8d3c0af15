// `transhorvex horario` and `import --report` on a demo school: the report is
// written where asked, holds a timetable per group, teacher and room of the
// school's tables, and never changes the school folder.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "standin_generator.h"
#include "support/cli_run.h"
#include "support/school_fixture.h"
#include "support/wine_prefix.h"

namespace {

namespace stdfs = std::filesystem;
using th::test::CommandRun;
using th::test::readTable;
using th::test::Record;

std::string bytesOf(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::size_t count(const std::string& page, const std::string& what) {
  std::size_t n = 0;
  // Each search starts one past the last match, so overlapping matches are all counted.
  for (auto at = page.find(what); at != std::string::npos; at = page.find(what, at + 1)) ++n;
  return n;
}

// A summary figure of the report ("Sesiones movidas" -> its number).
long figure(const std::string& page, const std::string& label) {
  std::smatch m;
  // Returns -1 when the page has no row for the label, so a missing figure breaks the sums in the
  // dry-run test instead of throwing. The label goes into the regex unescaped, so it must hold no
  // regex metacharacters. For example, "<th>Sesiones movidas</th><td>12</td>" gives 12.
  if (!std::regex_search(page, m, std::regex("<th>" + label + "</th><td>([0-9]+)</td>"))) return -1;
  return std::stol(m[1].str());
}

class HorarioCommandTest : public ::testing::Test {
 protected:
  // Writes a fresh demo school into C:\MIRSAL on the prefix's drive before every test.
  void SetUp() override { th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 200, 1); }
  CommandRun run(const std::string& args) { return th::test::runCli(wine.root(), args); }
  // Maps each file name in the school folder to its bytes; tests compare two of these maps to
  // prove the folder was left byte for byte as it was.
  std::map<std::string, std::string> schoolFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : stdfs::directory_iterator(wine.driveC() / "MIRSAL"))
      files[e.path().filename()] = bytesOf(e.path());
    return files;
  }
  // Empty values are skipped, so periods with no group or room add no timetable.
  std::set<std::string> distinct(const std::string& table, const std::string& field) {
    std::set<std::string> values;
    for (const Record& r : readTable(fs, table))
      if (!r.at(field).empty()) values.insert(r.at(field));
    return values;
  }

  th::test::WinePrefix wine;
  // Declared after `wine` so it is built after it, because the drive map needs the prefix.
  th::files::HostFileSystem fs{th::files::DriveMap(wine.prefix())};
};

TEST_F(HorarioCommandTest, WritesATimetablePerGroupTeacherAndRoomAndLeavesTheSchoolAlone) {
  const auto before = schoolFiles();
  const CommandRun r = run("horario --school 'C:\\MIRSAL'");
  ASSERT_EQ(r.status, 0) << r.err;
  // Without --out the report goes to C:\HXTEMP\horario.html, the path the command prints.
  EXPECT_NE(r.out.find("Informe del horario: C:\\HXTEMP\\horario.html"), std::string::npos) << r.out;
  const std::string page = bytesOf(wine.driveC() / "HXTEMP" / "horario.html");
  const std::set<std::string> groups = distinct("C:\\MIRSAL\\horgrup.dbf", "CODGRUP");
  std::set<std::string> teachers;  // an empty DNI too: the timetable of the periods without teacher
  // Unlike `distinct`, empty DNIs are kept here, so the heading count matches one teacher
  // timetable per value including the empty one.
  for (const Record& row : readTable(fs, "C:\\MIRSAL\\horgrup.dbf")) teachers.insert(row.at("DNI"));
  // Makes sure the per-group check below covers several groups, not an empty or trivial set.
  ASSERT_GT(groups.size(), 5u);
  for (const std::string& g : groups)
    EXPECT_EQ(count(page, "<h2>Grupo " + th::text::cp1252ToUtf8(g) + "</h2>"), 1u) << g;
  EXPECT_EQ(count(page, "<h2>Profesor: "), teachers.size());
  // The demo school's own timetable has no rooms yet.
  EXPECT_EQ(count(page, "<h2>Aula "), distinct("C:\\MIRSAL\\horgrup.dbf", "CODAULA").size());
  EXPECT_EQ(schoolFiles(), before);
}

TEST_F(HorarioCommandTest, OneTimetableAndItsErrors) {
  // Takes the first group in the set's sorted order; it is converted to UTF-8 both for the command
  // line and for the page check.
  const std::string group = th::text::cp1252ToUtf8(*distinct("C:\\MIRSAL\\horgrup.dbf", "CODGRUP").begin());
  CommandRun r = run(
      fmt::format("horario --school 'C:\\MIRSAL' --group '{}' --out '{}'", group, (wine.root() / "uno.html").string()));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string page = bytesOf(wine.root() / "uno.html");
  EXPECT_EQ(count(page, "<section class=\"horario\""), 1u);
  EXPECT_EQ(count(page, "<h2>Grupo " + group + "</h2>"), 1u);

  r = run("horario --school 'C:\\MIRSAL' --group 9ZZZZ");
  // An unknown group is exit 1, while the lines below, with bad or conflicting options or a school
  // folder that does not exist, are exit 2.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("El horario no tiene ninguna sesi\u00f3n del grupo '9ZZZZ'"), std::string::npos) << r.err;
  EXPECT_EQ(run("horario --school 'C:\\MIRSAL' --group X --teacher 1").status, 2);
  EXPECT_EQ(run("horario --school 'C:\\MIRSAL' --teacher 12A").status, 2);
  EXPECT_EQ(run("horario --school /nowhere/at/all").status, 2);
}

TEST_F(HorarioCommandTest, ADryRunImportReportsTheChangesWithoutTouchingTheSchool) {
  ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
  th::tools::writeStandinSolution(fs, 3);
  std::string abrev;
  // The teacher with DNI "0" is answered with --dni so that the import does not stop at the
  // review.
  for (const Record& p : readTable(fs, "C:\\HXTEMP\\PROFT.DBF"))
    if (p.at("DNI") == "0") abrev = p.at("ABREV");
  const auto before = schoolFiles();
  const CommandRun r = run(fmt::format("import --school 'C:\\MIRSAL' --dni '{}=12345678' --dry-run --report '{}'",
                                       th::text::cp1252ToUtf8(abrev), (wine.root() / "cambios.html").string()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(schoolFiles(), before);
  const std::string page = bytesOf(wine.root() / "cambios.html");
  // Every session of either timetable is counted once on its side.
  const long current = long(readTable(fs, "C:\\MIRSAL\\horgrup.dbf").size());
  const long rebuilt = long(readTable(fs, "C:\\HXTEMP\\VALENCIA\\horgrup.dbf").size());
  const long added = figure(page, "Sesiones a\u00f1adidas"), removed = figure(page, "Sesiones quitadas"),
             moved = figure(page, "Sesiones movidas"), same = figure(page, "Sesiones sin cambios");
  ASSERT_GE(added, 0);
  EXPECT_EQ(removed + moved + same, current);
  EXPECT_EQ(added + moved + same, rebuilt);
  EXPECT_EQ(count(page, "<section class=\"horario\"") > 0, true);
}

}  // namespace
