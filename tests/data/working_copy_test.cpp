/*
 * Checks PrepararCopiaTrabajo, which copies a fixed list of school tables from a school folder
 * into C:\HXTEMP\VALENCIA, and sameFolder, which decides whether two paths are the same folder.
 * The fixture fills an in-memory file system and wraps it in a FaultFileSystem, which logs each
 * operation by kind and can inject failures. For each file, the copy calls the callback with the
 * file's component name, deletes any old working file, opens the source and creates the copy, in
 * the order of kRows. The tests check that order, that horprof.dbf in the working folder is never
 * touched, that the working folder is refused as a source before any file call, and that a fault
 * at any step leaves the school's files whole.
 */
#include "data/working_copy.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "support/error_text.h"
#include "support/fault_loop.h"
#include "support/wine_prefix.h"

namespace th::data {
namespace {

using files::FaultFileSystem;
using files::MemoryFileSystem;
using Op = FaultFileSystem::Op;

// The copy list as the users' tables need it: file, component closed first.
struct Row {
  std::string file;
  // Null where no component holds the file: alumnos.fpt is copied with no close before it.
  const char* component;
};
// The order of this list is the order of closes, opens and creates that the tests expect.
const std::vector<Row> kRows = {
    {"grupos.dbf", "wwTableGrupos"},   {"profesor.dbf", "wwTableProfesor"},
    {"horgrup.dbf", "wwTableHorGrup"}, {"asigalum.dbf", "wwTableAsigAlum"},
    {"asignat.dbf", "wwTableAsignat"}, {"aulas.dbf", "wwTableAulas"},
    {"alumnos.dbf", "wwTableAlumnos"}, {"alumnos.fpt", nullptr},
    {"centro.dbf", "wwTableCentro"},   {"lhortipo.dbf", "wwTableLhortipo"},
};

std::string working(const std::string& file) { return "C:\\HXTEMP\\VALENCIA\\" + file; }
std::string school(const std::string& file) { return "C:\\MIRSAL\\" + file; }
// Each source is over 3000 bytes, so copying it takes several reads and writes, and a copy cut
// short can be told from a complete one by its prefix.
std::string bytesOf(const std::string& file) { return "school " + file + std::string(3000, 'x'); }

class WorkingCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const Row& row : kRows) memory.put(school(row.file), bytesOf(row.file));
    // The school's horprof differs from the working one, so a copy of it over the working file
    // would show.
    memory.put(school("horprof.dbf"), "school horprof");
    // An index file in the school folder, which must not be copied.
    memory.put(school("grupos.mdx"), "index");
    // The only working file that exists before the first run.
    memory.put(working("horprof.dbf"), "working horprof");
  }

  void run(const std::string& folder) {
    // Records every component name passed to the callback, in order.
    PrepararCopiaTrabajo(fs, folder, [this](std::string_view c) { closed.emplace_back(c); });
  }

  MemoryFileSystem memory;
  // Operations through fs are logged and can fail, while the tests read memory directly, outside
  // the log.
  FaultFileSystem fs{memory};
  std::vector<std::string> closed;
};

TEST_F(WorkingCopyTest, CopiesTheTenFilesAndNothingElse) {
  run("C:\\MIRSAL");
  std::vector<std::string> names;
  for (const auto& entry : memory.list(kWorkingFolder)) names.push_back(entry.name);
  // Eleven names: the ten copied files plus the horprof that was already there, in the order list
  // returns them.
  EXPECT_EQ(names, (std::vector<std::string>{"alumnos.dbf", "alumnos.fpt", "asigalum.dbf", "asignat.dbf", "aulas.dbf",
                                             "centro.dbf", "grupos.dbf", "horgrup.dbf", "horprof.dbf", "lhortipo.dbf",
                                             "profesor.dbf"}));
  for (const Row& row : kRows) EXPECT_TRUE(memory.contents(working(row.file)) == bytesOf(row.file)) << row.file;
  EXPECT_EQ(memory.contents(working("horprof.dbf")), "working horprof");
  // horprof is neither copied over the working file nor written back to the school.
  EXPECT_EQ(memory.contents(school("horprof.dbf")), "school horprof");
}

