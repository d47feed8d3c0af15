#include "import/write_back.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "import/import_messages.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/text/messages.h"
#include "support/error_text.h"
#include "support/fault_loop.h"
#ifndef _WIN32
#include "support/lock_holder.h"
#endif
#include "support/wine_prefix.h"

namespace th::importing {
namespace {

using files::FaultFileSystem;
using files::MemoryFileSystem;
using Op = FaultFileSystem::Op;

constexpr const char* kSchool = "C:\\MIRSAL";

std::string school(const std::string& name) { return std::string(kSchool) + "\\" + name; }
std::string working(const std::string& name) { return "C:\\HXTEMP\\VALENCIA\\" + name; }
std::string backup(const std::string& folder, const std::string& name) {
  return std::string(kBackupRoot) + "\\" + folder + "\\" + name;
}

// Bytes that differ at every position from any other seed's, so that a file
// holding a mix of two versions, or another file's bytes, never compares equal.
std::string bytes(std::size_t size, unsigned seed) {
  std::string out(size, '\0');
  unsigned x = seed * 2654435761u + 1;
  for (char& c : out) {
    x = x * 1103515245u + 12345u;
    c = static_cast<char>(x >> 16);
  }
  return out;
}

// The old tables are larger than the copy buffer, so that the copies take
// several blocks; the new ones differ in size from the old ones.
const std::string kOldGrup = bytes(70000, 1);
const std::string kOldProf = bytes(1500, 2);
const std::string kNewGrup = bytes(66000, 3);
const std::string kNewProf = bytes(2500, 4);
const std::string kOther = "profesor table, never touched";

const std::vector<WriteBackFile> kFiles = {{working("horgrup.dbf"), "horgrup.dbf"},
                                           {working("horprof.dbf"), "horprof.dbf"}};

// How the school folder spells its two tables before the write-back; empty
// when it lacks the table.
struct Scenario {
  const char* label;
  std::string grup, prof;
};
const std::vector<Scenario> kScenarios = {
    {"both tables", "horgrup.dbf", "horprof.dbf"},
    {"other letter case", "HORGRUP.DBF", "Horprof.Dbf"},
    {"horprof missing", "horgrup.dbf", ""},
    {"horgrup missing", "", "horprof.dbf"},
};

std::set<std::string> namesIn(files::FileSystem& fs, const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs.list(folder)) names.insert(entry.name);
  return names;
}

class WriteBackTest : public ::testing::Test {
 protected:
  // The school folder as the scenario has it, and the rebuilt tables.
  void arrange(const Scenario& s) {
    if (memory.directoryExists(kSchool)) {
      for (const std::string& name : namesIn(memory, kSchool)) memory.remove(school(name));
    }
    memory.put(school("profesor.dbf"), kOther);
    if (!s.grup.empty()) memory.put(school(s.grup), kOldGrup);
    if (!s.prof.empty()) memory.put(school(s.prof), kOldProf);
    memory.put(working("horgrup.dbf"), kNewGrup);
    memory.put(working("horprof.dbf"), kNewProf);
  }

