// A grid over a table in index order with a filter: what it shows follows
// the stored rows, which may move in the order or leave the filter.
#include "platform/table/table_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/files/memory_file_system.h"
#include "prof_table.h"

namespace th::table {
namespace {

class TableGridTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\T\\PROF.DBF";
  // PROF: COD C4, DNI integer, index COD; rows D 10, B 20, A 30, C 40, E 50.
  void SetUp() override {
    fs.createDirectories("C:\\T");
    test::writeProfTable(fs, kPath);
    table.setTableName(kPath);
    table.Open();
    table.setIndexName("COD");
    table.setFilter("DNI >= 30");
    table.setFiltered(true);
  }
  std::vector<std::string> codes(const TableGrid& grid) {
    std::vector<std::string> out;
    for (int r = 0; r < grid.rowCount(); ++r) out.push_back(grid.cell(r, 0));
    return out;
  }

  files::MemoryFileSystem fs;
  Table table{fs};
};

TEST_F(TableGridTest, StoredRowsMoveInTheOrderAndLeaveTheFilter) {
  TableGrid grid(table, {{"COD", 4, "COD"}, {"DNI", 10, "DNI"}});
  EXPECT_EQ(codes(grid), (std::vector<std::string>{"A", "C", "E"}));
  EXPECT_TRUE(grid.numeric(1));
  // A pending value shows in its row until it is stored.
  EXPECT_FALSE(grid.setCell(0, 1, "5"));
  EXPECT_TRUE(grid.editing());
  EXPECT_EQ(grid.cell(0, 1), "5");
  EXPECT_EQ(grid.rowCount(), 3);
  // Stored, A leaves the filter.
  EXPECT_FALSE(grid.press(GridAction::Post));
  EXPECT_FALSE(grid.editing());
  EXPECT_EQ(codes(grid), (std::vector<std::string>{"C", "E"}));
  // A new code moves its row in the order when another row is chosen.
  EXPECT_FALSE(grid.setCell(0, 0, "Z"));
  EXPECT_FALSE(grid.moveTo(1));
  EXPECT_EQ(codes(grid), (std::vector<std::string>{"E", "Z"}));
  // A text the field refuses: the engine's reason, the stored row as it was.
  const auto refused = grid.setCell(0, 1, "doce");
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->text.empty());
  grid.cancel();
  EXPECT_EQ(grid.cell(0, 1), "50");
  // Without a field the grid cannot be made.
  EXPECT_THROW(TableGrid(table, {{"NOHAY", 4, "NOHAY"}}), th::Error);
}

}  // namespace
}  // namespace th::table
