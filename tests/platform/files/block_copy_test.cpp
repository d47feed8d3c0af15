/*
 * Tests CopiarArchivo against an in-memory file system wrapped in FaultFileSystem, which logs
 * every call with its operation, path, requested and done byte counts and whether it failed, and
 * which can cap writes or fail a chosen call. Each test fills the memory file system directly,
 * calls the copy through the wrapper, and then checks both the resulting bytes and the logged
 * sequence of calls: 2048-byte reads until an empty read, destination closed before source,
 * truncation, folder destinations, missing sources, short writes, open errors and a fault injected
 * at each step.
 */
#include "platform/files/block_copy.h"

#include <gtest/gtest.h>

#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/files/memory_file_system.h"
#include "support/error_text.h"
#include "support/fault_loop.h"

namespace th::files {
namespace {

using Op = FaultFileSystem::Op;

// Byte i is (i*7 + i/251) % 256; since 7*2048 is a multiple of 256, the i/251 term is what makes
// two 2048-byte blocks differ (i=0 gives 0, i=2048 gives 8), so a block written at the wrong
// offset fails the comparison.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

// Reduces a call log to the byte counts each call actually moved, so reads and writes can be
// compared as plain lists.
std::vector<std::size_t> sizes(const std::vector<FaultFileSystem::Call>& calls) {
  std::vector<std::size_t> done;
  for (const auto& call : calls) done.push_back(call.done);
  return done;
}

const char* const kSource = "C:\\MIRSAL\\centro.dbf";
const char* const kDestination = "C:\\HXTEMP\\VALENCIA\\centro.dbf";

class BlockCopyTest : public ::testing::Test {
 protected:
  void SetUp() override { memory.createDirectories("C:\\HXTEMP\\VALENCIA"); }
  MemoryFileSystem memory;
  FaultFileSystem fs{memory};
};

TEST_F(BlockCopyTest, CopiesIn2048ByteBlocksUntilAReadGivesNothing) {
  struct Case {
    std::size_t size;
    std::vector<std::size_t> reads;
  };
  // Reads per size: 5000 gives 2048, 2048, 904 and then an empty read that ends the loop; 0 gives
  // only the empty read.
  const Case cases[] = {
      {5000, {2048, 2048, 904, 0}},
      {0, {0}},
      {4096, {2048, 2048, 0}},
      {1, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    memory.put(kSource, pattern(c.size));
    // Clears the call log left by the previous case so each case sees only its own calls.
    fs.reset();
    CopiarArchivo(fs, kDestination, kSource);
    EXPECT_TRUE(memory.contents(kDestination) == pattern(c.size));
    const auto reads = fs.log(Op::Read);
    EXPECT_EQ(sizes(reads), c.reads);
    for (const auto& read : reads) EXPECT_EQ(read.requested, 2048u);
    // Every read but the final empty one is followed by a write of the same size, so the expected
    // writes are the reads without the last entry.
    std::vector<std::size_t> writes(c.reads.begin(), c.reads.end() - 1);
    EXPECT_EQ(sizes(fs.log(Op::Write)), writes);
    // The destination is closed first, then the source.
    const auto closes = fs.log(Op::Close);
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(closes[0].path, kDestination);
    EXPECT_EQ(closes[1].path, kSource);
  }
}

TEST_F(BlockCopyTest, ALongerDestinationEndsAsLongAsTheSource) {
  memory.put(kDestination, pattern(9000));
  memory.put(kSource, "corto");
  CopiarArchivo(fs, kDestination, kSource);
  EXPECT_EQ(memory.contents(kDestination), "corto");
}

// A destination ending in a backslash or colon gets the source's file name appended as text, which
// the Create log shows.
TEST_F(BlockCopyTest, AFolderDestinationReceivesTheSourcesName) {
  const std::pair<const char*, const char*> cases[] = {
      {"C:\\HXTEMP\\VALENCIA\\", "C:\\HXTEMP\\VALENCIA\\centro.dbf"},
      {"D:", "D:\\centro.dbf"},  // "D:centro.dbf": no separator is added
  };
  memory.put(kSource, "centro");
  for (auto [destination, written] : cases) {
    fs.reset();
    CopiarArchivo(fs, destination, kSource);
    EXPECT_EQ(memory.contents(written), "centro");
    EXPECT_EQ(fs.log(Op::Create).at(0).path, std::string(destination) + "centro.dbf");
  }
}

// The wrapper is never reset here, so a zero call count shows that neither copy touched the file
// system through it.
TEST_F(BlockCopyTest, AMissingSourceDoesNothing) {
  CopiarArchivo(fs, kDestination, kSource);
  EXPECT_FALSE(memory.fileExists(kDestination));
  memory.put(kDestination, "viejo");
  CopiarArchivo(fs, kDestination, "C:\\NOHAY\\centro.dbf");
  EXPECT_EQ(memory.contents(kDestination), "viejo");
  EXPECT_EQ(fs.calls(), 0);
}

TEST_F(BlockCopyTest, AShortWriteEndsTheCopyWithoutAnError) {
  memory.put(kSource, pattern(5000));
  // The second 2048-byte write stores only 952 bytes (3000 - 2048), and the copy stops there
  // quietly but still closes both files.
  fs.limitWrites(3000);
  CopiarArchivo(fs, kDestination, kSource);
  EXPECT_TRUE(memory.contents(kDestination) == pattern(3000));
  EXPECT_EQ(sizes(fs.log(Op::Write)), (std::vector<std::size_t>{2048, 952}));
  EXPECT_EQ(fs.log(Op::Read).size(), 2u);  // no read after the short write
  EXPECT_EQ(fs.log(Op::Close).size(), 2u);
}

TEST_F(BlockCopyTest, OpenFailuresOfTheFilesThemselves) {
  memory.put(kSource, "centro");
  {
    // Scoped so the exclusive hold on the source ends before the read-only destination case runs.
    auto held = memory.openRead(kSource, Share::Exclusive);
    EXPECT_ERROR_TEXT(CopiarArchivo(fs, kDestination, kSource),
                      "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
  }
  memory.put(kDestination, "viejo");
  memory.setReadOnly(kDestination, true);
  EXPECT_ERROR_TEXT(CopiarArchivo(fs, kDestination, kSource), "Acceso al archivo denegado");
  EXPECT_EQ(memory.contents(kDestination), "viejo");
  // The destination folder does not exist, so creating it fails with the invalid-name text.
  EXPECT_ERROR_TEXT(CopiarArchivo(fs, "C:\\NOHAY\\centro.dbf", kSource), "Nombre de archivo inv\xE1lido");
}

TEST_F(BlockCopyTest, AFaultAtAnyStepStopsWithItsTextAndKeepsWhatWasWritten) {
  const std::string source = pattern(5000);
  const test::FaultPlan plans[] = {
      {kDiskFull, false, {}},
      {kAccessDenied, true, {}},
      {kDeviceIoError, false, "Error de E/S 1117"},
  };
  for (const test::FaultPlan& plan : plans) {
    SCOPED_TRACE(plan.code);
    const long runs = test::runFaultLoop(
        fs, plan,
        [&] {
          memory.put(kSource, source);
          // Each run starts with no destination, so its existence afterwards shows exactly whether
          // Create succeeded.
          memory.remove(kDestination);
        },
        [&] { CopiarArchivo(fs, kDestination, kSource); },
        [&](const test::FaultRun& run) {
          EXPECT_TRUE(memory.contents(kSource) == source);
          if (!run.threw) {
            EXPECT_TRUE(memory.contents(kDestination) == source);
            return;
          }
          // What the writes before the fault stored stays, and nothing else.
          std::size_t stored = 0;
          bool created = false;
          // The expected destination is the prefix of the source made of all writes that succeeded
          // before the fault.
          for (const auto& call : fs.log()) {
            if (call.failed) continue;
            if (call.op == Op::Write) stored += call.done;
            if (call.op == Op::Create) created = true;
          }
          ASSERT_EQ(memory.fileExists(kDestination), created);
          if (created) {
            EXPECT_TRUE(memory.contents(kDestination) == source.substr(0, stored)) << run.n;
          }
        });
    // open, create, four reads, three writes, two closes; then a clean run.
    EXPECT_EQ(runs, 12);
  }
}

TEST_F(BlockCopyTest, AFailedThirdReadLeavesTwoBlocks) {
  memory.put(kSource, pattern(5000));
  // Call seven is the third read; the two 2048-byte writes before it stay, giving 4096 bytes.
  fs.failAt(7, kDeviceIoError);  // open, create, read, write, read, write, *read*
  EXPECT_ERROR_TEXT(CopiarArchivo(fs, kDestination, kSource), "Error de E/S 1117");
  EXPECT_EQ(fs.log().back().op, Op::Read);
  EXPECT_TRUE(memory.contents(kDestination) == pattern(4096));
}

}  // namespace
}  // namespace th::files
