// The grid's model over an engine table: reads and writes go through the
// engine, a refused value stores nothing and reports the engine's text, the
// rows are the table's visible rows, read-only columns refuse edits.
#include "platform/ui/table_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/error_text.h"
#include "support/school_fixture.h"

namespace th::ui {
namespace {

using table::FieldKind;

// Fixture: PROFT with three teachers; the third has an empty DNI, and the second's name holds one
// non-ASCII byte that the model must show as Ñ.
class TableModelTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\HXTEMP\\PROFT.DBF";
  TableModelTest() {
    fs.createDirectories("C:\\HXTEMP");
    // The name literal is split after the hex escape because \xD1A would be read as one escape and
    // swallow the A.
    th::test::makeTable(
        fs, kPath, {{"ABREV", FieldKind::String, 4}, {"NOMBRE", FieldKind::String, 40}, {"DNI", FieldKind::Integer}},
        {{"GLJ", "GARCIA LOPEZ, JUAN", "111"},
         {"PNA",
          "PE\xD1"
          "A SOLER, ANA",
          "0"},
         {"RMC", "RUIZ MARTI, CARLOS", ""}});
    proft.setTableName(kPath);
    proft.Open();
  }
  // Grid columns in an order other than the table's fields, so the model must map each by name;
  // ABREV is read-only.
  std::vector<GridColumn> columns() {
    return {{"DNI", 10, "DNI"}, {"ABREV", 4, "ABREV", true}, {"NOMBRE", 40, "NOMBRE"}};
  }
  // Closes the table before reading the file, so call it only at a test's end; proft stays closed
  // afterwards.
  std::string stored(std::size_t row, const char* field) {
    proft.Close();
    return th::test::readTable(fs, kPath).at(row).at(field);
  }
  // Uses the default display role.
  static QString text(const TableModel& m, int row, int column) { return m.data(m.index(row, column)).toString(); }

  files::MemoryFileSystem fs;
  table::Table proft{fs};
};

// Reading rows 1 and 2 must leave both the model's current row and the table's cursor on the first
// record, GLJ.
TEST_F(TableModelTest, ReadsThroughTheEngineWithoutMovingTheCursor) {
  TableModel model(proft, columns());
  ASSERT_EQ(model.rowCount(), 3);
  ASSERT_EQ(model.columnCount(), 3);
  EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
  EXPECT_EQ(text(model, 0, 0), QStringLiteral("111"));
  EXPECT_EQ(text(model, 1, 2), QStringLiteral("PEÑA SOLER, ANA"));
  // The empty DNI must not be shown as 0, though the filter test below finds that it compares as
  // 0.
  EXPECT_EQ(text(model, 2, 0), QString());  // an empty number shows empty
  EXPECT_EQ(model.data(model.index(2, 0), Qt::EditRole).toString(), QString());
  // Numbers are right-aligned and text left-aligned.
  EXPECT_TRUE(model.data(model.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight);
  EXPECT_TRUE(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignLeft);
  EXPECT_EQ(model.currentRow(), 0);
  EXPECT_EQ(proft.FieldByName("ABREV").AsString(), "GLJ");
}

// A column naming an absent field makes construction throw, with the field's name in the engine's
// text.
TEST_F(TableModelTest, ConstructionNamesAMissingField) {
  std::vector<GridColumn> wrong = {{"DEPART", 40, "DEPARTAMENTO"}};
  EXPECT_ERROR_TEXT(TableModel(proft, wrong), "No se encuentra el campo 'DEPART'");
}

TEST_F(TableModelTest, WritesThroughIntoTheRowAndStoresItWhenTheRowIsLeft) {
  TableModel model(proft, columns());
  QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
  // Writing into row 1 moves the current row there and starts an edit; at least one dataChanged
  // comes per write.
  ASSERT_TRUE(model.setData(model.index(1, 2), QStringLiteral("MUÑOZ PONS, ANA")));
  ASSERT_TRUE(model.setData(model.index(1, 0), QStringLiteral("22334455")));
  EXPECT_GE(changed.count(), 2);
  EXPECT_TRUE(model.editing());
  EXPECT_EQ(model.currentRow(), 1);
  EXPECT_EQ(text(model, 1, 2), QStringLiteral("MUÑOZ PONS, ANA"));
  EXPECT_EQ(text(model, 0, 2), QStringLiteral("GARCIA LOPEZ, JUAN"));

  // Typing into another row stores the first one.
  ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("-5")));
  EXPECT_EQ(model.currentRow(), 2);
  model.post();
  EXPECT_FALSE(model.editing());
  proft.Close();
  const auto rows = th::test::readTable(fs, kPath);
  // The file holds the name's Ñ as the same one byte the fixture used, so the model converts it on
  // the way in.
  EXPECT_EQ(rows[1].at("NOMBRE"), "MU\xD1OZ PONS, ANA");
  EXPECT_EQ(rows[1].at("DNI"), "22334455");
  EXPECT_EQ(rows[2].at("DNI"), "-5");
  // Row 0 was never written, so its DNI stays as made.
  EXPECT_EQ(rows[0].at("DNI"), "111");
}

