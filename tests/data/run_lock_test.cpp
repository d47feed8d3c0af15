#include "data/run_lock.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/error.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/text/messages.h"
#include "support/wine_prefix.h"
#ifndef _WIN32
#include "support/lock_holder.h"
#endif
#ifdef _WIN32
#include "support/file_holder.h"
#endif

namespace th::data {
namespace {

// The refusal a second run meets: the message, naming the exchange folder.
void expectRefused(files::FileSystem& fs) {
  try {
    RunLock second(fs);
    ADD_FAILURE() << "a second run took the lock";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), msg::kExchangeFolderInUse);
    // The message names the folder: no second line repeating it.
    EXPECT_EQ(e.detail(), "");
  }
}

TEST(RunLock, OneRunAtATimeInOneProcess) {
  files::MemoryFileSystem fs;
  {
    std::optional<RunLock> first;
    first.emplace(fs);  // makes the exchange folder it locks
    EXPECT_TRUE(fs.directoryExists("C:\\HXTEMP"));
    expectRefused(fs);
    first.reset();
    EXPECT_NO_THROW(RunLock again(fs));
  }
  files::MemoryFileSystem host;  // another failure than a held lock goes through as it is
  host.put("C:\\HXTEMP", "a file where the folder should be");
  EXPECT_THROW(RunLock none(host), files::FileError);
}

// A file system whose lock file is refused with a chosen error.
class RefusingFileSystem : public files::MemoryFileSystem {
 public:
  explicit RefusingFileSystem(files::FileError refusal) : refusal_(std::move(refusal)) {}
  std::unique_ptr<files::File> create(const std::string& path, files::Share share,
                                      const files::Permissions& atMost) override {
    if (path == kRunLockPath) throw refusal_;
    return MemoryFileSystem::create(path, share, atMost);
  }

 private:
  files::FileError refusal_;
};

// How the lock reads the file layer's refusals. Another opener's is another
// run: on Windows an open without sharing (32) or, the Linux build's lock as
// Wine shows it, a locked range (33); on Linux the Windows build's lock under
// Wine is another program's lock, refused as access denied and marked held.
// Any other failure (an access denied of permissions, a full disk) goes
// through as it is.
TEST(RunLock, TheRefusalsOfAnotherOpenerAreAnotherRun) {
  const struct {
    int code;
    bool held;
    bool anotherRun;
  } cases[] = {
      {files::kSharingViolation, false, true}, {files::kLockViolation, false, true}, {files::kAccessDenied, true, true},
      {files::kAccessDenied, false, false},    {files::kDiskFull, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    RefusingFileSystem fs(files::FileError(c.code, kRunLockPath, c.held));
    if (c.anotherRun) {
      expectRefused(fs);
    } else {
      try {
        RunLock lock(fs);
        ADD_FAILURE() << "the lock was taken";
      } catch (const files::FileError& e) {
        EXPECT_EQ(e.code(), c.code);
        EXPECT_EQ(e.path(), kRunLockPath);
      }
    }
  }
}

#ifndef _WIN32
// Between processes, and the lock going away with a process that is killed:
// nothing is left to clean by hand.
TEST(RunLock, AnotherProcessHoldsItUntilItDies) {
  test::WinePrefix wine;
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    files::HostFileSystem own{files::DriveMap(wine.prefix())};
    RunLock held(own);
    char byte = 1;
    (void)!::write(ready[1], &byte, 1);
    ::pause();
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  expectRefused(fs);
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_NO_THROW(RunLock after(fs));
  EXPECT_TRUE(fs.fileExists(kRunLockPath));  // the file stays, unlocked
}

// The Windows build run under Wine holds the lock file with LockFileEx, which
// Linux programs see as a classic POSIX lock of the whole file: the same
// refusal as between two Linux runs, not "access denied".
TEST(RunLock, TheWindowsBuildUnderWineHoldsItToo) {
  test::WinePrefix wine;
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  { RunLock first(fs); }  // makes the folder and the lock file
  {
    test::LockHolder windowsRun(fs.hostPath(kRunLockPath), test::LockHolder::Kind::Write, 0, 0);
    ASSERT_TRUE(windowsRun.held());
    expectRefused(fs);
  }
  EXPECT_NO_THROW(RunLock after(fs));
}
#else
// Between Windows processes: another program holding the lock file open
// without sharing, as a second run does, refuses this one until it ends.
TEST(RunLock, AnotherProcessHoldsItUntilItEnds) {
  test::WinePrefix wine;
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  { RunLock first(fs); }  // makes the folder and the lock file
  {
    test::FileHolder other(fs.hostPath(kRunLockPath), "none", false);
    ASSERT_TRUE(other.ready()) << other.firstLine();
    expectRefused(fs);
  }
  EXPECT_NO_THROW(RunLock after(fs));
  RunLock held(fs);  // and this one holds it against a second one of its own
  expectRefused(fs);
}
#endif  // _WIN32

}  // namespace
}  // namespace th::data
