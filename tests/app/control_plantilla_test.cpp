// The hour template review dialog driven as the user drives it, over the very
// PLANTILLA table the import run hands over: clearing and changing times,
// leaving rows, Salir while an edit is open, the read-only period number,
// Enter as Tab and no added rows.
#include "app/control_plantilla.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "platform/ui/grid_driver.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigator.h"
#include "support/school_fixture.h"

namespace th::app {
namespace {

using namespace th::ui::test;
using table::FieldKind;

class ControlPlantillaTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\HXTEMP\\Valencia\\PLANTILLA.DBF";
  ControlPlantillaTest() { makePlantilla(); }
  void makePlantilla() {
    fs.createDirectories("C:\\HXTEMP\\VALENCIA");
    std::vector<th::test::Row> rows;
    for (int h = 1; h <= 20; ++h) rows.push_back({std::to_string(h), fmt(h + 7, 0), fmt(h + 7, 55)});
    th::test::makeTable(
        fs, kPath, {{"HORA", FieldKind::Integer}, {"HORAINI", FieldKind::String, 5}, {"HORAFIN", FieldKind::String, 5}},
        rows, {{"HORA", "HORA"}});
    // As the import run opens it for the dialog.
    plantilla.setDatabaseName("C:\\HXTEMP\\Valencia");
    plantilla.setTableName("plantilla");
    plantilla.Open();
  }
  static std::string fmt(int hour, int minute) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", hour % 24, minute);
    return text;
  }
  // The rows as the run reads them back, in HORA order, once the run has
  // closed the dialog's table.
  std::vector<th::test::Record> readBack() {
    plantilla.Close();
    return th::test::readTable(fs, kPath, "HORA");
  }
  // Every row except `changed` still holds what the fixture wrote.
  void othersUnchanged(const std::vector<th::test::Record>& rows, std::size_t changed) {
    ASSERT_EQ(rows.size(), 20u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].at("HORA"), std::to_string(i + 1));
      if (i == changed) continue;
      EXPECT_EQ(rows[i].at("HORAINI"), fmt(int(i) + 8, 0)) << i;
      EXPECT_EQ(rows[i].at("HORAFIN"), fmt(int(i) + 8, 55)) << i;
    }
  }

  files::MemoryFileSystem fs;
  table::Table plantilla{fs, "wwTablePlantilla"};
};

TEST_F(ControlPlantillaTest, ClearingAStartTimeAndSalirWhileEditingStoresItEmpty) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ModalAnswer noBox([](QWidget*) {});
  clickCell(*d.PlantiHorDBGrid, 2, 1);
  press(Qt::Key_F2);
  ASSERT_TRUE(editorOpen(*d.PlantiHorDBGrid));
  press(Qt::Key_A, Qt::ControlModifier);
  press(Qt::Key_Backspace);
  click(d.BitBtn1);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(noBox.answered(), 0);
  const auto rows = readBack();
  EXPECT_EQ(rows[2].at("HORAINI"), "");
  EXPECT_EQ(rows[2].at("HORAFIN"), "10:55");
  othersUnchanged(rows, 2);
}

TEST_F(ControlPlantillaTest, AnEditStoredByLeavingTheRowIsKeptAndSalirReportsNothing) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ModalAnswer noBox([](QWidget*) {});
  clickCell(*d.PlantiHorDBGrid, 4, 2);
  type("12:50");
  press(Qt::Key_Down);
  press(Qt::Key_Down);
  EXPECT_EQ(current(*d.PlantiHorDBGrid).row(), 6);
  click(d.BitBtn1);
  QTest::qWait(50);  // a queued error box would show now
  EXPECT_EQ(noBox.answered(), 0);
  const auto rows = readBack();
  EXPECT_EQ(rows[4].at("HORAFIN"), "12:50");
  othersUnchanged(rows, 4);
}

