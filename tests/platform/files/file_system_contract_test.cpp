// The rules every FileSystem keeps, run against the in-memory one and the
// host one alike, so that tests made in memory hold on disk.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "support/error_text.h"
#include "support/wine_prefix.h"

namespace th::files {
namespace {

using test::WinePrefix;

// Expected texts for codes 2, 3, 5 and 32. Every subject must fail with exactly these, so a test
// written against memory reads the same on disk.
const std::string kNotFound = "No se encuentra el archivo";
const std::string kBadPath = "Nombre de archivo inv\xE1lido";
const std::string kDenied = "Acceso al archivo denegado";
const std::string kShared = "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso";

// A file system under test with the one thing the interface cannot do:
// setting the read-only attribute.
struct Subject {
  // Set only for the host subject. It is declared before fs, so it is destroyed after it, and the
  // prefix outlives the file system that maps into it.
  std::unique_ptr<WinePrefix> wine;
  std::unique_ptr<FileSystem> fs;
  // Makes a file read-only by the subject's own means, since FileSystem has no call for it.
  std::function<void(const std::string&)> makeReadOnly;
  // The Windows build's host file system keeps two rules of Windows that the
  // others only approximate: an exclusive open fails while any other handle
  // is open, and an open file cannot be deleted.
  bool windowsHandles = false;
};

using Factory = Subject (*)();

// The lambda keeps a raw pointer. Moving the unique_ptr into Subject does not move the object, so
// the pointer stays good while subject.fs lives.
Subject memorySubject() {
  auto memory = std::make_unique<MemoryFileSystem>();
  auto* raw = memory.get();
  return {nullptr, std::move(memory), [raw](const std::string& path) { raw->setReadOnly(path, true); }};
}

// On the host, read-only means mode 0444 on the file's real path, which clears its write bits.
// windowsHandles is true only in the _WIN32 build.
Subject hostSubject() {
  auto wine = std::make_unique<WinePrefix>();
  auto host = std::make_unique<HostFileSystem>(DriveMap(wine->prefix()));
  auto* raw = host.get();
  return {std::move(wine), std::move(host),
          [raw](const std::string& path) { ::chmod(raw->hostPath(path).c_str(), 0444); },
#ifdef _WIN32
          true
#else
          false
#endif
  };
}

// On a short write, ASSERT returns from this helper alone: the close is skipped, and the calling
// test goes on, marked failed.
void writeFile(FileSystem& fs, const std::string& path, const std::string& bytes) {
  auto file = fs.create(path);
  ASSERT_EQ(file->write(bytes.data(), bytes.size()), bytes.size());
  file->close();
}

// Reads the whole file by its size with one readAt. An empty file gives an empty string without
// any read.
std::string readFile(FileSystem& fs, const std::string& path) {
  auto file = fs.openRead(path);
  std::string bytes(file->size(), '\0');
  if (!bytes.empty()) file->readAt(0, bytes.data(), bytes.size());
  file->close();
  return bytes;
}

// Runs each TEST_P once per factory instantiated below. Every test starts from a fresh subject
// holding C:\Datos\Grupos.DBF with the 6 bytes "grupos".
class FileSystemContract : public ::testing::TestWithParam<Factory> {
 protected:
  void SetUp() override {
    // Calls the factory that the instantiation passed in.
    subject = GetParam()();
    fs().createDirectories("C:\\Datos");
    writeFile(fs(), "C:\\Datos\\Grupos.DBF", "grupos");
  }
  FileSystem& fs() { return *subject.fs; }
  Subject subject;
};

TEST_P(FileSystemContract, NamesMatchWithoutCaseAndKeepTheirSpelling) {
  EXPECT_EQ(readFile(fs(), "c:\\DATOS\\grupos.dbf"), "grupos");
  // Doubled separators resolve like single ones.
  EXPECT_EQ(readFile(fs(), "C:\\\\datos\\\\GRUPOS.dbf"), "grupos");
  EXPECT_TRUE(fs().fileExists("C:\\datos\\GRUPOS.DBF"));
  // fileExists answers true only for files, as directoryExists does only for folders.
  EXPECT_FALSE(fs().fileExists("C:\\datos"));
  EXPECT_TRUE(fs().directoryExists("c:\\DATOS\\"));
  EXPECT_FALSE(fs().directoryExists("C:\\datos\\grupos.dbf"));
  writeFile(fs(), "c:\\datos\\Nuevo.Dbf", "n");
  writeFile(fs(), "C:\\DATOS\\GRUPOS.DBF", "otro");  // replaces, keeps the old spelling
  const std::vector<DirEntry> entries = fs().list("C:\\DATOS");
  // Two entries, not three: writing GRUPOS.DBF replaced the existing file, and the list still
  // shows its first spelling.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].name, "Grupos.DBF");
  EXPECT_EQ(entries[1].name, "Nuevo.Dbf");
  EXPECT_EQ(entries[0].kind, EntryKind::File);
  EXPECT_EQ(fs().list("C:\\")[0].name, "Datos");
  EXPECT_EQ(fs().list("C:\\")[0].kind, EntryKind::Directory);
}

TEST_P(FileSystemContract, FailuresCarryTheirCodes) {
  struct Case {
    const char* what;
    std::function<void(FileSystem&)> run;
    std::string text;
  };
  fs().createDirectories("C:\\Datos\\Sub");
  // A missing file gives code 2, but a missing or non-folder parent gives 3, and a folder used as
  // a file gives 5.
  const Case cases[] = {
      {"missing file", [](FileSystem& f) { f.openRead("C:\\Datos\\no.dbf"); }, kNotFound},
      {"missing file rw", [](FileSystem& f) { f.openReadWrite("C:\\Datos\\no.dbf"); }, kNotFound},
      {"missing folder", [](FileSystem& f) { f.openRead("C:\\NoHay\\grupos.dbf"); }, kBadPath},
      {"create in missing folder", [](FileSystem& f) { f.create("C:\\NoHay\\x.dbf"); }, kBadPath},
      {"file used as folder", [](FileSystem& f) { f.create("C:\\Datos\\Grupos.DBF\\x"); }, kBadPath},
      {"folder opened as file", [](FileSystem& f) { f.openRead("C:\\Datos\\Sub"); }, kDenied},
      {"folder created as file", [](FileSystem& f) { f.create("C:\\Datos\\Sub"); }, kDenied},
      {"list missing folder", [](FileSystem& f) { f.list("C:\\NoHay"); }, kBadPath},
      {"rename missing file", [](FileSystem& f) { f.rename("C:\\Datos\\no.dbf", "C:\\Datos\\b.dbf"); }, kNotFound},
      {"rename into missing folder", [](FileSystem& f) { f.rename("C:\\Datos\\Grupos.DBF", "C:\\NoHay\\b.dbf"); },
       kBadPath},
      {"write on a read handle", [](FileSystem& f) { f.openRead("C:\\Datos\\Grupos.DBF")->write("x", 1); }, kDenied},
      {"read past the end",
       [](FileSystem& f) {
         char buffer[4];
         // The file has 6 bytes, so 4 bytes from offset 4 run 2 past the end. readAt fails here,
         // while read returns a short count, as the create test below shows.
         f.openRead("C:\\Datos\\Grupos.DBF")->readAt(4, buffer, 4);
       },
       "Se intenta leer despu\xE9s del fin del archivo"},
      {"closed twice",
       [](FileSystem& f) {
         auto file = f.openRead("C:\\Datos\\Grupos.DBF");
         file->close();
         // A second close of the same handle fails with code 103.
         file->close();
       },
       "Error de E/S 103"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_ERROR_TEXT(c.run(fs()), c.text);
  }
  // None of the failures above changed the file.
  EXPECT_EQ(readFile(fs(), "C:\\Datos\\Grupos.DBF"), "grupos");
}

TEST_P(FileSystemContract, AReadOnlyFileCanBeReadButNotChangedOrDeleted) {
  // After this, every call that would change the name's contents is refused: a writable open,
  // create over it in any spelling, rename onto it, and remove. Reading still works.
  subject.makeReadOnly("C:\\Datos\\Grupos.DBF");
  EXPECT_ERROR_TEXT(fs().openReadWrite("C:\\Datos\\Grupos.DBF"), kDenied);
  EXPECT_ERROR_TEXT(fs().create("C:\\datos\\grupos.dbf"), kDenied);
  writeFile(fs(), "C:\\Datos\\b.dbf", "b");
  EXPECT_ERROR_TEXT(fs().rename("C:\\Datos\\b.dbf", "C:\\Datos\\Grupos.DBF"), kDenied);
  EXPECT_FALSE(fs().remove("C:\\Datos\\Grupos.DBF"));
  EXPECT_EQ(readFile(fs(), "C:\\Datos\\Grupos.DBF"), "grupos");
}

TEST_P(FileSystemContract, LocksConflictAsWindowsSharingDoes) {
  struct Case {
    Share first;
    Share second;
    bool conflict;
  };
  // The first column is the held handle's mode. Exclusive conflicts with any second open, Shared
  // conflicts only with a later Exclusive, and None conflicts with nothing.
  const Case cases[] = {
      {Share::Exclusive, Share::Exclusive, true}, {Share::Exclusive, Share::Shared, true},
      {Share::Exclusive, Share::None, true},      {Share::Shared, Share::Exclusive, true},
      {Share::Shared, Share::Shared, false},      {Share::Shared, Share::None, false},
      {Share::None, Share::Exclusive, false},     {Share::None, Share::Shared, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.first) << " then " << int(c.second));
    auto held = fs().openReadWrite("C:\\Datos\\Grupos.DBF", c.first);
    // With Windows handles, an exclusive open fails whenever another handle is open, so None and
    // Shared holders block it too.
    if (c.conflict || (subject.windowsHandles && c.second == Share::Exclusive)) {
      EXPECT_ERROR_TEXT(fs().openRead("c:\\datos\\grupos.dbf", c.second), kShared);
    } else {
      EXPECT_NO_THROW(fs().openRead("c:\\datos\\grupos.dbf", c.second));
    }
    held->close();
    // Closing the held handle frees the name, so the same second open now succeeds; its handle is
    // dropped at once.
    EXPECT_NO_THROW(fs().openRead("c:\\datos\\grupos.dbf", c.second));
  }
}

TEST_P(FileSystemContract, AnExclusiveOpenerKeepsItsFileWhole) {
  // An exclusive holder, even one that only reads, blocks create, remove, and renames onto or away
  // from its file.
  auto held = fs().openRead("C:\\Datos\\Grupos.DBF", Share::Exclusive);
  EXPECT_ERROR_TEXT(fs().create("C:\\Datos\\Grupos.DBF"), kShared);
  EXPECT_FALSE(fs().remove("C:\\Datos\\Grupos.DBF"));
  writeFile(fs(), "C:\\Datos\\b.dbf", "b");
  EXPECT_ERROR_TEXT(fs().rename("C:\\Datos\\b.dbf", "C:\\Datos\\Grupos.DBF"), kShared);
  EXPECT_ERROR_TEXT(fs().rename("C:\\Datos\\Grupos.DBF", "C:\\Datos\\c.dbf"), kShared);
  held.reset();  // the destructor releases the lock as close() does
  EXPECT_EQ(readFile(fs(), "C:\\Datos\\Grupos.DBF"), "grupos");
  EXPECT_TRUE(fs().remove("C:\\Datos\\Grupos.DBF"));
  EXPECT_FALSE(fs().fileExists("C:\\Datos\\Grupos.DBF"));
}

TEST_P(FileSystemContract, CreateEmptiesAndWritesGoWhereTheyArePut) {
  auto file = fs().create("C:\\Datos\\grupos.dbf");
  EXPECT_EQ(file->size(), 0u);
  file->writeAt(4, "xy", 2);  // past the end: the gap reads as zero bytes
  file->writeAt(0, "ab", 2);
  EXPECT_EQ(file->size(), 6u);
  // Drops byte 5, the 'y', which leaves "ab\0\0x" as checked after the close.
  file->truncate(5);
  file->sync();
  file->close();
  EXPECT_EQ(readFile(fs(), "C:\\Datos\\Grupos.DBF"), std::string("ab\0\0x", 5));
  auto again = fs().openReadWrite("C:\\Datos\\Grupos.DBF");
  char buffer[8];
  // From position 3 of the 5 bytes only 2 remain: read returns that short count, then 0 at the
  // end, with no error.
  again->seek(3);
  EXPECT_EQ(again->read(buffer, 8), 2u);
  EXPECT_EQ(again->read(buffer, 8), 0u);
}

TEST_P(FileSystemContract, RenameReplacesTheTarget) {
  writeFile(fs(), "C:\\Datos\\nuevo.tmp", "nuevo");
  // The target exists under another spelling. rename replaces it, and the folder then lists only
  // the one name.
  fs().rename("C:\\Datos\\nuevo.tmp", "c:\\datos\\GRUPOS.DBF");
  EXPECT_EQ(readFile(fs(), "C:\\Datos\\Grupos.DBF"), "nuevo");
  EXPECT_FALSE(fs().fileExists("C:\\Datos\\nuevo.tmp"));
  EXPECT_EQ(fs().list("C:\\Datos").size(), 1u);
  fs().syncDirectory("C:\\Datos");
  // syncDirectory on a missing folder fails with the invalid-name code, like other calls on a
  // missing parent.
  EXPECT_ERROR_TEXT(fs().syncDirectory("C:\\NoHay"), kBadPath);
}

TEST_P(FileSystemContract, RemoveReportsWhetherAFileWentAway) {
  // remove answers false rather than throwing for a missing file, a folder, or a missing parent.
  EXPECT_FALSE(fs().remove("C:\\Datos\\no.dbf"));
  EXPECT_FALSE(fs().remove("C:\\Datos"));
  EXPECT_FALSE(fs().remove("C:\\NoHay\\x.dbf"));
  EXPECT_TRUE(fs().remove("c:\\datos\\grupos.dbf"));
  EXPECT_FALSE(fs().fileExists("C:\\Datos\\Grupos.DBF"));
}

TEST_P(FileSystemContract, RemoveDirectoryTakesOnlyEmptyFolders) {
  fs().createDirectories("C:\\Copias\\Vieja");
  // removeDirectory likewise answers false for a non-empty folder, a file or a missing folder, and
  // takes an empty one in any spelling.
  EXPECT_FALSE(fs().removeDirectory("C:\\Copias"));             // not empty
  EXPECT_FALSE(fs().removeDirectory("C:\\Datos\\Grupos.DBF"));  // a file
  EXPECT_FALSE(fs().removeDirectory("C:\\NoHay"));
  EXPECT_TRUE(fs().removeDirectory("c:\\copias\\vieja"));
  EXPECT_FALSE(fs().directoryExists("C:\\Copias\\Vieja"));
  EXPECT_TRUE(fs().fileExists("C:\\Datos\\Grupos.DBF"));
}

TEST_P(FileSystemContract, SameFileSeesThroughSpelling) {
  writeFile(fs(), "C:\\Datos\\b.dbf", "b");
  EXPECT_TRUE(fs().sameFile("C:\\Datos\\Grupos.DBF", "c:\\DATOS\\.\\grupos.dbf"));
  // Dot and dot-dot segments, case and a trailing separator are all resolved before comparing;
  // C:\x is never created for "x\.." to cancel out.
  EXPECT_TRUE(fs().sameFile("C:\\Datos", "c:\\x\\..\\datos\\"));
  EXPECT_FALSE(fs().sameFile("C:\\Datos\\Grupos.DBF", "C:\\Datos\\b.dbf"));
  // A name that exists nowhere is not the same file, even as itself.
  EXPECT_FALSE(fs().sameFile("C:\\Datos\\no.dbf", "C:\\Datos\\no.dbf"));
}

TEST_P(FileSystemContract, CreateDirectoriesMakesEveryMissingLevel) {
  fs().createDirectories("C:\\HXTEMP\\VALENCIA");
  fs().createDirectories("c:\\hxtemp\\valencia\\");  // already there: nothing to do
  EXPECT_TRUE(fs().directoryExists("C:\\HXTEMP"));
  EXPECT_TRUE(fs().directoryExists("C:\\HXTEMP\\VALENCIA"));
  ASSERT_EQ(fs().list("C:\\HXTEMP").size(), 1u);
  EXPECT_EQ(fs().list("C:\\HXTEMP")[0].name, "VALENCIA");
  // A file in the middle of the path fails with the invalid-name code.
  EXPECT_ERROR_TEXT(fs().createDirectories("C:\\Datos\\Grupos.DBF\\x"), kBadPath);
}

TEST_P(FileSystemContract, AnOpenFileOutlivesItsName) {
  auto open = fs().openRead("C:\\Datos\\Grupos.DBF");
  if (subject.windowsHandles) {
    // Windows keeps the name of an open file: the delete is refused and the
    // handle reads on.
    EXPECT_FALSE(fs().remove("C:\\Datos\\Grupos.DBF"));
    char buffer[6] = {};
    EXPECT_EQ(open->read(buffer, 6), 6u);
    EXPECT_EQ(std::string(buffer, 6), "grupos");
    open.reset();
    EXPECT_TRUE(fs().remove("C:\\Datos\\Grupos.DBF"));
    return;
  }
  // Elsewhere the name can go while the handle is open, and a new file under that name does not
  // change what the old handle reads.
  EXPECT_TRUE(fs().remove("C:\\Datos\\Grupos.DBF"));
  writeFile(fs(), "C:\\Datos\\Grupos.DBF", "nuevo");
  char buffer[6] = {};
  EXPECT_EQ(open->read(buffer, 6), 6u);
  EXPECT_EQ(std::string(buffer, 6), "grupos");
}

// The copy a file system may do its own way (the kernel's on the host) keeps
// the buffered copy's results: the rest of the source from its position, put
// at the destination's position, both positions left after the bytes moved.
TEST_P(FileSystemContract, CopyFromMovesTheRestOfTheSourceToTheDestinationsPosition) {
  struct Case {
    std::size_t size, from;
    std::string before;  // the destination's bytes before its position
  };
  // The cases cover an empty source, one byte, exactly one 2048-byte buffer, starts one byte
  // before and at the end, and 3 MiB. For example, {5000, 4999, ""} moves 1 byte plus "!" over
  // "vi", leaving that byte, "!" and "ejo".
  const Case cases[] = {
      {0, 0, ""},
      {1, 0, ""},
      {2048, 0, ""},
      {5000, 0, "xy"},
      {5000, 4999, ""},
      {5000, 5000, "z"},
      {3 << 20, 1000, "cabecera"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " from " << c.from);
    std::string bytes(c.size, '\0');
    // i*7 alone would repeat every 256 bytes; the i/251 term shifts it every 251 bytes, so a block
    // copied to a wrong offset does not match.
    for (std::size_t i = 0; i < c.size; ++i) bytes[i] = char((i * 7 + i / 251) % 256);
    writeFile(fs(), "C:\\Datos\\origen.dbf", bytes);
    writeFile(fs(), "C:\\Datos\\destino.dbf", c.before + "viejo");
    auto source = fs().openRead("C:\\Datos\\origen.dbf");
    auto target = fs().openReadWrite("C:\\Datos\\destino.dbf");
    source->seek(c.from);
    target->seek(c.before.size());
    // 2048 is the buffer size. The return is the count of bytes moved, which is all of the source
    // from its position on.
    EXPECT_EQ(target->copyFrom(*source, 2048), c.size - c.from);
    char probe;
    // The copy leaves the source at its end.
    EXPECT_EQ(source->read(&probe, 1), 0u);
    // Written at the target's position after the copy, the "!" shows that this position advanced
    // by exactly the bytes moved.
    target->write("!", 1);
    target->close();
    source->close();
    // What writing the moved bytes at the position gives.
    const std::string moved = bytes.substr(c.from) + "!";
    std::string expected = c.before + "viejo";
    // When the moved bytes run past the old end, as 3 MiB after "cabecera" does, the expected file
    // grows to hold them; otherwise the old tail stays.
    expected.resize(std::max(expected.size(), c.before.size() + moved.size()));
    expected.replace(c.before.size(), moved.size(), moved);
    EXPECT_TRUE(readFile(fs(), "C:\\Datos\\destino.dbf") == expected);
  }
  auto source = fs().openRead("C:\\Datos\\Grupos.DBF");
  auto readOnly = fs().openRead("C:\\Datos\\origen.dbf");
  // A handle opened only for reading cannot be a copy target.
  EXPECT_ERROR_TEXT(readOnly->copyFrom(*source, 2048), kDenied);
}

// The same suite runs against a fresh MemoryFileSystem and against a HostFileSystem mapped over a
// WinePrefix.
INSTANTIATE_TEST_SUITE_P(Memory, FileSystemContract, ::testing::Values(&memorySubject));
INSTANTIATE_TEST_SUITE_P(Host, FileSystemContract, ::testing::Values(&hostSubject));

}  // namespace
}  // namespace th::files
