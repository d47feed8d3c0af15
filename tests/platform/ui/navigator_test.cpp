// The navigator's ten buttons over a model: where each one moves, what edit,
// post and cancel do, which buttons are enabled, and the repeat of held buttons.
#include "platform/ui/navigator.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>

#include "platform/ui/table_model.h"
#include "support/school_fixture.h"

namespace th::ui {
namespace {

// Fixture: a 25-row table in memory whose HORA runs 1 to 25 and HORAINI is empty, shown through a
// model with HORA read-only and driven by one navigator.
class NavigatorTest : public ::testing::Test {
 protected:
  // Order matters: the folder must exist before makeTable writes the file, and the table must be
  // open before the model is built over it and handed to the navigator.
  NavigatorTest() {
    fs.createDirectories("C:\\HXTEMP");
    std::vector<th::test::Row> rows;
    // Row index r holds HORA r+1, which lets the moving test check the table's cursor with row +
    // 1.
    for (int i = 1; i <= 25; ++i) rows.push_back({std::to_string(i), ""});
    th::test::makeTable(fs, "C:\\HXTEMP\\PLANTI.DBF",
                        {{"HORA", table::FieldKind::Integer}, {"HORAINI", table::FieldKind::String, 5}}, rows);
    plantilla.setTableName("C:\\HXTEMP\\PLANTI.DBF");
    plantilla.Open();
    model = std::make_unique<TableModel>(plantilla,
                                         std::vector<GridColumn>{{"HORA", 7, "HORA", true}, {"HORAINI", 20, "INICIO"}});
    navigator.setModel(model.get());
  }
  // Clicks the real tool button, so each case goes through the button's signal and the navigator's
  // handler rather than calling the model directly.
  void press(Navigator::Button b) { QTest::mouseClick(navigator.button(b), Qt::LeftButton); }

  // Declared before plantilla, which is built from it; members are built in this order and
  // destroyed in reverse, so the table and model are gone before the file system.
  files::MemoryFileSystem fs;
  table::Table plantilla{fs};
  std::unique_ptr<TableModel> model;
  Navigator navigator;
};

TEST_F(NavigatorTest, MovingButtonsGoWhereTheySayAndStopAtTheEnds) {
  // Each pair is a button and the row expected after it, from row 0: ForwardTen 10, Next 11,
  // ForwardTen 21, then ForwardTen stops at the last row 24 instead of 31, Prior 23, BackTen 13,
  // First 0, Last 24, BackTen 14.
  const std::vector<std::pair<Navigator::Button, int>> steps = {
      {Navigator::ForwardTen, 10}, {Navigator::Next, 11},  {Navigator::ForwardTen, 21},
      {Navigator::ForwardTen, 24}, {Navigator::Prior, 23}, {Navigator::BackTen, 13},
      {Navigator::First, 0},       {Navigator::Last, 24},  {Navigator::BackTen, 14},
  };
  for (const auto& [button, row] : steps) {
    press(button);
    EXPECT_EQ(model->currentRow(), row) << "button " << button;
    // Checks that the table's own cursor followed, not just the model's row.
    EXPECT_EQ(plantilla.FieldByName("HORA").AsInteger(), row + 1);
  }
  // At the first row every backward button is disabled; at the last, every forward one.
  press(Navigator::First);
  for (Navigator::Button b : {Navigator::First, Navigator::BackTen, Navigator::Prior})
    EXPECT_FALSE(navigator.button(b)->isEnabled()) << b;
  press(Navigator::Last);
  for (Navigator::Button b : {Navigator::Next, Navigator::ForwardTen, Navigator::Last})
    EXPECT_FALSE(navigator.button(b)->isEnabled()) << b;
}

TEST_F(NavigatorTest, EditPostCancel) {
  // Post is disabled until an edit is under way.
  EXPECT_FALSE(navigator.button(Navigator::Post)->isEnabled());
  press(Navigator::Edit);
  EXPECT_TRUE(model->editing());
  EXPECT_FALSE(navigator.button(Navigator::Edit)->isEnabled());
  // The typed value is held in the row until Post or Cancel, so Cancel below must bring back the
  // empty start time.
  ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("08:00")));
  press(Navigator::Cancel);
  EXPECT_FALSE(model->editing());
  EXPECT_EQ(model->data(model->index(0, 1)).toString(), QString());

  // No Edit press here: a value typed into a cell starts an edit on its own, which is what enables
  // Post.
  ASSERT_TRUE(model->setData(model->index(0, 1), QStringLiteral("08:30")));
  EXPECT_TRUE(navigator.button(Navigator::Post)->isEnabled());
  press(Navigator::Post);
  EXPECT_FALSE(model->editing());
  plantilla.Close();
  // readTable reads the file back, so this checks what Post stored, not what the open table holds.
  EXPECT_EQ(th::test::readTable(fs, "C:\\HXTEMP\\PLANTI.DBF").at(0).at("HORAINI"), "08:30");
}

TEST_F(NavigatorTest, TenButtonsInARowThatRepeatWhenHeldAndTakeNoFocus) {
  // 275 is five buttons 28 wide plus five 27 wide (140 + 135), laid edge to edge.
  EXPECT_EQ(navigator.width(), 275);
  EXPECT_EQ(navigator.height(), 24);
  int x = 0;
  // The int is cast to Button, so the enum runs 0 to kButtons - 1 in left-to-right order; x adds
  // each width, so the buttons must leave no gap.
  for (int i = 0; i < Navigator::kButtons; ++i) {
    QToolButton* b = navigator.button(Navigator::Button(i));
    EXPECT_EQ(b->geometry(), QRect(x, 0, i < 5 ? 28 : 27, 24)) << i;
    x += b->width();
    EXPECT_TRUE(b->autoRepeat());
    // A held button first repeats after 500 ms, then every 100 ms.
    EXPECT_EQ(b->autoRepeatDelay(), 500);
    EXPECT_EQ(b->autoRepeatInterval(), 100);
    EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
  }
}

}  // namespace
}  // namespace th::ui
