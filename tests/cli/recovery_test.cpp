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
#include "support/wine_prefix.h"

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
  // Another date of last change in the header: the tables stay sound.
  newGrup[3] ^= 1;
  newProf[3] ^= 1;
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

namespace {

// A school whose import was killed between its two renames: horgrup new,
// horprof old, the journal (REEMPLAZANDO) and the backup in
// C:\HXTEMP\COPIAS\<stamp>. Returns the new horgrup and horprof.
std::pair<std::string, std::string> killBetweenRenames(th::files::HostFileSystem& host, const stdfs::path& hostSchool,
                                                       const std::string& schoolFolder, const std::string& stamp) {
  th::tools::writeDemoSchool(host, schoolFolder, 40, 1);
  const std::string oldGrup = bytesOf(hostSchool / "horgrup.dbf"), oldProf = bytesOf(hostSchool / "horprof.dbf");
  std::string newGrup = oldGrup, newProf = oldProf;
  // Another date of last change in the header: the tables stay sound.
  newGrup[3] ^= 1;
  newProf[3] ^= 1;
  const std::string working = "C:\\HXTEMP\\VALENCIA";
  host.createDirectories(working);
  for (const auto& [name, bytes] : {std::pair{"horgrup.dbf", newGrup}, std::pair{"horprof.dbf", newProf}}) {
    auto file = host.create(working + "\\" + name);
    file->writeAt(0, bytes.data(), bytes.size());
    file->close();
  }
  const std::vector<th::importing::WriteBackFile> files = {{working + "\\horgrup.dbf", "horgrup.dbf"},
                                                           {working + "\\horprof.dbf", "horprof.dbf"}};
  // Where the second school table is renamed, from a run that goes through
  // (its backup removed, the school's tables put back).
  th::files::FaultFileSystem fs{host};
  const std::string trial = th::importing::writeBack(fs, schoolFolder, files, "20000101-000000");
  long secondRename = 0;
  for (std::size_t i = 0, seen = 0; i < fs.log().size(); ++i)
    if (fs.log()[i].op == th::files::FaultFileSystem::Op::Rename &&
        fs.log()[i].path.ends_with(th::importing::kReplacementSuffix) && ++seen == 2)
      secondRename = static_cast<long>(i) + 1;
  EXPECT_GT(secondRename, 0);
  th::data::removeFolder(host, trial);
  writeBytes(hostSchool / "horgrup.dbf", oldGrup);
  writeBytes(hostSchool / "horprof.dbf", oldProf);
  fs.reset();
  fs.failAt(secondRename, th::files::kDeviceIoError, true);
  EXPECT_THROW(th::importing::writeBack(fs, schoolFolder, files, stamp), th::Error);
  EXPECT_TRUE(bytesOf(hostSchool / "horgrup.dbf") == newGrup);
  EXPECT_TRUE(bytesOf(hostSchool / "horprof.dbf") == oldProf);
  return {newGrup, newProf};
}

bool says(const std::string& err, const std::string& cp1252) {
  return err.find(th::text::cp1252ToUtf8(cp1252)) != std::string::npos;
}

class WaitingWriteBackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    th::tools::writeDemoSchool(host, "C:\\MIRSAL", 40, 1);
    stdfs::create_directories(prefix.root() / "drive_d");
    prefix.mapDrive('d', "../drive_d");
  }
  th::test::CommandRun run(const std::string& args) { return th::test::runCli(prefix.root(), args); }
  stdfs::path copias() const { return prefix.driveC() / "HXTEMP" / "COPIAS"; }

  th::test::WinePrefix prefix;
  th::files::HostFileSystem host{th::files::DriveMap(prefix.prefix())};
};

TEST_F(WaitingWriteBackTest, AWriteBackToADriveNoLongerMappedWaitsWhileOtherSchoolsRun) {
  const stdfs::path usb = prefix.root() / "drive_d" / "MIRSAL";
  const auto [newGrup, newProf] = killBetweenRenames(host, usb, "D:\\MIRSAL", "20261212-100500");
  stdfs::remove(prefix.root() / "dosdevices" / "d:");  // the stick is taken out

  const std::string journal = "C:\\HXTEMP\\COPIAS\\20261212-100500\\DIARIO.TXT";
  for (const char* command : {"export --school 'C:\\MIRSAL'", "stage --school 'C:\\MIRSAL'"}) {
    SCOPED_TRACE(command);
    const th::test::CommandRun r = run(command);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(says(r.err, journal)) << r.err;
    EXPECT_TRUE(says(r.err, "12/12/2026 a las 10:05:00")) << r.err;
    EXPECT_TRUE(says(r.err, "C:\\HXTEMP\\COPIAS\\20261212-100500")) << r.err;
    EXPECT_TRUE(says(r.err, "Conecte la unidad D: y vuelva a ejecutar")) << r.err;
    EXPECT_FALSE(says(r.err, "Nombre de archivo inv\xE1lido")) << r.err;
    // The journal and the backup wait whole for the drive.
    EXPECT_TRUE(stdfs::exists(copias() / "20261212-100500" / "DIARIO.TXT"));
    EXPECT_TRUE(stdfs::exists(copias() / "20261212-100500" / "horprof.dbf"));
  }
  EXPECT_TRUE(stdfs::exists(prefix.driveC() / "HXTEMP" / "PROFT.DBF"));

  // The stick is back: the next run finishes the write-back first.
  prefix.mapDrive('d', "../drive_d");
  const th::test::CommandRun back = run("stage --school 'D:\\MIRSAL'");
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(says(back.err, "se ha completado el reemplazo (horgrup.dbf, horprof.dbf)")) << back.err;
  EXPECT_TRUE(bytesOf(usb / "horgrup.dbf") == newGrup);
  EXPECT_TRUE(bytesOf(usb / "horprof.dbf") == newProf);
  EXPECT_FALSE(stdfs::exists(copias() / "20261212-100500" / "DIARIO.TXT"));
}