  // What must hold after any write-back of the scenario: both tables old and
  // the folder as it was, or both new under the school's spelling; nothing
  // else in the folder; a backup that exists holds only old bytes.
  void expectOldOrNew(const Scenario& s, bool succeeded, const std::string& stamp, long run) {
    SCOPED_TRACE(fmt::format("{}, run {}", s.label, run));
    const std::string grup = s.grup.empty() ? "horgrup.dbf" : s.grup;
    const std::string prof = s.prof.empty() ? "horprof.dbf" : s.prof;
    if (succeeded) {
      EXPECT_EQ(namesIn(memory, kSchool), (std::set<std::string>{"profesor.dbf", grup, prof}));
      EXPECT_TRUE(memory.contents(school(grup)) == kNewGrup);
      EXPECT_TRUE(memory.contents(school(prof)) == kNewProf);
    } else {
      std::set<std::string> before{"profesor.dbf"};
      if (!s.grup.empty()) before.insert(s.grup);
      if (!s.prof.empty()) before.insert(s.prof);
      EXPECT_EQ(namesIn(memory, kSchool), before);
      if (!s.grup.empty()) {
        EXPECT_TRUE(memory.contents(school(s.grup)) == kOldGrup);
      }
      if (!s.prof.empty()) {
        EXPECT_TRUE(memory.contents(school(s.prof)) == kOldProf);
      }
    }
    EXPECT_EQ(memory.contents(school("profesor.dbf")), kOther);
    const std::string folder = std::string(kBackupRoot) + "\\" + stamp;
    if (!memory.directoryExists(folder)) {
      EXPECT_FALSE(succeeded);
      return;
    }
    // A backup folder that stays is complete: its marker, written last, and
    // nothing of the write-back's own (its journal) left over.
    EXPECT_TRUE(memory.fileExists(folder + "\\" + data::kBackupCompleteName));
    const std::map<std::string, std::string> old{{s.grup, kOldGrup}, {s.prof, kOldProf}};
    std::set<std::string> saved;
    for (const std::string& name : namesIn(memory, folder)) {
      if (name == data::kBackupCompleteName) continue;
      // A journal that could not be removed after the tables were all
      // replaced: harmless, the next start finds nothing to do by it.
      if (succeeded && name == data::kJournalName) continue;
      ASSERT_TRUE(old.contains(name) && !name.empty()) << name;
      EXPECT_TRUE(memory.contents(folder + "\\" + name) == old.at(name)) << name;
      saved.insert(name);
    }
    if (succeeded) {
      std::set<std::string> existed;
      for (const std::string& name : {s.grup, s.prof})
        if (!name.empty()) existed.insert(name);
      EXPECT_EQ(saved, existed);
    }
  }

