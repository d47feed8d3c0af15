/*
 * Tests the DOS path helpers and DriveMap, which turns DOS paths into host paths under a Wine
 * prefix's dosdevices links and host paths back into DOS paths. The path helpers are checked on
 * plain strings; the DriveMap tests build a temporary prefix, write host files into it, and
 * compare lookups. They cover case-insensitive name matching, names kept as written when missing,
 * code-page to UTF-8 conversion, unmapped drives, round trips, linked drives, picking the most
 * specific drive and reading the prefix and current drive from the environment.
 */
#include "platform/files/dos_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/wine_prefix.h"

namespace th::files {
namespace {

namespace stdfs = std::filesystem;
using test::WinePrefix;

// A DOS path starts with a letter and a colon, or with a backslash; a digit or a bare colon does
// not count.
TEST(DosPath, RecognisesDosForms) {
  for (const char* yes : {"C:\\X", "c:", "C:", "\\HORVEX8\\MIRSAL.chm", "z:x.dbf"}) EXPECT_TRUE(isDosPath(yes)) << yes;
  for (const char* no : {"", "/home/x", "x.dbf", "1:\\x", ":x"}) EXPECT_FALSE(isDosPath(no)) << no;
}

TEST(DosPath, FileNamePartIsTheTextAfterTheLastBackslashOrColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\HXTEMP\\VALENCIA\\centro.dbf", "centro.dbf"},
      {"C:\\HXTEMP\\VALENCIA\\", ""},
      {"C:", ""},
      {"C:grupos.dbf", "grupos.dbf"},
      {"grupos.dbf", "grupos.dbf"},
  };
  for (auto [path, name] : cases) EXPECT_EQ(fileNamePart(path), name) << path;
}

TEST(DosPath, SplitsIntoDriveAndNames) {
  struct Case {
    const char* path;
    char drive;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", 'C', {"HXTEMP", "VALENCIA", "horprof.dbf"}},
      {"c:\\\\grupos.dbf", 'C', {"grupos.dbf"}},  // root folder "C:\" + "\grupos.dbf"
      {"C:", 'C', {}},
      {"C:\\", 'C', {}},
      {"\\HORVEX8\\x", 'D', {"HORVEX8", "x"}},  // the current drive
      {"C:\\A\\.\\B\\..\\C\\", 'C', {"A", "C"}},
      {"C:\\..\\..\\A", 'C', {"A"}},
      {"e:/a/b", 'E', {"a", "b"}},
  };
  for (const Case& c : cases) {
    // 'd' is the current drive, used only for paths that start with a backslash and no drive;
    // letters come back uppercase.
    const auto parts = splitDosPath(c.path, 'd');
    ASSERT_TRUE(parts) << c.path;
    EXPECT_EQ(parts->drive, c.drive) << c.path;
    EXPECT_EQ(parts->names, c.names) << c.path;
  }
  // A host path has no drive and yields an empty result.
  EXPECT_FALSE(splitDosPath("/tmp/x", 'C'));
}

class DriveMapTest : public ::testing::Test {
 protected:
  WinePrefix wine;
  DriveMap map{wine.prefix()};
};

// Each name is matched against existing entries regardless of case and replaced by the spelling on
// disk; doubled and trailing separators are dropped, and a path starting with a backslash uses
// drive C.
TEST_F(DriveMapTest, MatchesExistingNamesWithoutRegardToCase) {
  WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "HORPROF.DBF", "x");
  const std::string c = wine.prefix() + "/dosdevices/c:";
  const std::pair<const char*, std::string> cases[] = {
      {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", c + "/HXTEMP/Valencia/HORPROF.DBF"},
      {"c:\\hxtemp\\valencia", c + "/HXTEMP/Valencia"},
      // Missing names are kept as written, so new files get that name.
      {"C:\\HXTEMP\\VALENCIA\\Nuevo.dbf", c + "/HXTEMP/Valencia/Nuevo.dbf"},
      {"C:\\hxtemp\\Otra\\horprof.dbf", c + "/HXTEMP/Otra/horprof.dbf"},
      {"C:\\\\HXTEMP\\\\valencia\\", c + "/HXTEMP/Valencia"},
      {"C:", c},
      {"C:\\", c},
      {"\\HXTEMP", c + "/HXTEMP"},
  };
  for (const auto& [dos, host] : cases) EXPECT_EQ(map.toHost(dos), host) << dos;
}

TEST_F(DriveMapTest, CodePageNamesMeetUtf8NamesOnDisk) {
  WinePrefix::writeHostFile(wine.driveC() / "A\xC3\xB1o" / "x", "");  // "Año" on disk
  EXPECT_EQ(map.toHost("C:\\A\xD1O\\x"), wine.prefix() + "/dosdevices/c:/A\xC3\xB1o/x");
  EXPECT_EQ(map.toHost("C:\\Se\xF1"
                       "al"),
            wine.prefix() +
                "/dosdevices/c:/Se\xC3\xB1"
                "al");
  EXPECT_EQ(map.toDos((wine.driveC() / "A\xC3\xB1o").string()), "C:\\A\xF1o");
}

TEST_F(DriveMapTest, UnmappedDrivesAndNonDosPathsHaveNoHostPath) {
  EXPECT_FALSE(map.toHost("Q:\\x"));
  EXPECT_FALSE(map.toHost("/etc/passwd"));
  EXPECT_FALSE(map.toHost("x.dbf"));
  // A fresh prefix has only drive C mapped.
  EXPECT_EQ(map.drives(), std::vector<char>{'C'});
}

TEST_F(DriveMapTest, HostPathsOnADriveRoundTrip) {
  stdfs::create_directories(wine.driveC() / "MirSal");
  WinePrefix::writeHostFile(wine.driveC() / "MirSal" / "grupos.dbf", "g");
  EXPECT_EQ(map.toDos((wine.driveC() / "MirSal" / "grupos.dbf").string()), "C:\\MirSal\\grupos.dbf");
  EXPECT_EQ(map.toDos((wine.driveC() / "MirSal" / "nuevo" / "x.dbf").string()), "C:\\MirSal\\nuevo\\x.dbf");
  EXPECT_EQ(map.toDos(wine.driveC().string()), "C:\\");
  EXPECT_EQ(map.toDos(wine.prefix() + "/dosdevices/c:/MirSal/../MirSal/."), "C:\\MirSal");
  EXPECT_FALSE(map.toDos(wine.prefix()));
  const auto host = map.toHost("c:\\MIRSAL\\GRUPOS.DBF");
  ASSERT_TRUE(host);
  EXPECT_EQ(map.toDos(*host), "C:\\MirSal\\grupos.dbf");
}

TEST_F(DriveMapTest, ALinkedDriveMapsBothWays) {
  WinePrefix other;
  WinePrefix::writeHostFile(other.root() / "escuela" / "Datos" / "ALUMNOS.DBF", "a");
  wine.mapDrive('d', other.root() / "escuela");
  // The map was built before mapDrive, yet it lists D, so drive links are read when asked for, not
  // fixed at construction.
  EXPECT_EQ(map.drives(), (std::vector<char>{'C', 'D'}));
  const auto host = map.toHost("D:\\datos\\alumnos.dbf");
  ASSERT_TRUE(host);
  EXPECT_EQ(WinePrefix::readHostFile(*host), "a");
  EXPECT_EQ(map.toDos(*host), "D:\\Datos\\ALUMNOS.DBF");
  // Reached through the link target too, and through a relative path.
  EXPECT_EQ(map.toDos((other.root() / "escuela" / "Datos").string()), "D:\\Datos");
  const auto cwd = stdfs::current_path();
  stdfs::current_path(other.root() / "escuela");
  // A relative host path is taken from the working directory, which is restored right after.
  EXPECT_EQ(map.toDos("Datos/ALUMNOS.DBF"), "D:\\Datos\\ALUMNOS.DBF");
  stdfs::current_path(cwd);
}

TEST_F(DriveMapTest, TheMostSpecificDriveWins) {
  // Z maps to "/", which also contains drive C's folder; the longer, deeper match is chosen, so C
  // wins for files under it.
  wine.mapDrive('z', "/");
  EXPECT_EQ(map.toDos((wine.driveC() / "x.dbf").string()), "C:\\x.dbf");
  EXPECT_EQ(map.toDos("/usr"), "Z:\\usr");
  EXPECT_EQ(map.toDos("/"), "Z:\\");
}

TEST_F(DriveMapTest, TheEnvironmentGivesPrefixAndCurrentDrive) {
  stdfs::create_directories(wine.driveC() / "MIRSAL");
  const auto cwd = stdfs::current_path();
  const char* old = std::getenv("WINEPREFIX");
  const std::string saved = old ? old : "";
  ::setenv("WINEPREFIX", wine.prefix().c_str(), 1);
  // E's target lies inside drive C, so a working directory there matches both drives and E, being
  // deeper, is chosen.
  wine.mapDrive('e', wine.root() / "drive_c" / "MIRSAL");

  stdfs::current_path(wine.driveC() / "MIRSAL");
  const DriveMap inE = DriveMap::fromEnvironment();
  stdfs::current_path(wine.root());
  const DriveMap outside = DriveMap::fromEnvironment();
  // The working directory and WINEPREFIX are restored before any expectation runs, so a failing
  // check cannot leave them changed for later tests.
  stdfs::current_path(cwd);
  if (old) {
    ::setenv("WINEPREFIX", saved.c_str(), 1);
  } else {
    ::unsetenv("WINEPREFIX");
  }

  EXPECT_EQ(inE.winePrefix(), wine.prefix());
  EXPECT_EQ(inE.currentDrive(), 'E');
  // A working directory outside every drive falls back to C.
  EXPECT_EQ(outside.currentDrive(), 'C');
  EXPECT_EQ(inE.toHost("\\x.dbf"), wine.prefix() + "/dosdevices/e:/x.dbf");
}

}  // namespace
}  // namespace th::files
