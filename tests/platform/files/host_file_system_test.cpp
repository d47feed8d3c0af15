// What only the host file system does: real names on disk, locks between
// processes, codes from the operating system's own errors, links.
#include "platform/files/host_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/files/block_copy.h"
#include "platform/files/file_error.h"
#include "support/error_text.h"
#include "support/lock_holder.h"
#include "support/wine_prefix.h"

namespace th::files {
namespace {

namespace stdfs = std::filesystem;
using test::LockHolder;
using test::WinePrefix;

class HostFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override { WinePrefix::writeHostFile(valencia() / "HORPROF.DBF", "horprof"); }
  stdfs::path valencia() const { return wine.driveC() / "HXTEMP" / "Valencia"; }

  WinePrefix wine;
  HostFileSystem fs{DriveMap(wine.prefix())};
};

TEST_F(HostFileSystemTest, OpensExistingFilesByAnySpellingAndCreatesNewOnesAsWritten) {
  auto file = fs.openRead("C:\\HXTEMP\\VALENCIA\\horprof.dbf");
  char buffer[7];
  file->readAt(0, buffer, 7);
  EXPECT_EQ(std::string(buffer, 7), "horprof");

  fs.create("c:\\hxtemp\\VALENCIA\\Nuevo.Dbf")->close();
  fs.createDirectories("C:\\HXTEMP\\valencia\\Sub\\Dir");
  EXPECT_TRUE(stdfs::is_regular_file(valencia() / "Nuevo.Dbf"));
  EXPECT_TRUE(stdfs::is_directory(valencia() / "Sub" / "Dir"));
  std::vector<std::string> names;
  for (const auto& entry : stdfs::directory_iterator(valencia())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"HORPROF.DBF", "Nuevo.Dbf", "Sub"}));
}

TEST_F(HostFileSystemTest, TakesHostPathsAsTheyAre) {
  const std::string host = (valencia() / "HORPROF.DBF").string();
  EXPECT_TRUE(fs.fileExists(host));
  EXPECT_TRUE(fs.sameFile(host, "C:\\HXTEMP\\VALENCIA\\HORPROF.DBF"));
  EXPECT_FALSE(fs.fileExists((valencia() / "horprof.dbf").string()));  // no case folding on host paths
  EXPECT_EQ(fs.hostPath("C:\\HXTEMP\\VALENCIA\\horprof.dbf"),
            wine.prefix() + "/dosdevices/c:/HXTEMP/Valencia/HORPROF.DBF");
}

