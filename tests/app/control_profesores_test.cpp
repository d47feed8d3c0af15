// The teacher ID review dialog driven as the user drives it: typing DNIs into
// the grid of the very PROFT table the import run hands over, Salir, the
// title-bar close, refused values, Enter as Tab, and no added rows.
#include "app/control_profesores.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <functional>

#include "platform/ui/grid_driver.h"
#include "platform/ui/look.h"
#include "platform/ui/modal.h"
#include "platform/ui/navigator.h"
#include "support/school_fixture.h"

namespace th::app {
namespace {

using namespace th::ui::test;
using table::FieldKind;

// Each test gets a fresh in-memory file system holding a three-row PROFT file and a table object
// already open on it, as the import run hands it to the dialog.
class ControlProfesoresTest : public ::testing::Test {
 protected:
  static constexpr const char* kPath = "C:\\HXTEMP\\PROFT.DBF";
  ControlProfesoresTest() {
    fs.createDirectories("C:\\HXTEMP");
    // The three rows cover each DNI case: GLJ has 111, PRM has 0 and ABCD has nothing. The
    // expected vectors in the tests start from {"111", "0", ""} and change only the rows a test
    // typed into.
    th::test::makeTable(fs, kPath,
                        {{"ABREV", FieldKind::String, 4},
                         {"NOMBRE", FieldKind::String, 40},
                         {"DEPART", FieldKind::String, 40},
                         {"DNI", FieldKind::Integer}},
                        {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"},
                         {"PRM", "PEREZ RUIZ, MARIA", "HIS", "0"},
                         {"ABCD", "ALBA BOSCH, CARLOS", "FIS", ""}});
    // As the import run opens it for the dialog.
    proft.setDatabaseName("C:\\HXTEMP");
    proft.setTableName("proft.dbf");
    proft.Open();
  }
  // The DNIs PROFT holds once the run has closed its table.
  std::vector<std::string> storedDnis() {
    // Closing first means the file is read as the run would find it once it closes its table.
    // proft stays closed until another Open, as the loop in EveryWayOutStoresTheDniBeingTyped
    // does.
    proft.Close();
    std::vector<std::string> dnis;
    // DNI comes back as text, so a zero field reads "0" and a blank one reads "".
    for (const auto& row : th::test::readTable(fs, kPath)) dnis.push_back(row.at("DNI"));
    return dnis;
  }
  void typeDni(TControlProfesores& d, int row, const QString& dni) {
    // Column 0 is DNI because the grid shows DNI first, as LooksAsDescribed checks, while the file
    // stores it as the fourth field.
    clickCell(*d.ProftDBGrid, row, 0);
    type(dni);
  }

  files::MemoryFileSystem fs;
  // Declared after fs so that fs is already built when the table is built over it.
  table::Table proft{fs, "wwTableProft"};
};

TEST_F(ControlProfesoresTest, TypedDnisAndSalirStoreThemAndFindEveryDni) {
  TControlProfesores d(proft);
  showActive(d);
  EXPECT_EQ(QApplication::focusWidget(), d.ProftDBGrid);
  EXPECT_TRUE(proft.Editing());  // the grid took the focus: its row is in edit mode
  typeDni(d, 1, "22334455");
  typeDni(d, 2, "33445566");  // leaving row 1 stored it
  EXPECT_TRUE(editorOpen(*d.ProftDBGrid));
  click(d.BitBtn1);  // while still typing in row 2
  // All three DNIs are now nonzero: 111 from the fixture plus the two typed in.
  EXPECT_TRUE(d.TodosConDNI);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "22334455", "33445566"}));
}

// Row 1 keeps its 0, which counts as no DNI. Salir still accepts the dialog but reports that not
// every teacher has one.
TEST_F(ControlProfesoresTest, ADniLeftAtZeroMakesTodosConDniFalse) {
  TControlProfesores d(proft);
  showActive(d);
  typeDni(d, 2, "33445566");
  click(d.BitBtn1);
  EXPECT_FALSE(d.TodosConDNI);
  EXPECT_EQ(d.result(), QDialog::Accepted);
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "0", "33445566"}));
}