  MemoryFileSystem memory;
  FaultFileSystem fs{memory};
  int stampCounter = 0;
  // A fresh stamp per run, so that each run's backup can be told apart.
  std::string nextStamp() { return fmt::format("2026{:04}-120000", ++stampCounter); }
};

TEST_F(WriteBackTest, ReplacesBothTablesAfterSavingTheOldOnes) {
  arrange(kScenarios[0]);
  // Left by a write-back that was killed: longer than the new tables, and in
  // another letter case.
  memory.put(school("horgrup.dbf") + kReplacementSuffix, bytes(90000, 9));
  memory.put(school("HORPROF.DBF.REEMPLAZO~"), bytes(5000, 9));

  const std::string folder = writeBack(fs, kSchool, kFiles, "20261212-143005");
  EXPECT_EQ(folder, "C:\\HXTEMP\\COPIAS\\20261212-143005");
  EXPECT_EQ(namesIn(memory, kSchool), (std::set<std::string>{"horgrup.dbf", "horprof.dbf", "profesor.dbf"}));
  EXPECT_TRUE(memory.contents(school("horgrup.dbf")) == kNewGrup);
  EXPECT_TRUE(memory.contents(school("horprof.dbf")) == kNewProf);
  EXPECT_EQ(namesIn(memory, folder), (std::set<std::string>{"COMPLETA.TXT", "horgrup.dbf", "horprof.dbf"}));
  EXPECT_TRUE(memory.contents(backup("20261212-143005", "horgrup.dbf")) == kOldGrup);
  EXPECT_TRUE(memory.contents(backup("20261212-143005", "horprof.dbf")) == kOldProf);
  // The working copy is only read.
  EXPECT_TRUE(memory.contents(working("horgrup.dbf")) == kNewGrup);

  // Every file written is flushed before it is published by a rename, and
  // the school folder after the renames; horgrup goes first. The journal is
  // written before anything else, the marker only once the backups are
  // flushed, the commit only once the new files are, and the journal goes
  // once the school folder is flushed.
  std::vector<std::string> order;
  for (const auto& call : fs.log()) {
    if (call.op == Op::Sync || call.op == Op::Rename || call.op == Op::SyncDirectory)
      order.push_back(fmt::format("{} {}", static_cast<int>(call.op), call.path));
  }
  const auto sync = [](const std::string& p) { return fmt::format("{} {}", static_cast<int>(Op::Sync), p); };
  const auto rename = [](const std::string& p) { return fmt::format("{} {}", static_cast<int>(Op::Rename), p); };
  const auto syncDir = [](const std::string& p) {
    return fmt::format("{} {}", static_cast<int>(Op::SyncDirectory), p);
  };
  const std::string newGrup = school("horgrup.dbf") + kReplacementSuffix;
  const std::string newProf = school("horprof.dbf") + kReplacementSuffix;
  const std::string journal = folder + "\\DIARIO.NUE";
  EXPECT_EQ(order, (std::vector<std::string>{
                       sync(journal), rename(journal), syncDir(folder), sync(backup("20261212-143005", "horgrup.dbf")),
                       sync(backup("20261212-143005", "horprof.dbf")), syncDir(folder),
                       sync(backup("20261212-143005", "COMPLETA.TXT")), syncDir(folder), sync(newGrup), sync(newProf),
                       sync(journal), rename(journal), syncDir(folder), rename(newGrup), rename(newProf),
                       syncDir(kSchool), syncDir(folder)}));
}

TEST_F(WriteBackTest, AFaultAtAnyCallLeavesBothTablesOldOrBothNew) {
  int restoresSeen = 0;
  for (const Scenario& s : kScenarios) {
    for (const int code : {int(files::kDiskFull), int(files::kDeviceIoError)}) {
      SCOPED_TRACE(fmt::format("{}, code {}", s.label, code));
      std::string stamp;
      const long runs = test::runFaultLoop(
          fs, {code, false, {}},
          [&] {
            arrange(s);
            stamp = nextStamp();
          },
          [&] { EXPECT_EQ(writeBack(fs, kSchool, kFiles, stamp), std::string(kBackupRoot) + "\\" + stamp); },
          [&](const test::FaultRun& run) {
            expectOldOrNew(s, !run.threw, stamp, run.n);
            // The first table was in place when the second rename failed.
            std::vector<FaultFileSystem::Call> renames;
            for (const auto& call : fs.log(Op::Rename))
              if (call.path.ends_with(kReplacementSuffix)) renames.push_back(call);
            if (renames.size() >= 2 && renames[1].failed) ++restoresSeen;
          });
      // Backup, replacements, renames and folder syncs: at least 30 calls.
      EXPECT_GT(runs, 30);
    }
  }
  EXPECT_EQ(restoresSeen, 2 * static_cast<int>(kScenarios.size()));
}

// The process dies at every call of the write-back in turn (that call and
// every later one never reach the disk); the next start of either program
// finishes or undoes it: both tables old or both new, no stray file beside
// them, no journal left, and every backup folder complete.
TEST_F(WriteBackTest, AKillAtAnyCallIsFinishedOrUndoneAtTheNextStart) {
  int finished = 0, undone = 0;
  for (const Scenario& s : kScenarios) {
    long n = 1;
    for (;; ++n) {
      SCOPED_TRACE(fmt::format("{}, killed at call {}", s.label, n));
      arrange(s);
      data::removeFolder(memory, kBackupRoot);
      const std::string stamp = nextStamp();
      fs.reset();
      fs.failAt(n, files::kDeviceIoError, true);
      try {
        writeBack(fs, kSchool, kFiles, stamp);
      } catch (const Error&) {}
      if (!fs.faultFired()) break;

      const std::vector<std::string> said = data::recoverInterruptedRuns(memory);
      const std::string grup = school(s.grup.empty() ? "horgrup.dbf" : s.grup);
      const bool isNew = memory.fileExists(grup) && memory.contents(grup) == kNewGrup;
      expectOldOrNew(s, isNew, stamp, n);
      if (memory.directoryExists(kBackupRoot)) {
        for (const std::string& folder : namesIn(memory, kBackupRoot)) {
          const std::string path = std::string(kBackupRoot) + "\\" + folder;
          EXPECT_TRUE(memory.fileExists(path + "\\" + data::kBackupCompleteName)) << folder;
          EXPECT_FALSE(memory.fileExists(path + "\\" + data::kJournalName)) << folder;
          EXPECT_FALSE(memory.fileExists(path + "\\DIARIO.NUE")) << folder;
        }
      }
      // A second start finds nothing more to do.
      EXPECT_TRUE(data::recoverInterruptedRuns(memory).empty());
      ++(isNew ? finished : undone);
      // Every kill between the journal's first and last version is reported.
      if (memory.fileExists(std::string(kBackupRoot) + "\\" + stamp + "\\" + data::kBackupCompleteName) &&
          memory.contents(school("profesor.dbf")) == kOther && !isNew) {
        EXPECT_FALSE(said.empty());
      }
    }
    EXPECT_GT(n, 30) << s.label;  // the journal, the backups, the new files, the renames
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(undone, 0);
}

// The second rename fails, and the process dies at each call of the undo
// that follows: the next start puts the first table back as well.
TEST_F(WriteBackTest, AKillWhileAFailedWriteBackIsUndoneIsUndoneAtTheNextStart) {
  const Scenario& s = kScenarios[0];
  arrange(s);
  fs.reset();
  writeBack(fs, kSchool, kFiles, nextStamp());
  long secondRename = 0;
  for (std::size_t i = 0, seen = 0; i < fs.log().size(); ++i)
    if (fs.log()[i].op == Op::Rename && fs.log()[i].path.ends_with(kReplacementSuffix) && ++seen == 2)
      secondRename = static_cast<long>(i) + 1;
  ASSERT_GT(secondRename, 0);

  int finished = 0, undone = 0;
  // The kill, on top of the failed rename below it.
  FaultFileSystem dying{static_cast<files::FileSystem&>(fs)};
  long k = 1;
  for (;; ++k) {
    SCOPED_TRACE(fmt::format("killed {} calls after the failed rename", k));
    arrange(s);
    data::removeFolder(memory, kBackupRoot);
    const std::string stamp = nextStamp();
    fs.reset();
    fs.failAt(secondRename, files::kDeviceIoError);
    dying.reset();
    dying.failAt(secondRename + k, files::kDeviceIoError, true);
    try {
      writeBack(dying, kSchool, kFiles, stamp);
      ADD_FAILURE() << "no error";
    } catch (const Error&) {}
    if (!dying.faultFired()) break;
    data::recoverInterruptedRuns(memory);
    // Killed before the undo's journal was written: the write-back is
    // finished instead, as any kill after the commit.
    const bool isNew = memory.contents(school("horgrup.dbf")) == kNewGrup;
    ++(isNew ? finished : undone);
    expectOldOrNew(s, isNew, stamp, k);
    EXPECT_FALSE(memory.fileExists(std::string(kBackupRoot) + "\\" + stamp + "\\" + data::kJournalName));
    EXPECT_TRUE(data::recoverInterruptedRuns(memory).empty());
  }
  EXPECT_GT(k, 5);  // the undo's journal, the restore copy and its rename
  EXPECT_GT(undone, 0);
}

TEST_F(WriteBackTest, AShortWriteAnywhereIsADiskFullAndChangesNothing) {
  const Scenario& s = kScenarios[1];
  arrange(s);
  fs.reset();
  writeBack(fs, kSchool, kFiles, nextStamp());
  // Budgets that stop each write at its start, in its middle and one byte
  // before its end.
  std::vector<std::uint64_t> budgets;
  std::uint64_t written = 0, tables = 0;
  for (const auto& call : fs.log(Op::Write)) {
    for (const std::uint64_t part : {std::uint64_t{0}, std::uint64_t(call.requested / 2), call.requested - 1})
      budgets.push_back(written + part);
    written += call.requested;
    if (!call.path.ends_with("DIARIO.NUE") && !call.path.ends_with(data::kBackupCompleteName))
      tables += call.requested;  // not the journal nor the marker
  }
  ASSERT_EQ(tables, kOldGrup.size() + kOldProf.size() + kNewGrup.size() + kNewProf.size());
  for (const std::uint64_t budget : budgets) {
    arrange(s);
    const std::string stamp = nextStamp();
    fs.reset();
    fs.limitWrites(budget);
    EXPECT_ERROR_TEXT(writeBack(fs, kSchool, kFiles, stamp), "Disco lleno");
    expectOldOrNew(s, false, stamp, static_cast<long>(budget));
  }
  arrange(s);
  fs.reset();
  fs.limitWrites(written);
  const std::string stamp = nextStamp();
  writeBack(fs, kSchool, kFiles, stamp);
  expectOldOrNew(s, true, stamp, -1);
}

TEST_F(WriteBackTest, ATargetThatCannotBeReplacedPutsTheFirstBack) {
  for (const Scenario& s : {kScenarios[0], kScenarios[3]}) {
    SCOPED_TRACE(s.label);
    arrange(s);
    // Read-only, as a copy of the folder from a CD leaves it.
    memory.setReadOnly(school("horprof.dbf"), true);
    const std::string stamp = nextStamp();
    EXPECT_ERROR_TEXT(writeBack(fs, kSchool, kFiles, stamp), "Acceso al archivo denegado");
    expectOldOrNew(s, false, stamp, 0);
    memory.setReadOnly(school("horprof.dbf"), false);
  }
}

TEST_F(WriteBackTest, AFailedRestoreNamesTheBackupFolder) {
  arrange(kScenarios[0]);
  fs.reset();
  writeBack(fs, kSchool, kFiles, nextStamp());
  long secondRename = 0;
  for (std::size_t i = 0, seen = 0; i < fs.log().size(); ++i)
    if (fs.log()[i].op == Op::Rename && fs.log()[i].path.ends_with(kReplacementSuffix) && ++seen == 2)
      secondRename = static_cast<long>(i) + 1;
  ASSERT_GT(secondRename, 0);

  // The device goes away between the two renames: nothing can be put back.
  arrange(kScenarios[0]);
  fs.reset();
  fs.failAt(secondRename, files::kDeviceIoError, true);
  const std::string stamp = nextStamp();
  try {
    writeBack(fs, kSchool, kFiles, stamp);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()),
              "No se han podido restaurar las tablas de horarios del centro tras un error. Las tablas anteriores "
              "est\xE1n guardadas en C:\\HXTEMP\\COPIAS\\" +
                  stamp);
    EXPECT_EQ(e.detail(), school("horgrup.dbf"));
  }
  EXPECT_TRUE(memory.contents(school("horgrup.dbf")) == kNewGrup);
  EXPECT_TRUE(memory.contents(school("horprof.dbf")) == kOldProf);
  EXPECT_TRUE(memory.contents(backup(stamp, "horgrup.dbf")) == kOldGrup);
  EXPECT_TRUE(memory.contents(backup(stamp, "horprof.dbf")) == kOldProf);
}