TEST_F(TableModelTest, RefusedValueKeepsTheOldValueAndReportsTheEngineText) {
  TableModel model(proft, columns());
  QSignalSpy errors(&model, &TableModel::engineError);
  // The engine refuses a non-integer: setData returns false and engineError carries the engine's
  // own text exactly once.
  EXPECT_FALSE(model.setData(model.index(0, 0), QStringLiteral("12a")));
  ASSERT_EQ(errors.count(), 1);
  EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("'12a' no es un valor entero válido"));
  EXPECT_EQ(text(model, 0, 0), QStringLiteral("111"));
  // The row can still be changed and stored.
  ASSERT_TRUE(model.setData(model.index(0, 2), QStringLiteral("GARCIA LOPEZ, JUANA")));
  // Post stores the later name change, and the DNI checked below is still 111, so the refused
  // value was not kept in the row.
  model.post();
  EXPECT_EQ(stored(0, "DNI"), "111");
}

TEST_F(TableModelTest, ReadOnlyColumnRefusesEdits) {
  TableModel model(proft, columns());
  EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
  // A read-only column refuses the write without even starting an edit, so nothing is stored.
  EXPECT_FALSE(model.setData(model.index(0, 1), QStringLiteral("XXX")));
  EXPECT_FALSE(model.editing());
  EXPECT_EQ(stored(0, "ABREV"), "GLJ");
}

TEST_F(TableModelTest, RowCountFollowsTheTable) {
  TableModel model(proft, columns());
  // Rows added straight to the table reach the model only after refresh.
  proft.Append();
  proft.FieldByName("ABREV").SetAsString("NEW");
  proft.Post();
  model.refresh();
  EXPECT_EQ(model.rowCount(), 4);
  EXPECT_EQ(text(model, 3, 1), QStringLiteral("NEW"));

  // DNI = 0 keeps PNA, RMC (empty DNI) and NEW (DNI never set), dropping GLJ's 111.
  proft.setFilter("DNI = 0");
  proft.setFiltered(true);
  model.refresh();
  EXPECT_EQ(model.rowCount(), 3);  // PNA, RMC (empty reads as 0) and NEW
  EXPECT_EQ(text(model, 0, 1), QStringLiteral("PNA"));
  // Storing a row that leaves the filter takes it out of the grid.
  ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("9")));
  // Setting PNA's DNI to 9 and posting takes it out of the filter, so the grid shrinks to 2 and
  // RMC becomes row 0.
  model.post();
  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(text(model, 0, 1), QStringLiteral("RMC"));
}

TEST_F(TableModelTest, CursorMovesClampAndNeverAddRows) {
  TableModel model(proft, columns());
  QSignalSpy moved(&model, &TableModel::currentRowChanged);
  // From row 0, +10 clamps to the last row 2, -1 gives 1, and -4 clamps to 0; each call moved the
  // row, so three signals.
  model.moveBy(10);
  EXPECT_EQ(model.currentRow(), 2);
  model.moveBy(-1);
  EXPECT_EQ(model.currentRow(), 1);
  model.setCurrentRow(-4);
  EXPECT_EQ(model.currentRow(), 0);
  EXPECT_EQ(moved.count(), 3);
  // The grid never adds rows: insertRows is refused and the table keeps its three.
  EXPECT_FALSE(model.insertRows(3, 1));
  EXPECT_EQ(proft.RowCount(), 3u);

  // Edit, then cancel: nothing changes.
  model.edit();
  EXPECT_TRUE(model.editing());
  ASSERT_TRUE(model.setData(model.index(0, 0), QStringLiteral("5")));
  model.cancel();
  EXPECT_FALSE(model.editing());
  EXPECT_EQ(text(model, 0, 0), QStringLiteral("111"));
}

// A filter matching no row: the model has no current row (-1), and edit then post must neither add
// a record nor leave an edit open.
TEST_F(TableModelTest, EditOnAnEmptyViewAddsNoRow) {
  proft.setFilter("DNI = 99");
  proft.setFiltered(true);
  TableModel model(proft, columns());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_EQ(model.currentRow(), -1);
  model.edit();
  model.post();
  EXPECT_FALSE(model.editing());
  // The count is taken past the filter, so it shows the table still has its three records.
  EXPECT_EQ(proft.RecordCount(), 3u);
}

}  // namespace
}  // namespace th::ui
