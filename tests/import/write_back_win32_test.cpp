// The write-back against another Windows program that holds a school file:
// what only Windows (and Wine) has, sharing modes and byte-range locks.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "import/write_back.h"
#include "platform/files/host_file_system.h"
#include "support/error_text.h"
#include "support/file_holder.h"
#include "support/wine_prefix.h"

namespace th::importing {
namespace {

namespace stdfs = std::filesystem;

const std::vector<WriteBackFile> kFiles = {{"C:\\HXTEMP\\VALENCIA\\horgrup.dbf", "horgrup.dbf"},
                                           {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", "horprof.dbf"}};

class WriteBackAgainstAnotherProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WinePrefix::writeHostFile(mirsal / "horgrup.dbf", "old horgrup");
    test::WinePrefix::writeHostFile(mirsal / "HORPROF.DBF", "old horprof");
    test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horgrup.dbf", "new horgrup");
    test::WinePrefix::writeHostFile(wine.driveC() / "HXTEMP" / "Valencia" / "horprof.dbf", "new horprof");
  }
  std::map<std::string, std::string> schoolFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : stdfs::directory_iterator(mirsal))
      files[entry.path().filename().string()] = test::WinePrefix::readHostFile(entry.path());
    return files;
  }
  std::string hostPath(const std::string& name) const { return (mirsal / name).string(); }

  test::WinePrefix wine;
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  stdfs::path mirsal = wine.driveC() / "MIRSAL";
  const std::map<std::string, std::string> kOld{{"HORPROF.DBF", "old horprof"}, {"horgrup.dbf", "old horgrup"}};
  const std::map<std::string, std::string> kNew{{"HORPROF.DBF", "new horprof"}, {"horgrup.dbf", "new horgrup"}};
};

// A dBase engine editing horprof holds it open with record and table locks:
// the write-back, which takes every school table for itself before replacing
// one, is refused there and names the file.
TEST_F(WriteBackAgainstAnotherProgram, ASchoolFileLockedByAnotherProgramIsNotReplaced) {
  test::FileHolder holder(hostPath("HORPROF.DBF"), "rwd", true);
  ASSERT_TRUE(holder.ready()) << holder.firstLine();
  try {
    writeBack(fs, "C:\\MIRSAL", kFiles, "20261212-143005");
    ADD_FAILURE() << "the write-back replaced a locked file";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
    EXPECT_EQ(e.detail(), "C:\\MIRSAL\\HORPROF.DBF");
  }
  EXPECT_EQ(schoolFiles(), kOld);
  EXPECT_EQ(holder.finish(), "read old horprof");
  // Once the other program lets go, the same write-back goes through.
  writeBack(fs, "C:\\MIRSAL", kFiles, "20261212-143006");
  EXPECT_EQ(schoolFiles(), kNew);
}

// A program that opened horprof sharing reading and writing (not deleting):
// Windows lets nobody replace or rename the file while it is open. The
// write-back is refused with the sharing violation naming the file, horgrup
// (already replaced) is put back, and the program's handle reads the old
// bytes on.
TEST_F(WriteBackAgainstAnotherProgram, ASchoolFileOpenInAnotherProgramIsRefusedAndItsReaderReadsOn) {
  for (const char* sharing : {"rw", "rwd"}) {
    SCOPED_TRACE(sharing);
    test::FileHolder holder(hostPath("HORPROF.DBF"), sharing, false);
    ASSERT_TRUE(holder.ready()) << holder.firstLine();
    try {
      writeBack(fs, "C:\\MIRSAL", kFiles, "20261212-143005");
      ADD_FAILURE() << "the write-back replaced a file another program has open";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
      EXPECT_EQ(e.detail(), "C:\\MIRSAL\\HORPROF.DBF");
    }
    EXPECT_EQ(schoolFiles(), kOld);
    EXPECT_EQ(holder.finish(), "read old horprof");
  }
}

}  // namespace
}  // namespace th::importing
