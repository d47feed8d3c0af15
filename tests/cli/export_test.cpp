// `transhorvex export` end to end on a demo school on a Wine-style drive: the
// nine tables written, their row counts printed, the independent engine able
// to open them; errors and usage as exit codes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

}  // namespace
