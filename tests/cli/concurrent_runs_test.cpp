// Two runs of the batch command started together on one exchange folder, as
// when the window and the batch command (or two batch commands) meet: one of
// them runs, the other is refused at once with its message, and what the
// winner leaves is whole: never a school timetable mixed from two runs or
// with empty times, never an export missing a table, never a backup that
// holds one run's horgrup beside another run's horprof.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"
#include "standin_generator.h"
#include "support/cli_run.h"
#include "support/school_fixture.h"

namespace {

namespace stdfs = std::filesystem;
using th::test::CommandRun;
using th::test::readTable;
using th::test::Record;

constexpr int kRounds = 8;
const char* const kExportTables[] = {"ASIGVALT", "ASIGNOMT", "PROFT",   "AULAT", "ALUMNOST",
                                     "ASIGCURT", "GRUPOST",  "CURSOST", "ASIGT"};

std::string bytesOf(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class ConcurrentRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(prefix / "drive_c");
    stdfs::create_directories(prefix / "dosdevices");
    stdfs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 200, 1);
    ASSERT_EQ(th::test::runCli(prefix, exportArgs).status, 0);
    for (const char* name : kExportTables) rows[name] = tableRows(name);
    th::tools::writeStandinSolution(fs, 3);
    for (const Record& r : readTable(fs, "C:\\HXTEMP\\PROFT.DBF"))
      if (r.at("DNI") == "0") importArgs += fmt::format(" --dni '{}=12345678'", th::text::cp1252ToUtf8(r.at("ABREV")));
    for (const Record& r : readTable(fs, "C:\\HXTEMP\\SOLUC.DBF")) scheduled += r.at("DIA") != "0";
    oldGrup = bytesOf(host("MIRSAL/horgrup.dbf"));
    oldProf = bytesOf(host("MIRSAL/horprof.dbf"));
  }
  void TearDown() override { stdfs::remove_all(prefix); }

  stdfs::path host(const std::string& relative) const { return prefix / "drive_c" / relative; }
  std::size_t tableRows(const std::string& name) {
    return readTable(fs, fmt::format("C:\\HXTEMP\\{}.DBF", name)).size();
  }

  // Starts the command twice at the same moment; returns both runs.
  std::pair<CommandRun, CommandRun> together(const std::string& args) {
    CommandRun a, b;
    std::thread first([&] { a = th::test::runCli(prefix, args, "stderr-a.txt"); });
    std::thread second([&] { b = th::test::runCli(prefix, args, "stderr-b.txt"); });
    first.join();
    second.join();
    return {a, b};
  }

  // Each run either did its work or was refused at once with the message;
  // at least one did its work. Returns how many were refused.
  int expectOneAtATime(const CommandRun& a, const CommandRun& b) {
    const std::string refusal = th::text::cp1252ToUtf8(th::msg::kExchangeFolderInUse);
    int refused = 0;
    for (const CommandRun* r : {&a, &b}) {
      if (r->status == 1 && r->err.find(refusal) != std::string::npos) {
        ++refused;
      } else {
        EXPECT_EQ(r->status, 0) << r->err;
      }
    }
    EXPECT_LT(refused, 2);
    return refused;
  }

  stdfs::path prefix = stdfs::temp_directory_path() / fmt::format("th-concurrent-cli-{}", ::getpid());
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  const std::string exportArgs = "export --school 'C:\\MIRSAL'";
  std::string importArgs = "import --school 'C:\\MIRSAL'";
  std::map<std::string, std::size_t> rows;
  std::size_t scheduled = 0;
  std::string oldGrup, oldProf;
};

TEST_F(ConcurrentRunsTest, TwoImportsStartedTogetherNeverBothWrite) {
  int refused = 0;
  std::string newGrup, newProf;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    const auto [a, b] = together(importArgs);
    refused += expectOneAtATime(a, b);

    // The school's timetable is the rebuilt one, every period with its times.
    const std::vector<Record> horprof = readTable(fs, "C:\\MIRSAL\\horprof.dbf");
    const std::vector<Record> horgrup = readTable(fs, "C:\\MIRSAL\\horgrup.dbf");
    ASSERT_EQ(horprof.size(), scheduled);
    ASSERT_EQ(horgrup.size(), scheduled);
    for (std::size_t i = 0; i < scheduled; ++i) {
      ASSERT_FALSE(horprof[i].at("HORAD").empty()) << "row " << i;
      ASSERT_FALSE(horgrup[i].at("HORDIADES").empty()) << "row " << i;
    }
    if (round == 0) {
      newGrup = bytesOf(host("MIRSAL/horgrup.dbf"));
      newProf = bytesOf(host("MIRSAL/horprof.dbf"));
    }
    EXPECT_TRUE(bytesOf(host("MIRSAL/horgrup.dbf")) == newGrup && bytesOf(host("MIRSAL/horprof.dbf")) == newProf);
  }
  // Every backup holds one pair, both from before the same run.
  for (const auto& folder : stdfs::directory_iterator(host("HXTEMP/COPIAS"))) {
    SCOPED_TRACE(folder.path().filename().string());
    const std::string grup = bytesOf(folder.path() / "horgrup.dbf"), prof = bytesOf(folder.path() / "horprof.dbf");
    EXPECT_TRUE((grup == oldGrup && prof == oldProf) || (grup == newGrup && prof == newProf));
  }
  EXPECT_GT(refused, 0) << "the two runs never met";
}

TEST_F(ConcurrentRunsTest, TwoExportsStartedTogetherLeaveOneWholeExport) {
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(fmt::format("round {}", round));
    const auto [a, b] = together(exportArgs);
    refused += expectOneAtATime(a, b);
    for (const char* name : kExportTables) EXPECT_EQ(tableRows(name), rows[name]) << name;
    EXPECT_TRUE(stdfs::exists(host("HXTEMP/ASIGVALT.MDX")));
  }
  EXPECT_GT(refused, 0) << "the two runs never met";
}

}  // namespace
