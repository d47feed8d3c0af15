// A write-back killed between its two renames, and the next start of the
// batch command: before anything reads the school folder it finishes the
// write-back, says so, and the working copy it then makes holds the new
// horgrup beside the new horprof.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "demo_school.h"
#include "import/write_back.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "support/cli_run.h"

namespace {

namespace stdfs = std::filesystem;

std::string bytesOf(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void writeBytes(const stdfs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

TEST(RecoveryAtStart, TheBatchCommandFinishesAKilledWriteBackBeforeItStages) {
  const stdfs::path prefix = stdfs::temp_directory_path() / fmt::format("th-recovery-cli-{}", ::getpid());
  stdfs::create_directories(prefix / "drive_c");
  stdfs::create_directories(prefix / "dosdevices");
  stdfs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  th::files::HostFileSystem host{th::files::DriveMap(prefix.string())};
  th::tools::writeDemoSchool(host, "C:\\MIRSAL", 50, 1);
  const stdfs::path mirsal = prefix / "drive_c" / "MIRSAL";
  const std::string oldGrup = bytesOf(mirsal / "horgrup.dbf"), oldProf = bytesOf(mirsal / "horprof.dbf");
  // The rebuilt tables: the old ones with a byte changed, so each differs.
  std::string newGrup = oldGrup, newProf = oldProf;
  newGrup.back() ^= 1;
  newProf.back() ^= 1;
  stdfs::create_directories(prefix / "drive_c" / "HXTEMP" / "VALENCIA");
  writeBytes(prefix / "drive_c" / "HXTEMP" / "VALENCIA" / "horgrup.dbf", newGrup);
  writeBytes(prefix / "drive_c" / "HXTEMP" / "VALENCIA" / "horprof.dbf", newProf);
  const std::vector<th::importing::WriteBackFile> files = {{"C:\\HXTEMP\\VALENCIA\\horgrup.dbf", "horgrup.dbf"},
                                                           {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", "horprof.dbf"}};

  // Where the second school table is renamed, from a run that goes through.
  th::files::FaultFileSystem fs{host};
  th::importing::writeBack(fs, "C:\\MIRSAL", files, "20261212-100000");
  long secondRename = 0;
  for (std::size_t i = 0, seen = 0; i < fs.log().size(); ++i)
    if (fs.log()[i].op == th::files::FaultFileSystem::Op::Rename &&
        fs.log()[i].path.ends_with(th::importing::kReplacementSuffix) && ++seen == 2)
      secondRename = static_cast<long>(i) + 1;
  ASSERT_GT(secondRename, 0);
  writeBytes(mirsal / "horgrup.dbf", oldGrup);
  writeBytes(mirsal / "horprof.dbf", oldProf);
  stdfs::remove_all(prefix / "drive_c" / "HXTEMP" / "COPIAS");

  // The process dies as it renames horprof: horgrup is new, horprof old.
  fs.reset();
  fs.failAt(secondRename, th::files::kDeviceIoError, true);
  EXPECT_THROW(th::importing::writeBack(fs, "C:\\MIRSAL", files, "20261212-100500"), th::Error);
  ASSERT_TRUE(bytesOf(mirsal / "horgrup.dbf") == newGrup);
  ASSERT_TRUE(bytesOf(mirsal / "horprof.dbf") == oldProf);

  const th::test::CommandRun run = th::test::runCli(prefix, "stage --school 'C:\\MIRSAL'");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.err.find("se ha completado el reemplazo (horgrup.dbf, horprof.dbf)"), std::string::npos) << run.err;
  EXPECT_TRUE(bytesOf(mirsal / "horgrup.dbf") == newGrup);
  EXPECT_TRUE(bytesOf(mirsal / "horprof.dbf") == newProf);
  EXPECT_TRUE(bytesOf(prefix / "drive_c" / "HXTEMP" / "VALENCIA" / "horgrup.dbf") == newGrup);
  for (const auto& entry : stdfs::directory_iterator(mirsal))
    EXPECT_FALSE(entry.path().filename().string().ends_with("~")) << entry.path();
  const stdfs::path backup = prefix / "drive_c" / "HXTEMP" / "COPIAS" / "20261212-100500";
  EXPECT_TRUE(bytesOf(backup / "horgrup.dbf") == oldGrup && bytesOf(backup / "horprof.dbf") == oldProf);
  EXPECT_TRUE(stdfs::exists(backup / th::data::kBackupCompleteName));
  EXPECT_FALSE(stdfs::exists(backup / th::data::kJournalName));

  // The next start has nothing left to say.
  const th::test::CommandRun again = th::test::runCli(prefix, "stage --school 'C:\\MIRSAL'");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err.find("interrumpi"), std::string::npos) << again.err;
  stdfs::remove_all(prefix);
}

}  // namespace
