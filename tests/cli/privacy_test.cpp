// What the runs make from a school's data is as private as the school keeps
// it: a school whose tables only their owner may read gets, under C:\HXTEMP,
// nothing that anybody else may read (the working copy with the students'
// DNIs, the generator's tables, the backups, the reports, the journals), and
// folders that nobody else may open when the school's folder is so.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "standin_generator.h"
#include "support/cli_run.h"
#include "support/school_fixture.h"
#include "support/wine_prefix.h"

namespace {

namespace stdfs = std::filesystem;

mode_t modeOf(const stdfs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

void setMode(const stdfs::path& path, mode_t mode) { ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path; }

// Every file and folder under `root` that allows group or others more than
// `files` and `folders` (mode & 077), with its mode. SOLUC.DBF is the
// generator's, not this program's.
std::vector<std::string> tooOpen(const stdfs::path& root, mode_t files, mode_t folders) {
  std::vector<std::string> found;
  for (const auto& entry : stdfs::recursive_directory_iterator(root)) {
    if (entry.path().filename().string().starts_with("SOLUC.")) continue;
    const mode_t allowed = entry.is_directory() ? folders : files;
    const mode_t mode = modeOf(entry.path());
    if ((mode & 077 & ~allowed) != 0) found.push_back(fmt::format("{} {:o}", entry.path().string(), mode));
  }
  return found;
}

class PrivateCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 60, 1);
    ::umask(022);  // the usual one: the files would otherwise be made 644
  }

  // The school's tables and its folder at these modes.
  void protectSchool(mode_t tables, mode_t folder) {
    for (const auto& entry : stdfs::directory_iterator(school())) setMode(entry.path(), tables);
    setMode(school(), folder);
  }

  // Export, the generator, import with its report, and the timetable report:
  // every file the runs write.
  void runEverything() {
    ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
    th::tools::writeStandinSolution(fs, 3);
    std::string dnis;
    for (const th::test::Record& r : th::test::readTable(fs, "C:\\HXTEMP\\PROFT.DBF"))
      if (r.at("DNI") == "0") dnis += fmt::format(" --dni '{}=12345678'", th::text::cp1252ToUtf8(r.at("ABREV")));
    const th::test::CommandRun imported =
        run("import --school 'C:\\MIRSAL' --force --report 'C:\\HXTEMP\\cambios.html'" + dnis);
    ASSERT_EQ(imported.status, 0) << imported.err;
    ASSERT_EQ(run("horario --school 'C:\\MIRSAL'").status, 0);
    ASSERT_EQ(run("stage --school 'C:\\MIRSAL'").status, 0);
  }

  th::test::CommandRun run(const std::string& args) { return th::test::runCli(prefix.root(), args); }
  stdfs::path school() const { return prefix.driveC() / "MIRSAL"; }
  stdfs::path exchange() const { return prefix.driveC() / "HXTEMP"; }

  th::test::WinePrefix prefix;
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.prefix())};
};

TEST_F(PrivateCopiesTest, TablesOnlyTheirOwnerReadsLeaveNothingThatOthersRead) {
  protectSchool(0600, 0700);
  runEverything();
  // The runs made every kind of file the school's data goes into.
  for (const char* made : {"VALENCIA/alumnos.dbf", "PROFT.DBF", "ALUMNOST.DBF", "ASIGVALT.MDX", "cambios.html",
                           "horario.html", "COPIAS", "TRANSHORVEX.LCK"})
    EXPECT_TRUE(stdfs::exists(exchange() / made)) << made;
  EXPECT_EQ(tooOpen(exchange(), 0, 0), std::vector<std::string>{});
  EXPECT_EQ(modeOf(exchange()) & 077, 0u);
  // The school's own tables keep their modes through the write-back.
  EXPECT_EQ(modeOf(school() / "horgrup.dbf"), 0600u);
}

TEST_F(PrivateCopiesTest, TheGroupReadsAtMostWhatItReadsOfTheSchool) {
  // Tables the school's group may read, one of them kept from it: nothing
  // made from the school is open to the group (the intersection), while the
  // folders may be what the school's folder is.
  protectSchool(0640, 0750);
  setMode(school() / "alumnos.dbf", 0600);
  runEverything();
  EXPECT_EQ(tooOpen(exchange(), 0, 050), std::vector<std::string>{});
  EXPECT_EQ(modeOf(school() / "horprof.dbf"), 0640u);
}

TEST_F(PrivateCopiesTest, FilesLeftOpenByEarlierRunsAreNarrowedWhenMadeAgain) {
  // An older version wrote C:\HXTEMP at 644: each file made again from the
  // school's data is narrowed, also the tables that replace the old export.
  protectSchool(0600, 0755);
  stdfs::create_directories(exchange() / "VALENCIA");
  for (const char* old :
       {"PROFT.DBF", "ASIGVALT.DBF", "ASIGVALT.MDX", "horario.html", "TRANSHORVEX.LCK", "VALENCIA/alumnos.dbf"}) {
    th::test::WinePrefix::writeHostFile(exchange() / old, "antiguo");
    setMode(exchange() / old, 0644);
  }
  ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
  ASSERT_EQ(run("horario --school 'C:\\MIRSAL'").status, 0);
  EXPECT_EQ(tooOpen(exchange(), 0, 055), std::vector<std::string>{});
}

}  // namespace