TEST_F(WriteBackTest, RefusesBeforeWritingAnything) {
  struct Case {
    const char* folder;
    std::vector<WriteBackFile> files;
    std::string text, detail;
  };
  const std::vector<Case> cases = {
      {"C:\\hxtemp\\Valencia\\", kFiles, msg::kSchoolFolderIsWorkingFolder, "C:\\hxtemp\\Valencia\\"},
      {kSchool,
       {kFiles[0], {working("HORPROF2.DBF"), "horprof.dbf"}},
       "No se encuentra el archivo",
       working("HORPROF2.DBF")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    arrange(kScenarios[0]);
    fs.reset();
    try {
      writeBack(fs, c.folder, c.files, "20261212-143005");
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), c.text);
      EXPECT_EQ(e.detail(), c.detail);
    }
    EXPECT_TRUE(fs.log().empty());
    EXPECT_FALSE(memory.directoryExists(kBackupRoot));
    expectOldOrNew(kScenarios[0], false, "20261212-143005", 0);
  }
}

// Backups that hold files, newest first (a pruned folder stays, empty).
std::vector<std::string> backupsHoldingFiles(MemoryFileSystem& memory) {
  std::vector<std::string> held;
  for (const std::string& name : namesIn(memory, kBackupRoot)) {
    if (memory.directoryExists(std::string(kBackupRoot) + "\\" + name) &&
        !namesIn(memory, std::string(kBackupRoot) + "\\" + name).empty())
      held.insert(held.begin(), name);
  }
  return held;
}

