// The export is all or nothing: its tables are built aside and replace the
// previous export together, so a failure or a kill at any call leaves
// C:\HXTEMP with the previous export whole (or, once replacing has begun
// and the process dies, the new one whole after the next start).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "data/centres.h"
#include "data/export_origin.h"
#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_messages.h"
#include "export/export_run.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#ifndef _WIN32
#include "support/lock_holder.h"
#endif
#include "support/school_fixture.h"
#include "support/wine_prefix.h"

namespace th::exporting {
namespace {

using files::FaultFileSystem;
using Snapshot = std::map<std::string, std::string>;

// Every file directly in the exchange folder, by name.
Snapshot exchangeFiles(files::MemoryFileSystem& fs) {
  Snapshot files;
  for (const files::DirEntry& entry : fs.list("C:\\HXTEMP"))
    if (entry.kind == files::EntryKind::File && entry.name != "TRANSHORVEX.LCK")
      files[entry.name] = fs.contents("C:\\HXTEMP\\" + entry.name);
  return files;
}

class ExportAsideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::writeDemoSchool(memory, "C:\\MIRSAL", 30, 1);
    data::PrepararCopiaTrabajo(memory, "C:\\MIRSAL", [&](std::string_view name) { tables.byName(name)->Close(); });
    // The previous export, with an index that the new one no longer writes.
    exportThrough(memory);
    memory.put("C:\\HXTEMP\\PROFT.MDX", "an index of an older export");
    previous = exchangeFiles(memory);
    // The new export differs in every subject name.
    language = "CASTELLANO";
    exportThrough(memory);
    next = exchangeFiles(memory);
    restore(previous);
    ASSERT_NE(next.at("ASIGVALT.DBF"), previous.at("ASIGVALT.DBF"));
    ASSERT_FALSE(next.contains("PROFT.MDX"));
  }

  void exportThrough(files::FileSystem& fs) {
    Exportador run(fs, tables, ui, state);
    run.setLanguage(language);
    run.BExportarClick();
  }

  void restore(const Snapshot& files) {
    for (const auto& [name, bytes] : exchangeFiles(memory)) memory.remove("C:\\HXTEMP\\" + name);
    for (const auto& [name, bytes] : files) memory.put("C:\\HXTEMP\\" + name, bytes);
  }

  // After any ending: the previous export or the new one, whole; nothing of
  // the run's own left over.
  void expectWhole(const char* what) {
    SCOPED_TRACE(what);
    const Snapshot now = exchangeFiles(memory);
    EXPECT_TRUE(now == previous || now == next) << "a mixed export";
    EXPECT_FALSE(memory.directoryExists(data::kExportAside));
  }

  files::MemoryFileSystem memory;
  data::SchoolTables tables{memory};
  test::RecordingUi ui;
  data::RunState state;
  std::string language = "VALENCI\xC1";
  Snapshot previous, next;
};

// Where the run starts putting its tables in place, in a run that goes
// through: a little before the folder aside is flushed, which comes right
// after its ten files are (an open, a flush and a close each).
long firstCallOfTheSwap(FaultFileSystem& fs) {
  for (std::size_t i = 0; i < fs.log().size(); ++i)
    if (fs.log()[i].op == FaultFileSystem::Op::SyncDirectory && fs.log()[i].path == data::kExportAside)
      return static_cast<long>(i) + 1 - 40;
  return 0;
}

TEST_F(ExportAsideTest, AFailureAtAnyCallLeavesThePreviousExport) {
  FaultFileSystem fs{memory};
  exportThrough(fs);
  const long swap = firstCallOfTheSwap(fs);
  const long calls = fs.calls();
  ASSERT_GT(swap, 100);
  int failures = 0;
  // Every call of the swap, and a spread of the steps' calls before it.
  for (long n = 1; n <= calls; n += n < swap ? 37 : 1) {
    SCOPED_TRACE(fmt::format("fault at call {} of {}", n, calls));
    restore(previous);
    fs.reset();
    fs.failAt(n, files::kDeviceIoError);
    try {
      exportThrough(fs);
      // Only a fault in the tidying after the tables were replaced goes
      // unreported; the new export is in place then.
      EXPECT_TRUE(exchangeFiles(memory) == next);
      continue;
    } catch (const Error& e) {
      ++failures;
      EXPECT_TRUE(e.detail().ends_with(msg::kPreviousExportKept)) << e.what() << " / " << e.detail();
    }
    EXPECT_TRUE(exchangeFiles(memory) == previous);
    EXPECT_FALSE(memory.directoryExists(data::kExportAside));
  }
  EXPECT_GT(failures, 50);
}