TEST_F(WorkingCopyTest, ClosesEachComponentBeforeReplacingItsFile) {
  // Gives grupos, the first row, an old working file, so it is the only one that needs deleting.
  memory.put(working("grupos.dbf"), "old");
  // Each component is closed just before its own file is deleted and copied.
  std::vector<std::string> events;
  // Clears the log left by the fixture's setup.
  fs.reset();
  PrepararCopiaTrabajo(fs, "C:\\MIRSAL", [&](std::string_view c) {
    // Each close records how many creates and deletes have happened by then.
    events.push_back("close " + std::string(c) + " after " + std::to_string(fs.log(Op::Create).size()) + " copies, " +
                     std::to_string(fs.log(Op::Remove).size()) + " deletes");
  });
  std::vector<std::string> expected;
  int created = 0;
  for (const Row& row : kRows) {
    if (row.component) {
      // Row i is closed after i copies; the deletes stay at 0 before the first close and at 1
      // after it, because only grupos had an old file. For example, profesor is closed after 1
      // copy and 1 delete. alumnos.fpt adds a copy but no close.
      expected.push_back(std::string("close ") + row.component + " after " + std::to_string(created) + " copies, " +
                         (created == 0 ? "0" : "1") + " deletes");
    }
    ++created;
  }
  EXPECT_EQ(events, expected);
  const auto creates = fs.log(Op::Create);
  ASSERT_EQ(creates.size(), kRows.size());
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    EXPECT_EQ(creates[i].path, working(kRows[i].file));
  }
  // Every source is the folder followed by "\name", as text.
  const auto opens = fs.log(Op::Open);
  ASSERT_EQ(opens.size(), kRows.size());
  // Each open is the school's path in the same order as the creates.
  for (std::size_t i = 0; i < kRows.size(); ++i) EXPECT_EQ(opens[i].path, school(kRows[i].file));
  // Only the old grupos file needed deleting.
  ASSERT_EQ(fs.log(Op::Remove).size(), 1u);
  // Files with no old working copy are created without a delete.
  EXPECT_EQ(fs.log(Op::Remove)[0].path, working("grupos.dbf"));
}

TEST_F(WorkingCopyTest, MakesTheWorkingFolderWhenItIsMissing) {
  MemoryFileSystem empty;
  empty.put("C:\\MIRSAL\\aulas.dbf", "aulas");
  // Only aulas exists in the school, so every other missing table is skipped without an error.
  PrepararCopiaTrabajo(empty, "C:\\MIRSAL", [](std::string_view) {});
  // The working folder, and C:\HXTEMP above it, are made by the copy.
  EXPECT_TRUE(empty.directoryExists("C:\\HXTEMP"));
  EXPECT_EQ(empty.contents(working("aulas.dbf")), "aulas");
  EXPECT_EQ(empty.list(kWorkingFolder).size(), 1u);
}

TEST_F(WorkingCopyTest, AFileTheSchoolLacksHasNoWorkingCopyAfterwards) {
  run("C:\\MIRSAL");
  memory.remove(school("aulas.dbf"));
  memory.remove(school("alumnos.fpt"));
  memory.put(school("grupos.dbf"), "new grupos");
  closed.clear();
  // The second run names the school folder in lower case and reaches the same files.
  run("c:\\mirsal");
  // A table removed from the school loses its working copy, rather than keeping the copy from the
  // first run.
  EXPECT_FALSE(memory.fileExists(working("aulas.dbf")));
  EXPECT_FALSE(memory.fileExists(working("alumnos.fpt")));
  EXPECT_TRUE(memory.contents(working("alumnos.dbf")) == bytesOf("alumnos.dbf"));
  EXPECT_EQ(memory.contents(working("grupos.dbf")), "new grupos");
  EXPECT_TRUE(memory.contents(working("lhortipo.dbf")) == bytesOf("lhortipo.dbf"));
  // Nine closes: one for each row with a component, whether or not the school still has the file.
  EXPECT_EQ(closed.size(), 9u);  // components are closed whether or not their file exists
}

TEST_F(WorkingCopyTest, ASchoolFolderAtTheRootOfADrive) {
  for (const Row& row : kRows) memory.put("D:\\" + row.file, "root " + row.file);
  fs.reset();
  run("D:\\");
  for (const Row& row : kRows) EXPECT_EQ(memory.contents(working(row.file)), "root " + row.file);
  // The source is the folder text followed by a backslash, so a drive root gives a doubled
  // separator, which the file system still resolves.
  EXPECT_EQ(fs.log(Op::Open).at(0).path, "D:\\\\grupos.dbf");
}

