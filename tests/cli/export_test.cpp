// `transhorvex export` end to end on a demo school on a Wine-style drive: the
// nine tables written, their row counts printed, the independent engine able
// to open them; errors and usage as exit codes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "demo_school.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "support/cli_run.h"
#include "support/probe.h"

namespace {

namespace stdfs = std::filesystem;

using th::test::CommandRun;

class ExportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix = stdfs::temp_directory_path() / fmt::format("th-export-cli-{}", ::getpid());
    stdfs::create_directories(prefix / "drive_c");
    stdfs::create_directories(prefix / "dosdevices");
    stdfs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  }
  void TearDown() override { stdfs::remove_all(prefix); }

  CommandRun run(const std::string& args) { return th::test::runCli(prefix, args); }
  std::string host(const std::string& relative) const { return (prefix / "drive_c" / relative).string(); }

  stdfs::path prefix;
};

TEST_F(ExportCommandTest, ExportsADemoSchool) {
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 200, 3);
  CommandRun r = run("export --school 'C:\\MIRSAL' --lang CASTELLANO");
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* table :
       {"ASIGVALT", "ASIGNOMT", "PROFT", "AULAT", "ALUMNOST", "ASIGCURT", "GRUPOST", "CURSOST", "ASIGT"}) {
    EXPECT_NE(r.out.find(fmt::format("C:\\HXTEMP\\{}.DBF", table)), std::string::npos) << table << "\n" << r.out;
    EXPECT_TRUE(stdfs::exists(host(fmt::format("HXTEMP/{}.DBF", table)))) << table;
  }
  EXPECT_NE(r.out.find("filas"), std::string::npos);
  // Castilian names were chosen.
  CommandRun shown = run("show 'C:\\HXTEMP\\ASIGVALT.DBF' --index CODVALEN");
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_NE(shown.out.find("Matem\u00e1ticas"), std::string::npos);

  if (!th::test::probeProgram()) GTEST_SKIP() << "dbfprobe cannot be built here (no Free Pascal compiler)";
  th::test::ProbeResult verified = th::test::runProbe({"verify", host("HXTEMP/ASIGVALT.DBF")});
  ASSERT_EQ(verified.exitCode, 0) << verified.errors;
  ASSERT_EQ(verified.lines.size(), 2u);
  EXPECT_NE(verified.lines[0].find("\"tag\":\"COD\""), std::string::npos);
  EXPECT_NE(verified.lines[1].find("\"tag\":\"CODVALEN\""), std::string::npos);
  for (const std::string& line : verified.lines) {
    EXPECT_NE(line.find("\"order_violations\":0"), std::string::npos) << line;
    EXPECT_NE(line.find("\"findkey_misses\":0"), std::string::npos) << line;
  }
  for (const char* table : {"ASIGNOMT", "PROFT", "AULAT", "ALUMNOST", "ASIGCURT", "GRUPOST", "CURSOST", "ASIGT"}) {
    th::test::ProbeResult schema = th::test::runProbe({"schema", host(fmt::format("HXTEMP/{}.DBF", table))});
    EXPECT_EQ(schema.exitCode, 0) << table << ": " << schema.errors;
  }
}

TEST_F(ExportCommandTest, TakesTheSchoolAsAHostPathOnAMappedDrive) {
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  th::tools::writeDemoSchool(fs, "C:\\Escola", 60, 5);
  CommandRun r = run("export --school '" + host("Escola") + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(stdfs::exists(host("HXTEMP/VALENCIA/asignat.dbf")));
  EXPECT_TRUE(stdfs::exists(host("HXTEMP/ASIGT.DBF")));
}

TEST_F(ExportCommandTest, ErrorsAndUsage) {
  // A folder without MIRSAL's tables: nothing to copy, and the first table
  // the export opens is missing.
  stdfs::create_directories(host("EMPTY"));
  CommandRun missing = run("export --school 'C:\\EMPTY'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("No se encuentra el archivo"), std::string::npos) << missing.err;
  EXPECT_EQ(missing.err.rfind("transhorvex: ", 0), 0u) << missing.err;
  // The school's table that is missing is named, with the way out.
  EXPECT_NE(missing.err.find("No se encuentra el archivo\nC:\\EMPTY\\asignat.dbf\nLa carpeta C:\\EMPTY no tiene esta "
                             "tabla de MIRSAL: indique con --school la carpeta de datos del centro"),
            std::string::npos)
      << missing.err;
  EXPECT_EQ(missing.err.find("HXTEMP\\VALENCIA"), std::string::npos) << missing.err;
  // No such folder: refused before anything is touched.
  EXPECT_EQ(run("export --school 'C:\\NOWHERE'").status, 2);
  stdfs::create_directories(host("HXTEMP/VALENCIA"));
  CommandRun working = run("export --school 'C:\\HXTEMP\\Valencia'");
  EXPECT_EQ(working.status, 1);
  EXPECT_EQ(run("export --school /nowhere-on-any-drive").status, 2);
  EXPECT_EQ(run("export").status, 2);
  EXPECT_EQ(run("export --school").status, 2);
}

// The school's table bytes, to damage them as a disk or another program might.
std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
std::uint32_t get32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + std::size_t(i)]);
  return v;
}
unsigned get16(const std::string& b, std::size_t at) { return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8; }