TEST_F(ExportAsideTest, AKillAtAnyCallOfTheSwapIsFinishedOrUndoneAtTheNextStart) {
  FaultFileSystem fs{memory};
  exportThrough(fs);
  const long swap = firstCallOfTheSwap(fs);
  const long calls = fs.calls();
  int finished = 0, undone = 0;
  for (long n = swap - 5; n <= calls; ++n) {
    SCOPED_TRACE(fmt::format("killed at call {} of {}", n, calls));
    restore(previous);
    fs.reset();
    fs.failAt(n, files::kDeviceIoError, true);
    try {
      exportThrough(fs);
    } catch (const Error&) {}
    data::recoverInterruptedRuns(memory);
    expectWhole("after the next start");
    ++(exchangeFiles(memory) == next ? finished : undone);
    EXPECT_TRUE(data::recoverInterruptedRuns(memory).empty());
  }
  EXPECT_GT(finished, 0);
  EXPECT_GT(undone, 0);
}

TEST_F(ExportAsideTest, AMistypedSchoolFolderKeepsThePreviousTables) {
  // The working copy of a school folder that does not exist: no asignat.
  memory.remove("C:\\HXTEMP\\VALENCIA\\asignat.dbf");
  try {
    exportThrough(memory);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "No se encuentra el archivo");
    EXPECT_TRUE(e.detail().ends_with(msg::kPreviousExportKept)) << e.detail();
  }
  EXPECT_TRUE(exchangeFiles(memory) == previous);
  EXPECT_FALSE(memory.directoryExists(data::kExportAside));
}

// An export of unchanged data leaves every file it would write the same as
// it was: bytes, modification time, and no flush or rename of it. A table
// that changed is replaced, the others stay as they were.
TEST_F(ExportAsideTest, FilesThatComeOutTheSameStayAsTheyWere) {
  restore(next);  // the CASTELLANO export, made from this working copy
  std::map<std::string, std::optional<std::int64_t>> times;
  for (const auto& [name, bytes] : next) times[name] = memory.modifiedTime("C:\\HXTEMP\\" + name);
  // The names of the exchange folder's files that a run flushed or put in
  // place: a flush or rename of the file built aside, or any change made to
  // the file in place.
  const auto replacedOrFlushed = [](FaultFileSystem& fs) {
    using Op = FaultFileSystem::Op;
    const std::string aside = std::string(data::kExportAside) + "\\", exchange = "C:\\HXTEMP\\";
    const auto nameIn = [](const std::string& path, const std::string& folder) {
      if (!path.starts_with(folder) || path.find('\\', folder.size()) != std::string::npos) return std::string();
      return path.substr(folder.size());
    };
    std::set<std::string> touched;
    for (const auto& call : fs.log()) {
      std::string name;
      if (call.op == Op::Rename || call.op == Op::Sync) name = nameIn(call.path, aside);
      if (name.empty() && (call.op == Op::Rename || call.op == Op::Sync || call.op == Op::Write ||
                           call.op == Op::Create || call.op == Op::Truncate))
        name = nameIn(call.path, exchange);
      if (!name.empty() && name != data::kJournalName && name != "DIARIO.NUE") touched.insert(name);
    }
    return touched;
  };

  FaultFileSystem same{memory};
  exportThrough(same);
  EXPECT_EQ(exchangeFiles(memory), next);
  EXPECT_EQ(replacedOrFlushed(same), std::set<std::string>{});
  for (const auto& [name, time] : times) EXPECT_EQ(memory.modifiedTime("C:\\HXTEMP\\" + name), time) << name;
  EXPECT_FALSE(memory.directoryExists(data::kExportAside));

  // Back to Valencian names: the subject tables change, the teachers do not.
  language = "VALENCI\xC1";
  FaultFileSystem changed{memory};
  exportThrough(changed);
  const std::set<std::string> touched = replacedOrFlushed(changed);
  EXPECT_TRUE(touched.contains("ASIGVALT.DBF"));
  EXPECT_FALSE(touched.contains("PROFT.DBF"));
  EXPECT_FALSE(touched.contains("ORIGEN.TXT"));
  EXPECT_EQ(memory.modifiedTime("C:\\HXTEMP\\PROFT.DBF"), times.at("PROFT.DBF"));
  EXPECT_NE(memory.modifiedTime("C:\\HXTEMP\\ASIGVALT.DBF"), times.at("ASIGVALT.DBF"));
  EXPECT_NE(memory.contents("C:\\HXTEMP\\ASIGVALT.DBF"), next.at("ASIGVALT.DBF"));
}

