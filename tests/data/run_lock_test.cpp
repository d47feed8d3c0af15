#include "data/run_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

#include "platform/error.h"
#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/text/messages.h"
#include "support/wine_prefix.h"

namespace th::data {
namespace {

// The refusal a second run meets: the message, naming the exchange folder.
void expectRefused(files::FileSystem& fs) {
  try {
    RunLock second(fs);
    ADD_FAILURE() << "a second run took the lock";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), msg::kExchangeFolderInUse);
    EXPECT_EQ(e.detail(), "C:\\HXTEMP");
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

}  // namespace
}  // namespace th::data