TEST_F(ControlProfesoresTest, TitleBarCloseLeavesTodosConDniFalseButKeepsStoredRows) {
  TControlProfesores d(proft);
  showActive(d);
  typeDni(d, 1, "22334455");
  typeDni(d, 2, "33445566");
  clickCell(*d.ProftDBGrid, 0, 1);  // leaving row 2 stores it
  d.close();
  EXPECT_FALSE(d.TodosConDNI);
  EXPECT_EQ(d.result(), QDialog::Rejected);
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "22334455", "33445566"}));
}

TEST_F(ControlProfesoresTest, OtherColumnsAreEditableToo) {
  TControlProfesores d(proft);
  showActive(d);
  // Column 1 is ABREV. Typing replaces the cell's "GLJ" rather than appending to it.
  clickCell(*d.ProftDBGrid, 0, 1);
  type("JGL");
  click(d.BitBtn1);
  proft.Close();
  EXPECT_EQ(th::test::readTable(fs, kPath).at(0).at("ABREV"), "JGL");
}

// A DNI the field refuses stays in its cell, in edit, with what was typed;
// the box says why, and the user corrects it there.
TEST_F(ControlProfesoresTest, ANonNumberStaysInItsCellAndTheBoxSaysWhy) {
  TControlProfesores d(proft);
  showActive(d);
  QString shown;
  // Records the box as "title|text" and dismisses it with its first button, so the grid gets
  // control back.
  ModalAnswer answer([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    shown = box->windowTitle() + "|" + box->text();
    box->buttons().front()->click();
  });
  typeDni(d, 1, "12a");
  // Return commits the cell, and the integer DNI field refuses "12a".
  press(Qt::Key_Return);
  ASSERT_TRUE(eventually([&] { return answer.answered() == 1; }));
  EXPECT_EQ(shown, QStringLiteral("TransHorvexValencia|'12a' no es un valor entero válido."));
  // Back in the dialog once the box is gone: the text is still being typed.
  ASSERT_TRUE(eventually([&] { return editorOpen(*d.ProftDBGrid); }));
  EXPECT_EQ(current(*d.ProftDBGrid), d.ProftDBGrid->model()->index(1, 0));
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), QStringLiteral("12a"));
  // Backspace drops the "a", so the value committed is 12. Row 2 was never touched and stays
  // blank.
  press(Qt::Key_Backspace);
  press(Qt::Key_Return);
  EXPECT_EQ(d.ProftDBGrid->model()->index(1, 0).data().toString(), QStringLiteral("12"));
  click(d.BitBtn1);
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "12", ""}));
}

// Every way out stores the DNI being typed first, as Salir does; only Salir
// tells whether every teacher has a DNI.
TEST_F(ControlProfesoresTest, EveryWayOutStoresTheDniBeingTyped) {
  struct Way {
    const char* name;
    std::function<void(TControlProfesores&)> leave;
    bool salir;
  };
  // Ctrl+Tab moves focus from the grid to Salir, and Escape then closes the dialog. Even with
  // focus on Salir, this does not count as Salir.
  const Way ways[] = {
      {"title bar", [](TControlProfesores& d) { d.close(); }, false},
      {"Alt+S", [](TControlProfesores&) { press(Qt::Key_S, Qt::AltModifier); }, true},
      {"Ctrl+Tab, Escape",
       [](TControlProfesores&) {
         press(Qt::Key_Tab, Qt::ControlModifier);
         press(Qt::Key_Escape);
       },
       false},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // The file is rebuilt for every way, with rows 111 and 0. Without this, the previous way's
    // 22334455 would already be stored and the check would prove nothing.
    proft.Close();
    th::test::makeTable(fs, kPath,
                        {{"ABREV", FieldKind::String, 4},
                         {"NOMBRE", FieldKind::String, 40},
                         {"DEPART", FieldKind::String, 40},
                         {"DNI", FieldKind::Integer}},
                        {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"}, {"PRM", "PEREZ RUIZ, MARIA", "HIS", "0"}});
    proft.Open();
    TControlProfesores d(proft);
    showActive(d);
    typeDni(d, 1, "22334455");
    ASSERT_TRUE(editorOpen(*d.ProftDBGrid));
    way.leave(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.TodosConDNI, way.salir);
    EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "22334455"}));
  }
}