TEST_F(WriteBackTest, KeepsTheLastFiveBackups) {
  arrange(kScenarios[0]);
  // Somebody else's things under the backup root stay.
  memory.put(std::string(kBackupRoot) + "\\mias\\horgrup.dbf", "mine");
  memory.put(std::string(kBackupRoot) + "\\20260101-000000.txt", "notes");
  for (int run = 1; run <= 7; ++run) {
    // Each run's new tables are the next run's old ones.
    memory.put(working("horgrup.dbf"), fmt::format("horgrup of run {}", run));
    writeBack(fs, kSchool, kFiles, fmt::format("20261212-14300{}", run));
  }
  EXPECT_EQ(backupsHoldingFiles(memory),
            (std::vector<std::string>{"mias", "20261212-143007", "20261212-143006", "20261212-143005",
                                      "20261212-143004", "20261212-143003"}));
  EXPECT_EQ(memory.contents(backup("20261212-143007", "horgrup.dbf")), "horgrup of run 6");
  EXPECT_EQ(memory.contents(backup("20261212-143003", "horgrup.dbf")), "horgrup of run 2");
  EXPECT_EQ(memory.contents(std::string(kBackupRoot) + "\\20260101-000000.txt"), "notes");

  // A clock set back: the backup just made is kept all the same, with the
  // four newest by name.
  writeBack(fs, kSchool, kFiles, "20250101-000000");
  EXPECT_EQ(backupsHoldingFiles(memory),
            (std::vector<std::string>{"mias", "20261212-143007", "20261212-143006", "20261212-143005",
                                      "20261212-143004", "20250101-000000"}));
}