// A host path names its file exactly; existingFileSpelling finds the file
// as a DOS path would, so that a file spelled in other letters is changed
// rather than doubled.
TEST_F(HostFileSystemTest, ExistingFileSpellingFindsAHostFileWhateverItsCase) {
  const stdfs::path folder = wine.root() / "programa";
  WinePrefix::writeHostFile(folder / "HORVEX.INI", "x");
  WinePrefix::writeHostFile(folder / "Otro.ini", "y");
  stdfs::create_directories(folder / "horvex.dir");
  struct Case {
    std::string asked, found;
  };
  for (const Case& c : std::vector<Case>{
           {(folder / "Horvex.ini").string(), (folder / "HORVEX.INI").string()},
           {(folder / "HORVEX.INI").string(), (folder / "HORVEX.INI").string()},
           {(folder / "otro.INI").string(), (folder / "Otro.ini").string()},
           // No such file: as written, for a new one.
           {(folder / "Nuevo.ini").string(), (folder / "Nuevo.ini").string()},
           // A folder is not the file.
           {(folder / "HORVEX.DIR").string(), (folder / "HORVEX.DIR").string()},
           // A folder that is not there.
           {(wine.root() / "nohay" / "Horvex.ini").string(), (wine.root() / "nohay" / "Horvex.ini").string()},
           // DOS paths match by any spelling already.
           {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", "C:\\HXTEMP\\VALENCIA\\horprof.dbf"}}) {
    EXPECT_EQ(existingFileSpelling(fs, c.asked), c.found) << c.asked;
  }
}

TEST_F(HostFileSystemTest, CodesComeFromTheSystemsErrors) {
  EXPECT_ERROR_TEXT(fs.openRead("C:\\HXTEMP\\VALENCIA\\soluc.dbf"), "No se encuentra el archivo");
  EXPECT_ERROR_TEXT(fs.openRead("C:\\HXTEMP\\MADRID\\soluc.dbf"), "Nombre de archivo inv\xE1lido");
  // A drive with no mapping, as when the working folder cannot be created.
  EXPECT_ERROR_TEXT(fs.create("Q:\\HXTEMP\\x.dbf"), "Nombre de archivo inv\xE1lido");
  EXPECT_FALSE(fs.fileExists("Q:\\x.dbf"));
  try {
    fs.openRead("C:\\HXTEMP\\VALENCIA\\soluc.dbf");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.code(), kFileNotFound);
    EXPECT_EQ(e.path(), "C:\\HXTEMP\\VALENCIA\\soluc.dbf");
  }
}

TEST_F(HostFileSystemTest, AFolderWithoutWritePermissionRefusesNewFiles) {
  if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
  ::chmod(valencia().c_str(), 0555);
  EXPECT_ERROR_TEXT(fs.create("C:\\HXTEMP\\VALENCIA\\nuevo.dbf"), "Acceso al archivo denegado");
  ::chmod(valencia().c_str(), 0755);
}

// Runs body in a child process and returns its exit status.
template <class Body>
int inChild(Body body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(body());
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

mode_t modeOf(const stdfs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// What a file or folder created within a limit allows group and others: the
// usual mode (umask 022) less what the limit does not allow; an existing file
// is narrowed before it is written, never widened; a copy takes at most its
// source's.
TEST_F(HostFileSystemTest, CreatesWithinAPermissionLimit) {
  const mode_t umaskWas = ::umask(022);
  const Permissions mine{0, std::nullopt}, groupReads{040, ::getegid()}, otherGroup{040, ::getegid() + 1};
  struct Case {
    const char* label;
    Permissions limit;
    mode_t existing;  // 0: a new file
    mode_t file, folder;
  };
  const std::vector<Case> cases = {
      {"no limit", Permissions::any(), 0, 0644, 0755},
      {"owner only", mine, 0, 0600, 0700},
      {"the group reads", groupReads, 0, 0640, 0740},
      {"an old file narrowed", mine, 0666, 0600, 0700},
      {"an old file never widened", groupReads, 0600, 0600, 0740},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    stdfs::remove_all(wine.driveC() / "PRIV");
    stdfs::create_directories(wine.driveC() / "PRIV");
    if (c.existing != 0) {
      WinePrefix::writeHostFile(wine.driveC() / "PRIV" / "a.dbf", "old");
      ::chmod((wine.driveC() / "PRIV" / "a.dbf").c_str(), c.existing);
    }
    fs.create("C:\\PRIV\\a.dbf", Share::None, c.limit)->close();
    fs.createDirectories("C:\\PRIV\\B\\C", c.limit);
    EXPECT_EQ(modeOf(wine.driveC() / "PRIV" / "a.dbf"), c.file);
    EXPECT_EQ(modeOf(wine.driveC() / "PRIV" / "B"), c.folder);
    EXPECT_EQ(modeOf(wine.driveC() / "PRIV" / "B" / "C"), c.folder);
    EXPECT_EQ(fs.permissions("C:\\PRIV\\a.dbf"), (Permissions{std::uint32_t(c.file & 077), ::getegid()}));
  }
  // Group bits meant for a group the file cannot be given go (unless the
  // process may give it away: the superuser).
  if (::geteuid() != 0) {
    fs.create("C:\\PRIV\\g.dbf", Share::None, otherGroup)->close();
    EXPECT_EQ(modeOf(wine.driveC() / "PRIV" / "g.dbf"), 0600u);
  }
  // A copy of a private table is private.
  WinePrefix::writeHostFile(wine.driveC() / "PRIV" / "alumnos.dbf", "dni");
  ::chmod((wine.driveC() / "PRIV" / "alumnos.dbf").c_str(), 0600);
  CopiarArchivo(fs, "C:\\PRIV\\B\\alumnos.dbf", "C:\\PRIV\\alumnos.dbf");
  EXPECT_EQ(modeOf(wine.driveC() / "PRIV" / "B" / "alumnos.dbf"), 0600u);
  ::umask(umaskWas);
}

TEST(Permissions, NarrowedToIsWhatBothAllow) {
  const Permissions any = Permissions::any(), none = Permissions::ownerOnly();
  const Permissions group7{050, 7}, group8{040, 8}, othersRead{004, std::nullopt};
  EXPECT_EQ(any.narrowedTo(group7), group7);
  EXPECT_EQ(group7.narrowedTo(any), group7);
  EXPECT_EQ(group7.narrowedTo(none), none);
  // Group bits of two different groups: no group both allow.
  EXPECT_EQ(group7.narrowedTo(group8), none);
  EXPECT_EQ(group7.narrowedTo(Permissions{044, 7}), (Permissions{040, 7}));
  EXPECT_EQ(Permissions({064, 7}).narrowedTo(othersRead), othersRead);
}

TEST_F(HostFileSystemTest, AnExclusiveLockHoldsAgainstOtherProcesses) {
  auto held = fs.openReadWrite("C:\\HXTEMP\\VALENCIA\\HORPROF.DBF", Share::Exclusive);
  const std::string host = fs.hostPath("C:\\HXTEMP\\VALENCIA\\HORPROF.DBF");
  // A Windows program under Wine locking any byte of it, even the far
  // offsets dBase engines lock, fails; so does our own code in a child.
  EXPECT_FALSE(LockHolder(host, LockHolder::Kind::Read).held());
  EXPECT_FALSE(LockHolder(host, LockHolder::Kind::Read, 0, 1).held());
  const int childCode = inChild([&] {
    HostFileSystem other{DriveMap(wine.prefix())};
    try {
      other.openRead("c:\\hxtemp\\valencia\\horprof.dbf", Share::Shared);
    } catch (const FileError& e) {
      return e.code();
    }
    return 0;
  });
  EXPECT_EQ(childCode, kSharingViolation);
  held->close();
  EXPECT_TRUE(LockHolder(host, LockHolder::Kind::Write).held());
}

TEST_F(HostFileSystemTest, AnExclusiveReaderLocksOutWritersToo) {
  auto held = fs.openRead("C:\\HXTEMP\\VALENCIA\\HORPROF.DBF", Share::Exclusive);
  const std::string host = fs.hostPath("C:\\HXTEMP\\VALENCIA\\HORPROF.DBF");
  EXPECT_FALSE(LockHolder(host, LockHolder::Kind::Read).held());
  char byte = 'x';
  EXPECT_ERROR_TEXT(held->write(&byte, 1), "Acceso al archivo denegado");  // opened for reading all the same
  held->close();
  EXPECT_EQ(WinePrefix::readHostFile(host), "horprof");
}

TEST_F(HostFileSystemTest, AnotherProgramsWriteLockKeepsUsOut) {
  const std::string path = "C:\\HXTEMP\\VALENCIA\\HORPROF.DBF";
  const std::string host = fs.hostPath(path);
  WinePrefix::writeHostFile(valencia() / "nuevo.dbf", "nuevo");
  LockHolder other(host, LockHolder::Kind::Write);
  ASSERT_TRUE(other.held());
  for (Share share : {Share::Exclusive, Share::Shared, Share::None}) {
    SCOPED_TRACE(int(share));
    try {
      fs.openRead(path, share);
      ADD_FAILURE() << "opened a file another program holds locked";
    } catch (const FileError& e) {
      EXPECT_EQ(std::string(e.what()), "Acceso al archivo denegado");
      EXPECT_EQ(e.path(), path);
    }
  }
  EXPECT_ERROR_TEXT(fs.create(path), "Acceso al archivo denegado");
  EXPECT_FALSE(fs.remove(path));
  EXPECT_ERROR_TEXT(fs.replace("C:\\HXTEMP\\VALENCIA\\nuevo.dbf", path), "Acceso al archivo denegado");
  EXPECT_ERROR_TEXT(fs.rename(path, "C:\\HXTEMP\\VALENCIA\\otro.dbf"), "Acceso al archivo denegado");
  EXPECT_EQ(WinePrefix::readHostFile(host), "horprof");
  other.release();
  EXPECT_NO_THROW(fs.openRead(path, Share::Exclusive));
}

TEST_F(HostFileSystemTest, AnotherProgramsReadLockAllowsReadersButNoReplace) {
  const std::string path = "C:\\HXTEMP\\VALENCIA\\HORPROF.DBF";
  WinePrefix::writeHostFile(valencia() / "nuevo.dbf", "nuevo");
  LockHolder other(fs.hostPath(path), LockHolder::Kind::Read, 0, 1);
  ASSERT_TRUE(other.held());
  EXPECT_NO_THROW(fs.openRead(path, Share::Shared));
  EXPECT_NO_THROW(fs.openRead(path));
  EXPECT_ERROR_TEXT(fs.openReadWrite(path, Share::Exclusive), "Acceso al archivo denegado");
  EXPECT_ERROR_TEXT(fs.replace("C:\\HXTEMP\\VALENCIA\\nuevo.dbf", path), "Acceso al archivo denegado");
  EXPECT_ERROR_TEXT(fs.rename("C:\\HXTEMP\\VALENCIA\\nuevo.dbf", path), "Acceso al archivo denegado");
  EXPECT_EQ(WinePrefix::readHostFile(valencia() / "HORPROF.DBF"), "horprof");
  EXPECT_TRUE(fs.fileExists("C:\\HXTEMP\\VALENCIA\\nuevo.dbf"));
}

TEST_F(HostFileSystemTest, AReplacingFileKeepsTheModeAndOwnerOfTheOneItReplaces) {
  const stdfs::path target = valencia() / "HORPROF.DBF";
  ::chmod(target.c_str(), 0640);
  const bool root = ::geteuid() == 0;
  if (root) {
    ASSERT_EQ(::chown(target.c_str(), 1000, 1000), 0);
  }

  struct Case {
    const char* how;
    void (HostFileSystem::*move)(const std::string&, const std::string&);
    bool keeps;
  };
  const Case cases[] = {{"replace", &HostFileSystem::replace, true}, {"rename", &HostFileSystem::rename, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ::chmod(target.c_str(), 0640);
    fs.create("C:\\HXTEMP\\VALENCIA\\nuevo.tmp")->close();
    ::chmod(fs.hostPath("C:\\HXTEMP\\VALENCIA\\nuevo.tmp").c_str(), 0664);
    (fs.*c.move)("C:\\HXTEMP\\VALENCIA\\nuevo.tmp", "C:\\HXTEMP\\VALENCIA\\horprof.dbf");
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_size, 0);  // the new (empty) file took its place
    EXPECT_EQ((after.st_mode & 07777) == 0640, c.keeps);
    if (root) {
      EXPECT_EQ(after.st_uid == 1000 && after.st_gid == 1000, c.keeps);
    }
    if (!c.keeps && root) {
      ASSERT_EQ(::chown(target.c_str(), 1000, 1000), 0);
    }
  }
  // A file that replaces nothing keeps its own mode.
  fs.create("C:\\HXTEMP\\VALENCIA\\solo.tmp")->close();
  ::chmod(fs.hostPath("C:\\HXTEMP\\VALENCIA\\solo.tmp").c_str(), 0600);
  fs.replace("C:\\HXTEMP\\VALENCIA\\solo.tmp", "C:\\HXTEMP\\VALENCIA\\solo.dbf");
  struct stat alone {};
  ASSERT_EQ(::stat((valencia() / "solo.dbf").c_str(), &alone), 0);
  EXPECT_EQ(alone.st_mode & 07777, 0600u);
}

TEST_F(HostFileSystemTest, ALinkedDriveReachesTheSameFiles) {
  WinePrefix elsewhere;
  WinePrefix::writeHostFile(elsewhere.root() / "mirsal" / "GRUPOS.DBF", "g");
  wine.mapDrive('d', elsewhere.root());
  fs.createDirectories("C:\\Enlace");
  stdfs::remove(wine.driveC() / "Enlace");
  stdfs::create_directory_symlink(elsewhere.root() / "mirsal", wine.driveC() / "Enlace");

  EXPECT_TRUE(fs.sameFile("D:\\MIRSAL\\grupos.dbf", "c:\\enlace\\Grupos.dbf"));
  EXPECT_TRUE(fs.sameFile("D:\\MIRSAL", "C:\\ENLACE\\"));
  EXPECT_FALSE(fs.sameFile("D:\\MIRSAL", "C:\\"));
  EXPECT_EQ(fs.drives().toDos(fs.hostPath("c:\\enlace\\grupos.dbf")), "D:\\mirsal\\GRUPOS.DBF");
  fs.create("C:\\ENLACE\\nuevo.dbf")->close();
  EXPECT_TRUE(stdfs::exists(elsewhere.root() / "mirsal" / "nuevo.dbf"));
}

// The kernel's copy refuses files of /proc (some kernels read them as empty);
// the copy still gives their bytes.
TEST_F(HostFileSystemTest, ACopyFromAFileTheKernelCannotCopyGoesThroughTheBuffer) {
  std::ifstream in("/proc/version", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(expected.empty());
  CopiarArchivo(fs, "C:\\HXTEMP\\VALENCIA\\version.txt", "/proc/version");
  std::ifstream copied(valencia() / "version.txt", std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(copied)), std::istreambuf_iterator<char>()), expected);
}

}  // namespace
}  // namespace th::files
