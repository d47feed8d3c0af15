// The engine on real files: exclusive opens lock the file against other
// openers, and the in-memory file system writes the same bytes as the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "support/error_text.h"

namespace th::table {
namespace {

// 500 rows with two tags, then the first record's COD is edited to "ZZZ", which moves record 1
// from among the A keys to the end of the COD tag.
void writeSample(files::FileSystem& fs, const std::string& path) {
  Table t(fs);
  t.setTableName(path);
  t.FieldDefs = {{"COD", FieldKind::String, 4}, {"QTY", FieldKind::Integer}, {"H", FieldKind::Float}};
  t.IndexDefs = {{"COD", "COD"}, {"QTY", "QTY"}};
  t.CreateTable();
  t.Open();
  for (int i = 0; i < 500; ++i) {
    t.Append();
    t.FieldByName("COD").SetAsString(std::string(1, char('A' + i % 26)));
    // QTY runs from -50 to 50 (i = 0 gives -50, i = 3 gives 111 % 101 - 50 = -40), so the tag
    // holds negative, zero and positive keys.
    t.FieldByName("QTY").SetAsInteger(i * 37 % 101 - 50);
    t.FieldByName("H").SetAsFloat(i / 4.0);
    t.Post();
  }
  t.First();
  t.Edit();
  t.FieldByName("COD").SetAsString("ZZZ");
  t.Post();
  t.Close();
}

std::string bytesOf(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class TableHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / ("th-table-host-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
};

// The same writes on disk and in memory must give identical DBF and MDX bytes.
TEST_F(TableHostTest, MemoryAndDiskGiveTheSameBytes) {
  writeSample(fs, (dir / "T.DBF").string());
  files::MemoryFileSystem memory;
  memory.createDirectories("C:\\T");
  writeSample(memory, "C:\\T\\T.DBF");
  EXPECT_EQ(memory.contents("C:\\T\\T.DBF"), bytesOf(dir / "T.DBF"));
  EXPECT_EQ(memory.contents("C:\\T\\T.MDX"), bytesOf(dir / "T.MDX"));
}

// While first holds the table exclusively, second is refused both as exclusive and as shared; once
// first closes, two shared openers coexist.
TEST_F(TableHostTest, ExclusiveOpenLocksOutOtherOpeners) {
  const std::string path = (dir / "T.DBF").string();
  writeSample(fs, path);
  Table first(fs), second(fs);
  for (Table* t : {&first, &second}) t->setTableName(path);
  first.setExclusive(true);
  first.Open();
  second.setExclusive(true);
  EXPECT_ERROR_TEXT(second.Open(), "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
  second.setExclusive(false);
  EXPECT_ERROR_TEXT(second.Open(), "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso");
  first.Close();
  second.Open();  // shared openers may share
  Table third(fs);
  third.setTableName(path);
  third.Open();
  // setExclusive on an already open table leaves it readable, with all 500 records counted.
  third.setExclusive(true);
  EXPECT_EQ(third.RecordCount(), 500u);
}

}  // namespace
}  // namespace th::table