// Every way out of the dialog stores the time being typed, as Salir does.
TEST_F(ControlPlantillaTest, EveryWayOutStoresTheTimeBeingTyped) {
  struct Way {
    const char* name;
    std::function<void(TControlPlantilla&)> leave;
  };
  const Way ways[] = {
      {"title bar", [](TControlPlantilla& d) { d.close(); }},
      {"Alt+S", [](TControlPlantilla&) { press(Qt::Key_S, Qt::AltModifier); }},
      {"Ctrl+Tab, Escape",
       [](TControlPlantilla&) {
         press(Qt::Key_Tab, Qt::ControlModifier);
         press(Qt::Key_Escape);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    {
      TControlPlantilla d(plantilla);
      showActive(d);
      ModalAnswer noBox([](QWidget*) {});
      clickCell(*d.PlantiHorDBGrid, 0, 1);
      type("07:45");
      clickCell(*d.PlantiHorDBGrid, 1, 1);  // row 0 stored
      type("09:40");                        // still being typed on the way out
      ASSERT_TRUE(editorOpen(*d.PlantiHorDBGrid));
      way.leave(d);
      EXPECT_FALSE(d.isVisible());
      EXPECT_EQ(noBox.answered(), 0);
    }
    const auto rows = readBack();
    EXPECT_EQ(rows[0].at("HORAINI"), "07:45");
    EXPECT_EQ(rows[1].at("HORAINI"), "09:40");
    fs.remove(kPath);
    fs.remove("C:\\HXTEMP\\Valencia\\PLANTILLA.MDX");
    makePlantilla();
  }
}

// A time that is not empty and not HH:MM is refused where it is typed: the
// cell keeps it, in edit, and a box says why; no way out passes it by.
TEST_F(ControlPlantillaTest, ABadTimeStaysInItsCellAndIsRefusedWithTheReason) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ui::DataGrid& grid = *d.PlantiHorDBGrid;
  std::vector<QString> shown;
  const auto answerBoxes = [&] {
    return std::make_unique<ModalAnswer>([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      ASSERT_NE(box, nullptr);
      shown.push_back(box->text());
      box->buttons().front()->click();
    });
  };
  clickCell(grid, 2, 1);
  type("09:00:00");
  struct Try {
    const char* name;
    std::function<void()> act;
  };
  for (const Try& t : std::vector<Try>{{"Enter", [] { press(Qt::Key_Return); }},
                                       {"Tab", [] { press(Qt::Key_Tab); }},
                                       {"Down", [] { press(Qt::Key_Down); }},
                                       {"another cell", [&] { clickCell(grid, 5, 2); }},
                                       {"Salir", [&] { click(d.BitBtn1); }},
                                       {"title bar", [&] { d.close(); }}}) {
    SCOPED_TRACE(t.name);
    shown.clear();
    auto boxes = answerBoxes();
    t.act();
    ASSERT_TRUE(eventually([&] { return boxes->answered() == 1; }));
    QTest::qWait(30);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], QStringLiteral("'09:00:00' tiene más de 5 caracteres: una hora se escribe H:MM o HH:MM (de "
                                       "0:00 a 23:59)"));
    EXPECT_TRUE(d.isVisible());
    ASSERT_TRUE(eventually([&] { return editorOpen(grid); }));
    EXPECT_EQ(current(grid), grid.model()->index(2, 1));
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("09:00:00"));
  }
  // Corrected, it goes in.
  press(Qt::Key_A, Qt::ControlModifier);
  type("25:99");
  {
    auto boxes = answerBoxes();
    press(Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return boxes->answered() == 1; }));
  }
  EXPECT_TRUE(shown.back().startsWith(QStringLiteral("'25:99' no es una hora")));
  ASSERT_TRUE(eventually([&] { return editorOpen(grid); }));
  press(Qt::Key_A, Qt::ControlModifier);
  type("09:05");
  press(Qt::Key_Return);
  EXPECT_EQ(current(grid), grid.model()->index(2, 2));
  click(d.BitBtn1);
  EXPECT_FALSE(d.isVisible());
  const auto rows = readBack();
  EXPECT_EQ(rows[2].at("HORAINI"), "09:05");
  othersUnchanged(rows, 2);
}

