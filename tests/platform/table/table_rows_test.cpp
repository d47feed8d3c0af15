// Rows by number, as a grid reaches them: counting the visible rows of the
// current order, moving to one, and reading one without moving the cursor or
// disturbing the row being edited.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "prof_table.h"

namespace th::table {
namespace {

using files::MemoryFileSystem;

class TableRowsTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\T\\PROF.DBF";
  // PROF: COD C4, DNI integer, index COD; rows in stored order D, B, A, C, E.
  TableRowsTest() {
    fs.createDirectories("C:\\T");
    test::writeProfTable(fs, kPath);
    table.setTableName(kPath);
  }
  // Every visible row read through PeekRow, by number.
  std::vector<std::string> peekAll() {
    std::vector<std::string> seen;
    const std::size_t n = table.RowCount();
    for (std::size_t r = 0; r < n; ++r) {
      auto peek = table.PeekRow(r);
      EXPECT_TRUE(peek);
      seen.push_back(table.FieldByName("COD").AsString());
    }
    return seen;
  }
  std::string cod() { return table.FieldByName("COD").AsString(); }
  void markDeleted(std::uint32_t recno) {
    std::string bytes = fs.contents(kPath);
    const std::size_t header = 32 + 2 * 32 + 1, record = 1 + 4 + 11;
    bytes[header + (recno - 1) * record] = '*';
    fs.put(kPath, bytes);
  }

  MemoryFileSystem fs;
  Table table{fs};
};

TEST_F(TableRowsTest, RowsFollowTheOrderDeletedRowsAndTheFilter) {
  markDeleted(2);  // B
  table.Open();
  EXPECT_EQ(table.RowCount(), 4u);
  EXPECT_EQ(peekAll(), (std::vector<std::string>{"D", "A", "C", "E"}));

  table.setIndexName("COD");
  EXPECT_EQ(peekAll(), (std::vector<std::string>{"A", "C", "D", "E"}));

  table.setFilter("DNI >= 40");
  table.setFiltered(true);
  EXPECT_EQ(peekAll(), (std::vector<std::string>{"C", "E"}));
  ASSERT_TRUE(table.MoveToRow(1));
  EXPECT_EQ(cod(), "E");
  EXPECT_EQ(table.RowIndex(), 1u);

  table.setFiltered(false);
  EXPECT_EQ(table.RowIndex(), 3u);
  EXPECT_EQ(table.RowCount(), 4u);
}

TEST_F(TableRowsTest, MoveToRowAndRowIndex) {
  table.Open();
  EXPECT_EQ(table.RowIndex(), 0u);
  ASSERT_TRUE(table.MoveToRow(4));
  EXPECT_EQ(cod(), "E");
  EXPECT_EQ(table.RecNo(), 5u);
  EXPECT_EQ(table.RowIndex(), 4u);
  EXPECT_FALSE(table.Eof());

  // Past the end: false, the cursor stays.
  EXPECT_FALSE(table.MoveToRow(5));
  EXPECT_EQ(cod(), "E");

  // Moving on from a row reached by number, and back to it after Eof.
  ASSERT_TRUE(table.MoveToRow(2));
  table.Next();
  EXPECT_EQ(cod(), "C");
  table.Next();
  table.Next();
  EXPECT_TRUE(table.Eof());
  ASSERT_TRUE(table.MoveToRow(0));
  EXPECT_FALSE(table.Eof());
  EXPECT_EQ(cod(), "D");
}

TEST_F(TableRowsTest, MoveToRowStoresThePendingRow) {
  table.setIndexName("COD");
  table.Open();
  ASSERT_TRUE(table.MoveToRow(0));  // A
  table.Edit();
  EXPECT_TRUE(table.Editing());
  table.FieldByName("COD").SetAsString("Z");
  ASSERT_TRUE(table.MoveToRow(0));
  EXPECT_FALSE(table.Editing());
  // The edited row went to the end of the order; row 0 is now B.
  EXPECT_EQ(cod(), "B");
  EXPECT_EQ(peekAll(), (std::vector<std::string>{"B", "C", "D", "E", "Z"}));
  ASSERT_TRUE(table.MoveToRow(4));
  EXPECT_EQ(table.RecNo(), 3u);
}

TEST_F(TableRowsTest, PeekLeavesCursorAndPendingRowAlone) {
  table.Open();
  ASSERT_TRUE(table.MoveToRow(1));  // B, DNI 20
  table.Edit();
  table.FieldByName("DNI").SetAsString("777");
  {
    auto peek = table.PeekRow(3);
    ASSERT_TRUE(peek);
    EXPECT_EQ(cod(), "C");
    EXPECT_EQ(table.FieldByName("DNI").AsInteger(), 40);
  }
  {
    // The row being edited reads with what was typed.
    auto peek = table.PeekRow(1);
    EXPECT_EQ(table.FieldByName("DNI").AsInteger(), 777);
  }
  {
    auto peek = table.PeekRow(9);
    EXPECT_FALSE(peek);
    EXPECT_EQ(cod(), "B");
  }
  EXPECT_TRUE(table.Editing());
  EXPECT_EQ(table.RowIndex(), 1u);
  EXPECT_EQ(cod(), "B");
  table.Post();
  table.Close();

  // Only the edited row changed in the file.
  table.Open();
  std::vector<int> dnis;
  for (table.First(); !table.Eof(); table.Next()) dnis.push_back(table.FieldByName("DNI").AsInteger());
  EXPECT_EQ(dnis, (std::vector<int>{10, 777, 30, 40, 50}));
}

TEST_F(TableRowsTest, PeekInBrowseKeepsTheCurrentRowReadable) {
  table.Open();
  ASSERT_TRUE(table.MoveToRow(3));
  for (std::size_t r = 0; r < 5; ++r) (void)table.PeekRow(r);
  EXPECT_EQ(cod(), "C");
  EXPECT_EQ(table.RowIndex(), 3u);
  table.Next();
  EXPECT_EQ(cod(), "E");
}

TEST_F(TableRowsTest, CountFollowsAppendsAndCancel) {
  table.Open();
  table.Append();
  EXPECT_TRUE(table.Editing());
  EXPECT_EQ(table.RowCount(), 5u);  // not stored yet
  table.Cancel();
  EXPECT_FALSE(table.Editing());
  EXPECT_EQ(table.RowCount(), 5u);
  table.Append();
  table.FieldByName("COD").SetAsString("F");
  table.Post();
  EXPECT_EQ(table.RowCount(), 6u);
  EXPECT_EQ(table.RowIndex(), 5u);
  table.EmptyTable();
  EXPECT_EQ(table.RowCount(), 0u);
  EXPECT_EQ(table.RowIndex(), std::nullopt);
  EXPECT_FALSE(table.MoveToRow(0));
  EXPECT_FALSE(table.PeekRow(0));
}

}  // namespace
}  // namespace th::table
