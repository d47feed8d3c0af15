/*
 * Checks FaultFileSystem, a wrapper over a MemoryFileSystem that counts and logs the open, read,
 * create, write and close calls passing through it. It can make the nth counted call throw a
 * chosen FileError, once or from then on, and can cap the bytes written. Queries such as
 * fileExists pass through uncounted and are not failed in these tests. Each test drives the
 * wrapper, then checks both its log and the memory file system underneath.
 */
#include "platform/files/fault_file_system.h"

#include <gtest/gtest.h>

#include "platform/files/file_error.h"
#include "platform/files/memory_file_system.h"
#include "support/error_text.h"

namespace th::files {
namespace {

using Op = FaultFileSystem::Op;

class FaultFileSystemTest : public ::testing::Test {
 protected:
  // Ten bytes, so work()'s first 8-byte read is full and the second gets only the last 2, "89".
  void SetUp() override { memory.put("C:\\A\\x.dbf", "0123456789"); }

  // Seven counted calls: open, read, read, create, write, close, close.
  void work() {
    auto in = faulty.openRead("C:\\A\\x.dbf");
    char buffer[8];
    in->read(buffer, 8);
    in->read(buffer, 8);
    auto out = faulty.create("C:\\A\\y.dbf");
    out->write(buffer, 2);
    out->close();
    in->close();
  }

  MemoryFileSystem memory;
  // Declared after memory because it is built from it, and members are initialized in declaration
  // order.
  FaultFileSystem faulty{memory};
};

TEST_F(FaultFileSystemTest, LogsCountedCallsWithTheirSizes) {
  faulty.fileExists("C:\\A\\x.dbf");  // queries are not counted
  work();
  EXPECT_EQ(faulty.calls(), 7);
  EXPECT_FALSE(faulty.faultFired());
  const auto reads = faulty.log(Op::Read);
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].requested, 8u);
  EXPECT_EQ(reads[0].done, 8u);
  EXPECT_EQ(reads[1].done, 2u);
  const std::vector<Op> order = {Op::Open, Op::Read, Op::Read, Op::Create, Op::Write, Op::Close, Op::Close};
  ASSERT_EQ(faulty.log().size(), order.size());
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(faulty.log()[i].op, order[i]) << i;
  EXPECT_EQ(faulty.log()[3].path, "C:\\A\\y.dbf");
  // The second read left "89" in the first two bytes of buffer, and that is what the 2-byte write
  // copied.
  EXPECT_EQ(memory.contents("C:\\A\\y.dbf"), "89");
}

TEST_F(FaultFileSystemTest, FailsTheNthCallOnceOrFromThenOn) {
  // Call 4 is work()'s create, so the open and both reads succeed first.
  faulty.failAt(4, kDeviceIoError);
  EXPECT_ERROR_TEXT(work(), "Error de E/S 1117");
  EXPECT_TRUE(faulty.faultFired());
  EXPECT_FALSE(memory.fileExists("C:\\A\\y.dbf"));  // the failed call never reached it
  EXPECT_NO_THROW(work());                          // only once

  faulty.reset();
  // The third argument keeps the fault: call 2, the first read, fails, and so do the counted calls
  // after it, including openRead and remove.
  faulty.failAt(2, kDiskFull, true);
  EXPECT_ERROR_TEXT(work(), "Disco lleno");
  EXPECT_ERROR_TEXT(faulty.openRead("C:\\A\\x.dbf"), "Disco lleno");
  EXPECT_FALSE(faulty.remove("C:\\A\\x.dbf"));  // remove reports the fault as false
  EXPECT_TRUE(memory.fileExists("C:\\A\\x.dbf"));
  EXPECT_TRUE(faulty.fileExists("C:\\A\\x.dbf"));  // queries never fail
  faulty.reset();
  EXPECT_NO_THROW(work());
}

TEST_F(FaultFileSystemTest, TheFaultNamesTheFile) {
  faulty.failAt(1, kAccessDenied);
  try {
    faulty.create("C:\\A\\z.dbf");
    FAIL();
  } catch (const FileError& e) {
    EXPECT_EQ(e.code(), kAccessDenied);
    EXPECT_EQ(e.path(), "C:\\A\\z.dbf");
  }
}

TEST_F(FaultFileSystemTest, AWriteLimitGivesAShortWriteAndThenADiskFull) {
  auto out = faulty.create("C:\\A\\y.dbf");
  // The limit starts here, so the create above is not limited. The first write fits its 3 bytes,
  // the next gets only the 2 left of 5, and every write after that fails as a full disk, at any
  // offset.
  faulty.limitWrites(5);
  EXPECT_EQ(out->write("abc", 3), 3u);
  EXPECT_EQ(out->write("defg", 4), 2u);
  EXPECT_ERROR_TEXT(out->write("h", 1), "Disco lleno");
  EXPECT_ERROR_TEXT(out->writeAt(0, "h", 1), "Disco lleno");
  EXPECT_EQ(memory.contents("C:\\A\\y.dbf"), "abcde");
  EXPECT_EQ(faulty.log(Op::Write)[1].done, 2u);
}

}  // namespace
}  // namespace th::files