// Times as schools write them: a stored "8:30" passes through an editor the
// user opens and closes untouched, and Salir; a start typed after its end is
// refused where it is typed, the text staying in its cell, in edit.
TEST_F(ControlPlantillaTest, HMmTimesPassAndAStartAfterItsEndIsRefusedWhereTyped) {
  plantilla.Edit();
  plantilla.FieldByName("HORAINI").SetAsString("8:30");
  plantilla.FieldByName("HORAFIN").SetAsString("9:25");
  plantilla.Post();
  TControlPlantilla d(plantilla);
  showActive(d);
  ui::DataGrid& grid = *d.PlantiHorDBGrid;
  std::vector<QString> shown;
  ModalAnswer boxes([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shown.push_back(box->text());
    box->buttons().front()->click();
  });
  clickCell(grid, 0, 1);
  press(Qt::Key_F2);
  ASSERT_TRUE(editorOpen(grid));
  press(Qt::Key_Return);
  clickCell(grid, 3, 1);
  type("13:00");  // period 4 ends at 11:55
  press(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return boxes.answered() == 1; }));
  QTest::qWait(30);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].startsWith(QStringLiteral("La hora de inicio (13:00) es posterior a la hora final (11:55)")))
      << shown[0].toStdString();
  ASSERT_TRUE(eventually([&] { return editorOpen(grid); }));
  EXPECT_EQ(current(grid), grid.model()->index(3, 1));
  EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("13:00"));
  press(Qt::Key_Escape);
  click(d.BitBtn1);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(boxes.answered(), 1);
  const auto rows = readBack();
  EXPECT_EQ(rows[0].at("HORAINI") + "-" + rows[0].at("HORAFIN"), "8:30-9:25");
  EXPECT_EQ(rows[3].at("HORAINI") + "-" + rows[3].at("HORAFIN"), "11:00-11:55");
}

// Escape drops the bad text: the cell shows its stored time again and the
// dialog can be left.
TEST_F(ControlPlantillaTest, EscapeDropsARefusedTime) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ui::DataGrid& grid = *d.PlantiHorDBGrid;
  clickCell(grid, 3, 2);
  type("xx");
  {
    ModalAnswer box([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->buttons().front()->click(); });
    press(Qt::Key_Return);
    ASSERT_TRUE(eventually([&] { return box.answered() == 1; }));
  }
  ASSERT_TRUE(eventually([&] { return editorOpen(grid); }));
  press(Qt::Key_Escape);
  EXPECT_FALSE(editorOpen(grid));
  EXPECT_TRUE(d.isVisible());
  EXPECT_EQ(grid.model()->index(3, 2).data().toString(), QStringLiteral("11:55"));
  d.close();
  EXPECT_FALSE(d.isVisible());
  othersUnchanged(readBack(), 99);
}

// The keyboard leaves the grid: Tab from the last cell and Ctrl+Tab from any
// cell go to Salir, Shift+Tab from the first cell too; within the grid Tab
// goes from cell to cell.
TEST_F(ControlPlantillaTest, TheKeyboardLeavesTheGrid) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ui::DataGrid& grid = *d.PlantiHorDBGrid;
  clickCell(grid, 19, 1);
  press(Qt::Key_Tab);
  EXPECT_EQ(current(grid), grid.model()->index(19, 2));
  EXPECT_TRUE(grid.hasFocus());
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
  clickCell(grid, 4, 1);
  type("12:30");
  press(Qt::Key_Tab, Qt::ControlModifier);  // from an open editor, the text stored
  EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
  clickCell(grid, 7, 1);
  press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
  clickCell(grid, 0, 0);
  press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_NE(QApplication::focusWidget(), &grid);
  EXPECT_FALSE(grid.isAncestorOf(QApplication::focusWidget()));
  EXPECT_TRUE(d.isVisible());
  click(d.BitBtn1);
  const auto rows = readBack();
  EXPECT_EQ(rows[4].at("HORAINI"), "12:30");
  othersUnchanged(rows, 4);
}

TEST_F(ControlPlantillaTest, PeriodNumberIsReadOnly) {
  TControlPlantilla d(plantilla);
  showActive(d);
  clickCell(*d.PlantiHorDBGrid, 3, 0);
  press(Qt::Key_F2);
  EXPECT_FALSE(editorOpen(*d.PlantiHorDBGrid));
  type("7");
  EXPECT_FALSE(editorOpen(*d.PlantiHorDBGrid));
  click(d.BitBtn1);
  othersUnchanged(readBack(), 99);
}