// Beside its tables the export records which school folder and centres it
// was made from, replaced together with them.
TEST_F(ExportAsideTest, RecordsTheSchoolFolderAndItsCentres) {
  const std::vector<std::string> centres = data::centreCodes(tables);
  ASSERT_FALSE(centres.empty());
  EXPECT_EQ(data::readExportOrigin(memory), (data::ExportOrigin{"C:\\MIRSAL", centres}));
  EXPECT_EQ(previous.at("ORIGEN.TXT"), data::exportOriginText({"C:\\MIRSAL", centres}));

  // The same school's tables copied from another folder: only the record changes.
  restore(next);
  const auto asigvaltTime = memory.modifiedTime("C:\\HXTEMP\\ASIGVALT.DBF");
  Exportador run(memory, tables, ui, state);
  run.setLanguage(language);
  run.setSchoolFolder("D:\\COPIA\\MIRSAL");
  run.BExportarClick();
  EXPECT_EQ(memory.contents(data::kExportOriginPath), data::exportOriginText({"D:\\COPIA\\MIRSAL", centres}));
  EXPECT_EQ(memory.modifiedTime("C:\\HXTEMP\\ASIGVALT.DBF"), asigvaltTime);

  // A failed export keeps the previous record with the previous tables.
  memory.remove("C:\\HXTEMP\\VALENCIA\\asignat.dbf");
  Exportador failing(memory, tables, ui, state);
  failing.setSchoolFolder("C:\\OTRO");
  EXPECT_THROW(failing.BExportarClick(), Error);
  EXPECT_EQ(data::readExportOrigin(memory), (data::ExportOrigin{"D:\\COPIA\\MIRSAL", centres}));
}

// The record's text: read back as written; without a folder it is none.
TEST(ExportOrigin, ReadsBackWhatItWrites) {
  const data::ExportOrigin cases[] = {
      {"C:\\MIRSAL", {"46000001", "46000002"}}, {"D:\\ESCUELA\\OTRO", {}}, {"C:\\Un \xE1rbol", {"1"}}};
  for (const auto& origin : cases) EXPECT_EQ(data::parseExportOrigin(data::exportOriginText(origin)), origin);
  for (const char* text : {"", "CENTROS=1\r\n", "CARPETA=\r\n", "basura"})
    EXPECT_EQ(data::parseExportOrigin(text), std::nullopt) << text;
}

#ifndef _WIN32
// A Windows program under Wine (the generator) holding one of the tables
// with a byte-range lock: the swap refuses before it replaces any table.
TEST(ExportAsideOnDisk, ATableAnotherProgramHoldsLockedStopsTheSwap) {
  namespace stdfs = std::filesystem;
  test::WinePrefix wine;
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  tools::writeDemoSchool(fs, "C:\\MIRSAL", 20, 1);
  data::SchoolTables tables{fs};
  data::PrepararCopiaTrabajo(fs, "C:\\MIRSAL", [&](std::string_view name) { tables.byName(name)->Close(); });
  test::RecordingUi ui;
  data::RunState state;
  Exportador(fs, tables, ui, state).BExportarClick();
  std::map<std::string, std::string> before;
  for (const auto& entry : stdfs::directory_iterator(wine.driveC() / "HXTEMP"))
    if (entry.is_regular_file()) before[entry.path().filename()] = test::WinePrefix::readHostFile(entry.path());

  // ASIGVALT holds the subject names, which the second export changes.
  test::LockHolder generator((wine.driveC() / "HXTEMP" / "ASIGVALT.DBF").string(), test::LockHolder::Kind::Read);
  ASSERT_TRUE(generator.held());
  Exportador second(fs, tables, ui, state);
  second.setLanguage("CASTELLANO");
  try {
    second.BExportarClick();
    ADD_FAILURE() << "replaced a table another program holds";
  } catch (const files::FileError&) {
    ADD_FAILURE() << "the error lost the note on the previous tables";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Acceso al archivo denegado");
    EXPECT_TRUE(e.detail().starts_with("C:\\HXTEMP\\ASIGVALT.DBF\n")) << e.detail();
  }
  std::map<std::string, std::string> after;
  for (const auto& entry : stdfs::directory_iterator(wine.driveC() / "HXTEMP"))
    if (entry.is_regular_file()) after[entry.path().filename()] = test::WinePrefix::readHostFile(entry.path());
  EXPECT_TRUE(after == before);
  EXPECT_FALSE(stdfs::exists(wine.driveC() / "HXTEMP" / "EXPORTANDO"));
}

#endif  // _WIN32

}  // namespace
}  // namespace th::exporting