TEST_F(WriteBackTest, EachReportGoesWithItsBackup) {
  arrange(kScenarios[0]);
  const std::string root = kBackupRoot;
  // Reports of backups pruned before reports were, and somebody else's page.
  memory.put(root + "\\20250505-000000.html", "old report");
  memory.put(root + "\\20250505-000000-3.HTML", "old report");
  memory.put(root + "\\notas.html", "mine");
  for (int run = 1; run <= 7; ++run) {
    // The window writes each import's report beside its backup.
    const std::string folder = writeBack(fs, kSchool, kFiles, fmt::format("20261212-14300{}", run));
    memory.put(folder + ".html", fmt::format("report of run {}", run));
  }
  std::set<std::string> reports;
  for (const std::string& name : namesIn(memory, root))
    if (!memory.directoryExists(root + "\\" + name)) reports.insert(name);
  // The five kept backups' reports, and the page that is not a report.
  EXPECT_EQ(reports, (std::set<std::string>{"20261212-143003.html", "20261212-143004.html", "20261212-143005.html",
                                            "20261212-143006.html", "20261212-143007.html", "notas.html"}));
  EXPECT_EQ(memory.contents(root + "\\20261212-143003.html"), "report of run 3");
}

TEST_F(WriteBackTest, TheSameStampAgainGetsANumberedFolder) {
  arrange(kScenarios[0]);
  const std::string first = writeBack(fs, kSchool, kFiles, "20261212-143005");
  memory.put(working("horgrup.dbf"), "second");
  const std::string second = writeBack(fs, kSchool, kFiles, "20261212-143005");
  EXPECT_EQ(first, "C:\\HXTEMP\\COPIAS\\20261212-143005");
  EXPECT_EQ(second, "C:\\HXTEMP\\COPIAS\\20261212-143005-2");
  EXPECT_TRUE(memory.contents(backup("20261212-143005", "horgrup.dbf")) == kOldGrup);
  EXPECT_TRUE(memory.contents(backup("20261212-143005-2", "horgrup.dbf")) == kNewGrup);
  // The numbers order as numbers: "-10" is newer than "-9".
  for (int run = 3; run <= 11; ++run) writeBack(fs, kSchool, kFiles, "20261212-143005");
  EXPECT_EQ(backupsHoldingFiles(memory).size(), 5u);
  for (const int n : {7, 8, 9, 10, 11}) {
    EXPECT_FALSE(namesIn(memory, fmt::format("{}\\20261212-143005-{}", kBackupRoot, n)).empty()) << n;
  }
  // Older backups are gone, folders and all.
  for (const int n : {2, 3, 4, 5, 6}) {
    EXPECT_FALSE(memory.directoryExists(fmt::format("{}\\20261212-143005-{}", kBackupRoot, n))) << n;
  }
  EXPECT_FALSE(memory.directoryExists(fmt::format("{}\\20261212-143005", kBackupRoot)));
}

TEST(BackupStamp, IsTheLocalDateAndTime) {
  const std::string stamp = backupStamp();
  ASSERT_EQ(stamp.size(), 15u);
  EXPECT_EQ(stamp[8], '-');
  for (const std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}) EXPECT_TRUE(std::isdigit(stamp[i])) << i;
  const int month = std::stoi(stamp.substr(4, 2)), day = std::stoi(stamp.substr(6, 2));
  const int hour = std::stoi(stamp.substr(9, 2)), minute = std::stoi(stamp.substr(11, 2));
  EXPECT_TRUE(month >= 1 && month <= 12 && day >= 1 && day <= 31 && hour <= 23 && minute <= 59) << stamp;
  EXPECT_GE(std::stoi(stamp.substr(0, 4)), 2024);
}