TEST_F(WaitingWriteBackTest, ADamagedJournalIsKeptAndStopsOnlyRunsOnTheFolderItNames) {
  struct Case {
    const char* label;
    std::string journal;  // what is left of DIARIO.TXT
    bool stopsMirsal;     // a run on C:\MIRSAL is refused
  };
  const std::vector<Case> cases = {
      {"cut before the folder", "TRANSHORVEX REEMPLAZO 1\nFASE REEMPLAZ", false},
      {"cut after the folder", "TRANSHORVEX REEMPLAZO 1\nFASE REEMPLAZANDO\nCARPETA C:\\MIRSAL\nDESTINO C:\\MIR", true},
      {"another folder", "TRANSHORVEX REEMPLAZO 1\nFASE ?\nCARPETA C:\\OTRO\nFIN\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    stdfs::remove_all(copias());
    stdfs::create_directories(copias() / "20261212-100500");
    writeBytes(copias() / "20261212-100500" / "DIARIO.TXT", c.journal);
    const std::string before = bytesOf(prefix.driveC() / "MIRSAL" / "horgrup.dbf");
    const th::test::CommandRun r = run("stage --school 'C:\\MIRSAL'");
    EXPECT_EQ(r.status, c.stopsMirsal ? 1 : 0) << r.err;
    EXPECT_TRUE(says(r.err, "No se puede leer el diario C:\\HXTEMP\\COPIAS\\20261212-100500\\DIARIO.TXT")) << r.err;
    EXPECT_EQ(says(r.err, "No se puede trabajar con C:\\MIRSAL"), c.stopsMirsal) << r.err;
    EXPECT_TRUE(bytesOf(copias() / "20261212-100500" / "DIARIO.TXT") == c.journal);
    EXPECT_TRUE(bytesOf(prefix.driveC() / "MIRSAL" / "horgrup.dbf") == before);
    // A school on another folder always goes on.
    th::tools::writeDemoSchool(host, "D:\\OTRA", 20, 2);
    EXPECT_EQ(run("stage --school 'D:\\OTRA'").status, 0);
  }
}

// `horario` and `show` read the school's tables: a write-back of that folder
// killed half way is finished first, and said; while a run holds C:\HXTEMP
// they refuse instead of reading a timetable that may be half replaced.
TEST_F(WaitingWriteBackTest, ReadingTheTimetableFinishesAKilledWriteBackFirst) {
  const stdfs::path mirsal = prefix.driveC() / "MIRSAL";
  const auto [newGrup, newProf] = killBetweenRenames(host, mirsal, "C:\\MIRSAL", "20261212-100500");
  {
    // Another run holds the exchange folder: nothing is read.
    auto lock = host.create("C:\\HXTEMP\\TRANSHORVEX.LCK", th::files::Share::Exclusive);
    const th::test::CommandRun refused = run("horario --school 'C:\\MIRSAL' --out 'C:\\HXTEMP\\h.html'");
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(says(refused.err, "Otra ejecuci\xF3n de TransHorvexValencia est\xE1 usando C:\\HXTEMP")) << refused.err;
    EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "h.html"));
    EXPECT_EQ(run("show 'C:\\MIRSAL\\horprof.dbf'").status, 1);
    EXPECT_TRUE(bytesOf(mirsal / "horprof.dbf") != newProf);
  }
  const th::test::CommandRun r = run("horario --school 'C:\\MIRSAL' --out 'C:\\HXTEMP\\h.html'");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(says(r.err, "se ha completado el reemplazo (horgrup.dbf, horprof.dbf)")) << r.err;
  EXPECT_TRUE(bytesOf(mirsal / "horgrup.dbf") == newGrup);
  EXPECT_TRUE(bytesOf(mirsal / "horprof.dbf") == newProf);
  EXPECT_TRUE(stdfs::exists(prefix.driveC() / "HXTEMP" / "h.html"));

  // `show` alike, on a second kill.
  killBetweenRenames(host, mirsal, "C:\\MIRSAL", "20261212-110000");
  const th::test::CommandRun shown = run("show 'C:\\MIRSAL\\horprof.dbf' --format json");
  EXPECT_EQ(shown.status, 0) << shown.err;
  EXPECT_TRUE(says(shown.err, "se ha completado el reemplazo (horgrup.dbf, horprof.dbf)")) << shown.err;
  // And nothing to do when no journal concerns the folder.
  const th::test::CommandRun again = run("show 'C:\\MIRSAL\\horprof.dbf' --format json");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(again.err, "");
}

}  // namespace