TEST_F(ControlPlantillaTest, EnterMovesToTheNextCellAndNoRowIsAdded) {
  TControlPlantilla d(plantilla);
  showActive(d);
  ui::DataGrid& grid = *d.PlantiHorDBGrid;
  clickCell(grid, 19, 0);
  press(Qt::Key_Return);
  EXPECT_EQ(current(grid), grid.model()->index(19, 1));
  type("03:10");  // before the period's end, 03:55
  press(Qt::Key_Return);
  EXPECT_EQ(current(grid), grid.model()->index(19, 2));
  EXPECT_EQ(grid.model()->index(19, 1).data().toString(), QStringLiteral("03:10"));
  press(Qt::Key_Escape);  // leaves the editor opened on HORAFIN
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Insert}) press(key);
  EXPECT_EQ(grid.model()->rowCount(), 20);
  EXPECT_TRUE(d.isVisible());
  click(d.BitBtn1);
  const auto rows = readBack();
  EXPECT_EQ(rows[19].at("HORAINI"), "03:10");
  othersUnchanged(rows, 19);
}

TEST_F(ControlPlantillaTest, LooksAsDescribed) {
  TControlPlantilla d(plantilla);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Control de Plantilla Horaria"));
  EXPECT_EQ(d.size(), QSize(726, 463));
  EXPECT_EQ(d.PlantiHorDBGrid->geometry(), QRect(156, 56, 330, 385));
  EXPECT_EQ(d.wwDBNavigator1->geometry(), QRect(180, 29, 275, 24));
  EXPECT_EQ(d.BitBtn1->geometry(), QRect(576, 312, 75, 25));
  EXPECT_EQ(d.Label1->text(), QStringLiteral("COMPROBACIÓN DE LA PLANTILLA HORARIA DEL CENTRO"));
  EXPECT_EQ(d.Label1->geometry(), QRect(9, 12, 151, 64));
  EXPECT_EQ(d.Label3->text(), QStringLiteral("PLANTILLA HORARIA DEL CENTRO"));
  EXPECT_EQ(d.Label3->geometry(), QRect(505, 57, 210, 13));
  EXPECT_EQ(d.Label2->geometry(), QRect(504, 91, 209, 130));
  EXPECT_EQ(d.Label2->text(),
            QStringLiteral("Se ha recogido la siguiente Plantilla Horaria desde MIRSAL. Compruébela y modifique, en "
                           "caso necesario, las Horas de Inicio y Final de Clase, en la presente rejilla. Deben ser "
                           "iguales que la Plantilla Horaria que estén utilizando en MIRSAL. Una vez adaptada la "
                           "Rejilla Horaria, Pulse sobre el Botón Salir."));
  const QAbstractItemModel& m = *d.PlantiHorDBGrid->model();
  EXPECT_EQ(m.rowCount(), 20);
  QStringList titles;
  for (int c = 0; c < m.columnCount(); ++c) titles << m.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(titles, (QStringList{"HORA", "HORA INICIO CLASE", "HORA FINAL CLASE"}));
  EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_TRUE(m.flags(m.index(0, 2)) & Qt::ItemIsEditable);
  // Cells, every other row, titles.
  const QPalette p = d.PlantiHorDBGrid->palette();
  EXPECT_EQ(p.color(QPalette::Base), QColor(240, 251, 255));
  EXPECT_EQ(p.color(QPalette::AlternateBase), QColor(207, 217, 254));
  EXPECT_TRUE(d.PlantiHorDBGrid->alternatingRowColors());
}

TEST_F(ControlPlantillaTest, ReviewShowsTheDialogModally) {
  ModalAnswer answer([](QWidget* modal) {
    auto* d = qobject_cast<TControlPlantilla*>(modal);
    ASSERT_NE(d, nullptr);
    d->wwDataSource1->setData(d->wwDataSource1->index(7, 2), QStringLiteral("15:15"));
    click(d->BitBtn1);
  });
  TControlPlantilla::review(plantilla, nullptr);
  EXPECT_EQ(answer.answered(), 1);
  const auto rows = readBack();
  EXPECT_EQ(rows[7].at("HORAFIN"), "15:15");
  othersUnchanged(rows, 7);
}

}  // namespace
}  // namespace th::app
