// The engine against another Windows program holding a table.
#include <gtest/gtest.h>

#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "support/error_text.h"
#include "support/file_holder.h"
#include "support/wine_prefix.h"

namespace th::table {
namespace {

// The text each refused open is expected to raise while another process holds the file.
constexpr const char* kInUse = "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso";

// Creates a one-column table and stores one row through the engine, so the held file is a real
// table; it is called again while the file is held to check that creating over it fails the same
// way.
void writeTable(files::FileSystem& fs, const std::string& path) {
  Table t(fs);
  t.setTableName(path);
  t.FieldDefs = {{"COD", FieldKind::String, 4}};
  t.CreateTable();
  t.Open();
  t.Append();
  t.FieldByName("COD").SetAsString("A1");
  t.Post();
  t.Close();
}

TEST(TableAgainstAnotherProgram, ATableHeldWithoutSharingIsRefusedAsInUse) {
  test::WinePrefix wine;
  // The drive map turns the engine's drive paths into files inside the prefix, so hostPath names
  // the very file the holder process locks.
  files::HostFileSystem fs{files::DriveMap(wine.prefix())};
  fs.createDirectories("C:\\HXTEMP");
  writeTable(fs, "C:\\HXTEMP\\ASIGT.DBF");
  const std::string host = fs.hostPath("C:\\HXTEMP\\ASIGT.DBF");
  {
    test::FileHolder holder(host, "none", false);
    ASSERT_TRUE(holder.ready()) << holder.firstLine();
    // Both a shared and an exclusive open are refused while the file is held with no sharing, and
    // Active staying false shows a refused Open leaves the table closed.
    for (bool exclusive : {false, true}) {
      Table t(fs);
      // Lower case on purpose: the path still reaches the held file.
      t.setTableName("c:\\hxtemp\\asigt.dbf");
      t.setExclusive(exclusive);
      EXPECT_ERROR_TEXT(t.Open(), kInUse);
      EXPECT_FALSE(t.Active());
    }
    // Nor can the export replace it.
    EXPECT_ERROR_TEXT(writeTable(fs, "C:\\HXTEMP\\ASIGT.DBF"), kInUse);
  }
  // A program that shares reading and writing lets a shared open in, not an
  // exclusive one.
  test::FileHolder sharing(host, "rw", false);
  // ready() false means the holder never got the file; its first output line goes into the failure
  // message.
  ASSERT_TRUE(sharing.ready()) << sharing.firstLine();
  Table shared(fs);
  shared.setTableName("C:\\HXTEMP\\ASIGT.DBF");
  shared.Open();
  EXPECT_EQ(shared.FieldByName("COD").AsString(), "A1");
  shared.Close();
  // Read-and-write sharing still refuses exclusive access, so this open fails with the in-use
  // text.
  Table exclusive(fs);
  exclusive.setTableName("C:\\HXTEMP\\ASIGT.DBF");
  exclusive.setExclusive(true);
  EXPECT_ERROR_TEXT(exclusive.Open(), kInUse);
}

}  // namespace
}  // namespace th::table