// On disk, through a Wine prefix: the real rename over a file that MIRSAL
// spelt in capitals, the folder flush, and a rename refused by the system.
TEST(WriteBackOnDisk, ReplacesTheSchoolsOwnFilesAndUndoesAFailedRename) {
  namespace stdfs = std::filesystem;
  test::WinePrefix wine;
  files::HostFileSystem host{files::DriveMap(wine.prefix())};
  const stdfs::path mirsal = wine.driveC() / "MIRSAL";
  test::WinePrefix::writeHostFile(mirsal / "HORGRUP.DBF", kOldGrup);
  test::WinePrefix::writeHostFile(mirsal / "horprof.dbf", kOldProf);
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", kNewGrup);
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horprof.dbf", kNewProf);
  const auto onDisk = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(mirsal))
      files[entry.path().filename().string()] = test::WinePrefix::readHostFile(entry.path());
    return files;
  };

  EXPECT_EQ(writeBack(host, "c:\\mirsal", kFiles, "20261212-143005"), "C:\\HXTEMP\\COPIAS\\20261212-143005");
  EXPECT_TRUE(onDisk() == (std::map<std::string, std::string>{{"HORGRUP.DBF", kNewGrup}, {"horprof.dbf", kNewProf}}));
  const stdfs::path saved = wine.driveC() / "HXTEMP" / "COPIAS" / "20261212-143005";
  EXPECT_TRUE(test::WinePrefix::readHostFile(saved / "HORGRUP.DBF") == kOldGrup);
  EXPECT_TRUE(test::WinePrefix::readHostFile(saved / "horprof.dbf") == kOldProf);

  // horprof read-only: its rename is refused after HORGRUP.DBF was replaced.
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", "third");
  ASSERT_EQ(::chmod((mirsal / "horprof.dbf").string().c_str(), 0444), 0);
  EXPECT_ERROR_TEXT(writeBack(host, "C:\\MIRSAL", kFiles, "20261212-143006"), "Acceso al archivo denegado");
  EXPECT_TRUE(onDisk() == (std::map<std::string, std::string>{{"HORGRUP.DBF", kNewGrup}, {"horprof.dbf", kNewProf}}));

  // What the school's spelling rests on: a rename onto the lower-case name
  // lands on the capitalised file too, never beside it.
  test::WinePrefix::writeHostFile(mirsal / "x.tmp", "renamed");
  host.rename("C:\\MIRSAL\\x.tmp", "C:\\MIRSAL\\horgrup.dbf");
  EXPECT_TRUE(onDisk() == (std::map<std::string, std::string>{{"HORGRUP.DBF", "renamed"}, {"horprof.dbf", kNewProf}}));
}

// Byte-range locks of Windows programs under Wine and the POSIX mode and owner
// are what the Linux file layer meets; the Windows build has its own sharing.
#ifndef _WIN32
// A Windows program under Wine holding one school table with a byte-range
// lock (a read lock as much as a write lock): the write-back refuses before
// it replaces either table, naming the held one.
TEST(WriteBackOnDisk, AFileAnotherProgramHoldsLockedStopsItBeforeAnyReplace) {
  namespace stdfs = std::filesystem;
  for (const auto kind : {test::LockHolder::Kind::Read, test::LockHolder::Kind::Write}) {
    SCOPED_TRACE(kind == test::LockHolder::Kind::Read ? "read lock" : "write lock");
    test::WinePrefix wine;
    files::HostFileSystem host{files::DriveMap(wine.prefix())};
    const stdfs::path mirsal = wine.driveC() / "MIRSAL";
    test::WinePrefix::writeHostFile(mirsal / "horgrup.dbf", kOldGrup);
    test::WinePrefix::writeHostFile(mirsal / "HORPROF.DBF", kOldProf);
    test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", kNewGrup);
    test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horprof.dbf", kNewProf);
    test::LockHolder other((mirsal / "HORPROF.DBF").string(), kind);
    ASSERT_TRUE(other.held());
    try {
      writeBack(host, "C:\\MIRSAL", kFiles, "20261212-143005");
      ADD_FAILURE() << "replaced a table another program holds";
    } catch (const files::FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Acceso al archivo denegado");
      EXPECT_EQ(e.path(), "C:\\MIRSAL\\HORPROF.DBF");
    }
    EXPECT_TRUE(test::WinePrefix::readHostFile(mirsal / "horgrup.dbf") == kOldGrup);
    EXPECT_TRUE(test::WinePrefix::readHostFile(mirsal / "HORPROF.DBF") == kOldProf);
    std::set<std::string> names;
    for (const auto& entry : stdfs::directory_iterator(mirsal)) names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"horgrup.dbf", "HORPROF.DBF"}));
  }
}