// Rows of a damaged school table that the engine skips, or a count it
// doubts, are said on stderr naming the school's file; the export goes on
// with what other dBase readers read.
TEST_F(ExportCommandTest, RowsOfADamagedTableAreNeverDroppedInSilence) {
  const struct {
    std::string name;
    void (*damage)(std::string& bytes);
    std::string said;
  } cases[] = {
      {"count one short",
       [](std::string& b) {
         const std::uint32_t n = get32(b, 4) - 1;
         for (int i = 0; i < 4; ++i) b[4 + std::size_t(i)] = char((n >> (8 * i)) & 0xFF);
       },
       "C:\\{school}\\profesor.dbf: la cabecera dice {n1} registros, pero el archivo tiene sitio para {n}; se leen "
       "{n1}"},
      {"end mark for a row's flag", [](std::string& b) { b[get16(b, 8) + get16(b, 10)] = '\x1A'; },
       "C:\\{school}\\profesor.dbf: marca de fin de archivo (0x1A) en lugar del registro 2; la cabecera dice {n} "
       "registros, se leen 1"},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string school = fmt::format("ESCUELA{}", ++number);
    th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
    th::tools::writeDemoSchool(fs, "C:\\" + school, 40, 2);
    std::string bytes = readBytes(host(school + "/profesor.dbf"));
    const std::uint32_t rows = get32(bytes, 4);
    c.damage(bytes);
    writeBytes(host(school + "/profesor.dbf"), bytes);
    const CommandRun r = run("export --school 'C:\\" + school + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string said =
        fmt::format(fmt::runtime(c.said), fmt::arg("school", school), fmt::arg("n", rows), fmt::arg("n1", rows - 1));
    EXPECT_NE(r.err.find(said), std::string::npos) << said << "\n" << r.err;
    EXPECT_NE(r.err.find("algunas tablas del centro est\u00e1n da\u00f1adas"), std::string::npos) << r.err;
  }
  // A sound school says nothing of the kind.
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  th::tools::writeDemoSchool(fs, "C:\\SANA", 40, 2);
  const CommandRun sound = run("export --school 'C:\\SANA'");
  ASSERT_EQ(sound.status, 0) << sound.err;
  EXPECT_EQ(sound.err.find("da\u00f1adas"), std::string::npos) << sound.err;
}

// An error about a school table names the school's file, never a part of
// the program (a table component).
TEST_F(ExportCommandTest, AMissingFieldNamesTheSchoolFile) {
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 40, 2);
  std::string bytes = readBytes(host("MIRSAL/alumnos.dbf"));
  const std::size_t at = bytes.find("CODCUR");
  ASSERT_LT(at, std::size_t(get16(bytes, 8)));
  bytes[at + 5] = 'X';  // CODCUX: the field the export reads is gone
  writeBytes(host("MIRSAL/alumnos.dbf"), bytes);
  const CommandRun r = run("export --school 'C:\\MIRSAL'");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("transhorvex: No se encuentra el campo 'Codcur'", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("C:\\MIRSAL\\alumnos.dbf"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("wwTable"), std::string::npos) << r.err;
}

// A school folder longer than the system takes is said so, naming its
// start, not as a folder on no drive.
TEST_F(ExportCommandTest, ASchoolPathLongerThanTheSystemTakesIsSaidSo) {
  const std::string longName(300, 'a');
  const std::string longPath = "/tmp/" + std::string(5000, 'b');
  const struct {
    std::string school, said;
  } cases[] = {
      {host(longName), "es m\u00e1s larga de lo que admite el sistema"},
      {longPath, "es m\u00e1s larga de lo que admite el sistema"},
      {"C:\\" + longName, "es m\u00e1s larga de lo que admite el sistema"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.school.substr(0, 40));
    for (const std::string command : {"export", "horario"}) {
      const CommandRun r = run(command + " --school '" + c.school + "'");
      EXPECT_EQ(r.status, 2) << r.err;
      EXPECT_EQ(r.err.rfind("transhorvex: --school: la ruta ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
      EXPECT_EQ(r.err.find("ninguna unidad"), std::string::npos) << r.err;
      EXPECT_LT(r.err.size(), 600u) << r.err;
    }
  }
}

}  // namespace