TEST_F(WorkingCopyTest, RefusesTheWorkingFolderItselfBeforeTouchingAnything) {
  for (const Row& row : kRows) memory.put(working(row.file), "working " + row.file);
  // Five spellings of the working folder: mixed case, a trailing separator, a doubled separator
  // with ".", a ".." step, and a path without a drive letter on the current drive C.
  for (const char* folder : {"C:\\HXTEMP\\VALENCIA", "c:\\hxtemp\\Valencia\\", "C:\\\\HXTEMP\\.\\VALENCIA",
                             "C:\\HXTEMP\\X\\..\\VALENCIA", "\\HXTEMP\\VALENCIA"}) {
    SCOPED_TRACE(folder);
    fs.reset();
    try {
      run(folder);
      ADD_FAILURE() << "not refused";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "La carpeta de datos del centro no puede ser la carpeta de trabajo C:\\HXTEMP\\VALENCIA");
      // The detail is the folder as the caller wrote it.
      EXPECT_EQ(e.detail(), folder);
    }
    // The refusal comes before any file call or close.
    EXPECT_EQ(fs.calls(), 0);
    EXPECT_TRUE(closed.empty());
  }
  for (const Row& row : kRows) EXPECT_EQ(memory.contents(working(row.file)), "working " + row.file);
}