// The keyboard leaves the grid: Tab from the last cell, Ctrl+Tab from any.
TEST_F(ControlProfesoresTest, TheKeyboardLeavesTheGrid) {
  TControlProfesores d(proft);
  showActive(d);
  ui::DataGrid& grid = *d.ProftDBGrid;
  // Row 2, column 2 is NOMBRE. One Tab reaches DEPARTAMENTO, the last column, and the next Tab
  // leaves the grid for Salir instead of moving to another row.
  clickCell(grid, 2, 2);
  press(Qt::Key_Tab);
  EXPECT_EQ(current(grid), grid.model()->index(2, 3));
  press(Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
  // Replaces row 0's 111 with 5 and leaves the editor open, so Ctrl+Tab leaves the grid from the
  // middle of an edit.
  typeDni(d, 0, "5");
  press(Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), d.BitBtn1);
  EXPECT_TRUE(d.isVisible());
  press(Qt::Key_Escape);  // on Salir: leaves the dialog, the row stored
  EXPECT_FALSE(d.isVisible());
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"5", "0", ""}));
}

TEST_F(ControlProfesoresTest, EnterMovesToTheNextCellLikeTab) {
  TControlProfesores d(proft);
  showActive(d);
  ui::DataGrid& grid = *d.ProftDBGrid;
  // Without an open editor, Return only moves one column to the right, from DNI to ABREV.
  clickCell(grid, 1, 0);
  press(Qt::Key_Return);
  EXPECT_EQ(current(grid), grid.model()->index(1, 1));
  // Out of an open editor: what was typed is kept.
  clickCell(grid, 1, 0);
  type("55");
  // Key_Enter is the keypad key, checked apart from Key_Return. Here it commits "55" and moves one
  // column to the right.
  press(Qt::Key_Enter);
  EXPECT_EQ(current(grid), grid.model()->index(1, 1));
  EXPECT_EQ(grid.model()->index(1, 0).data().toString(), QStringLiteral("55"));
  EXPECT_TRUE(d.isVisible());  // Enter never reaches the dialog
}

TEST_F(ControlProfesoresTest, NoRowCanBeAdded) {
  TControlProfesores d(proft);
  showActive(d);
  ui::DataGrid& grid = *d.ProftDBGrid;
  // Row 2, column 3 is the last cell of the last row. Each key that follows could append a row in
  // a grid that allows it.
  clickCell(grid, 2, 3);
  for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return, Qt::Key_PageDown}) press(key);
  press(Qt::Key_Insert);
  EXPECT_EQ(grid.model()->rowCount(), 3);
  click(d.BitBtn1);
  // The row count is checked in the grid, in the open table and in the written file.
  EXPECT_EQ(proft.RowCount(), 3u);
  EXPECT_EQ(storedDnis().size(), 3u);
}