// The school's files keep their mode and, where the program may set it,
// their owner: MIRSAL's users must still reach them after an import.
TEST(WriteBackOnDisk, TheNewTablesKeepTheModeAndOwnerOfTheOldOnes) {
  namespace stdfs = std::filesystem;
  test::WinePrefix wine;
  files::HostFileSystem host{files::DriveMap(wine.prefix())};
  const stdfs::path mirsal = wine.driveC() / "MIRSAL";
  test::WinePrefix::writeHostFile(mirsal / "horgrup.dbf", kOldGrup);
  test::WinePrefix::writeHostFile(mirsal / "horprof.dbf", kOldProf);
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", kNewGrup);
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horprof.dbf", kNewProf);
  ASSERT_EQ(::chmod((mirsal / "horgrup.dbf").c_str(), 0640), 0);
  ASSERT_EQ(::chmod((mirsal / "horprof.dbf").c_str(), 0660), 0);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown((mirsal / "horprof.dbf").c_str(), 1000, 1001), 0);
  }
  writeBack(host, "C:\\MIRSAL", kFiles, "20261212-143005");
  struct stat grup {
  }, prof{};
  ASSERT_EQ(::stat((mirsal / "horgrup.dbf").c_str(), &grup), 0);
  ASSERT_EQ(::stat((mirsal / "horprof.dbf").c_str(), &prof), 0);
  EXPECT_TRUE(test::WinePrefix::readHostFile(mirsal / "horgrup.dbf") == kNewGrup);
  EXPECT_EQ(grup.st_mode & 07777, 0640u);
  EXPECT_EQ(prof.st_mode & 07777, 0660u);
  if (root) {
    EXPECT_EQ(prof.st_uid, 1000u);
    EXPECT_EQ(prof.st_gid, 1001u);
  }
}

// A school table that is a symbolic link (MIRSAL's tables kept in another
// folder): a rename would put a plain file in place of the link and leave
// the file it points to old. The write-back refuses, naming the link, before
// anything is written; the link and its file stay as they were.
TEST(WriteBackOnDisk, ASchoolTableThatIsALinkIsRefusedAndStaysALink) {
  namespace stdfs = std::filesystem;
  test::WinePrefix wine;
  files::HostFileSystem host{files::DriveMap(wine.prefix())};
  const stdfs::path mirsal = wine.driveC() / "MIRSAL";
  test::WinePrefix::writeHostFile(mirsal / "horgrup.dbf", kOldGrup);
  test::WinePrefix::writeHostFile(wine.driveC() / "DATOS" / "horprof.dbf", kOldProf);
  stdfs::create_symlink("../DATOS/horprof.dbf", mirsal / "horprof.dbf");
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", kNewGrup);
  test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horprof.dbf", kNewProf);
  EXPECT_ERROR_TEXT(writeBack(host, "C:\\MIRSAL", kFiles, "20261212-143005"),
                    fmt::format(fmt::runtime(msg::kSchoolTableIsLinkFmt), "C:\\MIRSAL\\horprof.dbf"));
  EXPECT_TRUE(stdfs::is_symlink(mirsal / "horprof.dbf"));
  EXPECT_TRUE(test::WinePrefix::readHostFile(wine.driveC() / "DATOS" / "horprof.dbf") == kOldProf);
  EXPECT_TRUE(test::WinePrefix::readHostFile(mirsal / "horgrup.dbf") == kOldGrup);
  EXPECT_FALSE(stdfs::exists(wine.driveC() / "HXTEMP" / "COPIAS" / "20261212-143005"));
}

#endif  // _WIN32

}  // namespace
}  // namespace th::importing