TEST_F(WorkingCopyTest, SameFolderComparesNormalisedPathsAndTheDisk) {
  memory.createDirectories("C:\\HXTEMP\\VALENCIA\\Sub");
  struct Case {
    const char* a;
    const char* b;
    bool same;
  };
  const Case cases[] = {
      {"C:\\MIRSAL", "c:\\mirsal\\", true},
      {"C:\\MIRSAL", "C:\\MIRSAL2", false},
      {"C:\\A\\..\\MIRSAL", "C:\\MIRSAL", true},
      {"D:\\MIRSAL", "C:\\MIRSAL", false},
      {"C:\\", "c:", true},
      {"C:\\NOHAY\\..\\MIRSAL", "C:\\NOHAY\\MIRSAL", false},
      {"\\MIRSAL", "C:\\MIRSAL", true},  // through the disk: the current drive is C
  };
  // The cases cover case and trailing separators, ".." steps, drive letters, a bare drive and a
  // path without a drive letter, for which the current drive C is used. ".." above a folder that
  // does not exist is not treated as the path it leads to.
  for (const Case& c : cases) EXPECT_EQ(sameFolder(memory, c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(WorkingCopyTest, AFailedCopyEndsTheRefreshThere) {
  for (const Row& row : kRows) memory.put(working(row.file), "old " + row.file);
  // A working file that cannot be deleted nor overwritten (read-only).
  memory.setReadOnly(working("asignat.dbf"), true);
  EXPECT_ERROR_TEXT(run("C:\\MIRSAL"), "Acceso al archivo denegado");
  // The closes stop at asignat's component; nothing after the failing file is closed.
  EXPECT_EQ(closed, (std::vector<std::string>{"wwTableGrupos", "wwTableProfesor", "wwTableHorGrup", "wwTableAsigAlum",
                                              "wwTableAsignat"}));
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    const std::string now = memory.contents(working(kRows[i].file));
    // Only the first four files are new; asignat and every later file keep their old contents.
    EXPECT_EQ(now == bytesOf(kRows[i].file), i < 4) << kRows[i].file;
  }
  memory.setReadOnly(working("asignat.dbf"), false);
  // Held open exclusively by another program: the sharing violation.
  auto held = memory.openRead(working("centro.dbf"), files::Share::Exclusive);
  EXPECT_ERROR_TEXT(run("C:\\MIRSAL"), "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
  EXPECT_TRUE(memory.contents(working("alumnos.fpt")) == bytesOf("alumnos.fpt"));
  EXPECT_EQ(memory.contents(working("centro.dbf")), "old centro.dbf");
}

TEST_F(WorkingCopyTest, AWorkingFolderThatCannotBeMadeFailsAtTheFirstCopy) {
  MemoryFileSystem blocked;
  // A file stands where the working folder should be made.
  blocked.put("C:\\HXTEMP", "a file where the folder should be");
  blocked.put("C:\\MIRSAL\\profesor.dbf", "p");
  std::vector<std::string> closedHere;
  EXPECT_ERROR_TEXT(
      PrepararCopiaTrabajo(blocked, "C:\\MIRSAL", [&](std::string_view c) { closedHere.emplace_back(c); }),
      "Nombre de archivo inv\xE1lido");
  // grupos is missing from this school, so its close is followed by no copy; the error comes at
  // profesor, the first file that exists.
  EXPECT_EQ(closedHere, (std::vector<std::string>{"wwTableGrupos", "wwTableProfesor"}));
}

TEST_F(WorkingCopyTest, AFaultAnywhereLeavesTheSchoolFolderAndHorprofAlone) {
  // A disk-full fault that happens once, and then one that persists.
  for (const bool persist : {false, true}) {
    SCOPED_TRACE(persist);
    // The loop makes operation n fail on run n until a run completes without reaching its fault;
    // its result tells which run it is and whether it threw.
    const long runs = test::runFaultLoop(
        fs, {files::kDiskFull, persist, {}},
        [&] {
          // Each run starts again from old working files and an empty close list.
          for (const Row& row : kRows) memory.put(working(row.file), "old " + row.file);
          closed.clear();
        },
        [&] { run("C:\\MIRSAL"); },
        [&](const test::FaultRun& result) {
          for (const Row& row : kRows) EXPECT_TRUE(memory.contents(school(row.file)) == bytesOf(row.file));
          EXPECT_EQ(memory.contents(working("horprof.dbf")), "working horprof");
          // Each working file is old (not reached), or absent or a prefix of
          // its source (being copied), or complete.
          for (const Row& row : kRows) {
            const std::string path = working(row.file);
            if (!memory.fileExists(path)) continue;
            const std::string now = memory.contents(path);
            const std::string source = bytesOf(row.file);
            // A file being copied when the fault hit may be missing or hold part of its source,
            // but never anything else.
            EXPECT_TRUE(now == "old " + row.file || source.starts_with(now)) << row.file << " run " << result.n;
          }
          if (!result.threw) {
            for (const Row& row : kRows) EXPECT_TRUE(memory.contents(working(row.file)) == bytesOf(row.file));
          }
        });
    // Per file: remove, open, create, 3 reads, 2 writes, 2 closes.
    EXPECT_EQ(runs, 10 * 10 + 1);
  }
}

#ifndef _WIN32
// The same on disk, through a Wine prefix whose names differ in case.
TEST(WorkingCopyOnDisk, CopiesFromADriveRootAndRefusesALinkToTheWorkingFolder) {
  test::WinePrefix wine;
  files::HostFileSystem host{files::DriveMap(wine.prefix())};
  const auto driveC = wine.driveC();
  // The school is on drive C, with the working folder already on disk as hxtemp\Valencia, in other
  // letter cases.
  for (const Row& row : kRows) test::WinePrefix::writeHostFile(driveC / "MIRSAL" / row.file, "disk " + row.file);
  test::WinePrefix::writeHostFile(driveC / "hxtemp" / "Valencia" / "HORPROF.DBF", "disk horprof");
  test::WinePrefix::writeHostFile(driveC / "hxtemp" / "Valencia" / "GRUPOS.DBF", "stale");
  // A dosdevices link makes drive M the MIRSAL folder, so "M:\" is the root of a drive.
  std::filesystem::create_directory_symlink(driveC / "MIRSAL", wine.root() / "dosdevices" / "m:");

  PrepararCopiaTrabajo(host, "M:\\", [](std::string_view) {});
  const auto valencia = driveC / "hxtemp" / "Valencia";
  // The stale file was deleted; the copy is created with the name as written.
  EXPECT_FALSE(std::filesystem::exists(valencia / "GRUPOS.DBF"));
  EXPECT_EQ(test::WinePrefix::readHostFile(valencia / "grupos.dbf"), "disk grupos.dbf");
  EXPECT_EQ(test::WinePrefix::readHostFile(valencia / "lhortipo.dbf"), "disk lhortipo.dbf");
  EXPECT_EQ(test::WinePrefix::readHostFile(valencia / "HORPROF.DBF"), "disk horprof");
  // The existing hxtemp folder is used; no second folder spelled HXTEMP is made.
  EXPECT_FALSE(std::filesystem::exists(driveC / "HXTEMP"));

  std::filesystem::create_directory_symlink(valencia, driveC / "Enlace");
  wine.mapDrive('w', valencia);
  // A directory link, a drive mapped to the folder and a different letter case all lead to the
  // working folder, and each is refused.
  for (const char* folder : {"C:\\Enlace", "W:\\", "c:\\HXTEMP\\valencia"}) {
    EXPECT_ERROR_TEXT(PrepararCopiaTrabajo(host, folder, [](std::string_view) {}),
                      "La carpeta de datos del centro no puede ser la carpeta de trabajo C:\\HXTEMP\\VALENCIA");
  }
  // The refusals leave the working files as the first copy wrote them.
  EXPECT_EQ(test::WinePrefix::readHostFile(valencia / "grupos.dbf"), "disk grupos.dbf");
}
#endif

}  // namespace
}  // namespace th::data