TEST_F(ControlProfesoresTest, LooksAsDescribed) {
  TControlProfesores d(proft);
  EXPECT_EQ(d.windowTitle(), QStringLiteral("Control de Profesores"));
  EXPECT_EQ(d.size(), QSize(726, 499));
  // Equal minimum and maximum sizes mean the user cannot resize the dialog.
  EXPECT_EQ(d.minimumSize(), d.maximumSize());
  EXPECT_EQ(d.font().pointSize(), 8);
  const QStringList families = d.font().families();
  // The second family is a fallback used where the first is not installed.
  EXPECT_EQ(families.value(0), QStringLiteral("MS Sans Serif"));
  EXPECT_EQ(families.value(1), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(d.ProftDBGrid->geometry(), QRect(9, 56, 504, 433));
  EXPECT_EQ(d.wwDBNavigator1->geometry(), QRect(236, 29, 275, 24));
  EXPECT_EQ(d.BitBtn1->geometry(), QRect(584, 216, 75, 25));
  EXPECT_EQ(d.BitBtn1->text(), QStringLiteral("Salir"));
  EXPECT_TRUE(d.BitBtn1->font().bold());
  struct LabelCase {
    QLabel* label;
    QRect geometry;
    QString text;
  };
  // Each label is checked for geometry, text and bold font. The text is streamed on failure to
  // show which label failed.
  for (const LabelCase& c : std::vector<LabelCase>{
           {d.Label1, {9, 20, 202, 32}, QStringLiteral("CONTROL DEL D.N.I DE LOS PROFESORES")},
           {d.Label3, {521, 66, 190, 13}, QStringLiteral("INCIDENCIAS EN EL TRASPASO")},
           {d.Label2,
            {517, 91, 201, 104},
            QStringLiteral("Se ha detectado que existe algún Profesor sin D.N.I. Para poder realizar correctamente "
                           "la integración del Horario en MIRSAL, deberán asignarlo en esta rejilla. Los "
                           "Profesores deberán estar creados previamente en MIRSAL, con los mismos D.N.I's.")}}) {
    EXPECT_EQ(c.label->geometry(), c.geometry) << c.text.toStdString();
    EXPECT_EQ(c.label->text(), c.text);
    EXPECT_TRUE(c.label->font().bold());
  }
  EXPECT_EQ(d.Label1->font().pointSize(), 10);
  EXPECT_TRUE(d.Label3->font().underline());
  EXPECT_EQ(d.Label3->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(d.Label3->palette().color(QPalette::Window), QColor(240, 202, 166));
  EXPECT_EQ(d.Label2->palette().color(QPalette::WindowText), QColor(0, 0, 128));

  const QAbstractItemModel& m = *d.ProftDBGrid->model();
  QStringList titles;
  for (int c = 0; c < m.columnCount(); ++c) {
    titles << m.headerData(c, Qt::Horizontal).toString();
    // Every column, including the non-DNI ones, must accept edits in row 0.
    EXPECT_TRUE(m.flags(m.index(0, c)) & Qt::ItemIsEditable) << c;
  }
  EXPECT_EQ(titles, (QStringList{"DNI", "ABREV", "NOMBRE", "DEPARTAMENTO"}));
  // Widths are given in characters: 10 for DNI, and the field sizes 4, 40 and 40 for the others.
  // widthForChars turns them into pixels.
  const int widths[] = {10, 4, 40, 40};
  for (int c = 0; c < 4; ++c) EXPECT_EQ(d.ProftDBGrid->columnWidth(c), d.ProftDBGrid->widthForChars(widths[c])) << c;
}

TEST_F(ControlProfesoresTest, ReviewShowsTheDialogModallyAndReturnsTodosConDni) {
  ModalAnswer answer([](QWidget* modal) {
    auto* d = qobject_cast<TControlProfesores*>(modal);
    ASSERT_NE(d, nullptr);
    // Sets the values through the grid's model instead of by typing, giving rows 1 and 2 nonzero
    // DNIs. With 111 in row 0, review returns true.
    d->wwDataSource1->setData(d->wwDataSource1->index(1, 0), QStringLiteral("9"));
    d->wwDataSource1->setData(d->wwDataSource1->index(2, 0), QStringLiteral("8"));
    click(d->BitBtn1);
  });
  EXPECT_TRUE(TControlProfesores::review(proft, nullptr));
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_EQ(storedDnis(), (std::vector<std::string>{"111", "9", "8"}));
}

// Help belongs to the main window: F1 in the dialog is handed to its owner.
class HelpRecorder : public QWidget {
 public:
  // Counts help requests that reach this widget as the dialog's owner.
  int requests = 0;

 protected:
  bool event(QEvent* e) override {
    // Counts the event and still passes it to QWidget's own handling.
    if (e->type() == ui::helpRequestEvent()) ++requests;
    return QWidget::event(e);
  }
};

TEST_F(ControlProfesoresTest, F1GoesToTheOwnerForHelp) {
  HelpRecorder owner;
  TControlProfesores d(proft, &owner);
  d.show();
  QApplication::setActiveWindow(&d);
  d.ProftDBGrid->setFocus();
  // The key goes straight to the grid with show instead of a modal run, so the request must travel
  // from the dialog to its owner.
  QTest::keyClick(d.ProftDBGrid, Qt::Key_F1);
  EXPECT_EQ(owner.requests, 1);
  d.close();
}

}  // namespace
}  // namespace th::app
