// An import through the main window as the user does it: the export button,
// the generator's solution, the import button, then the teacher and the hour
// template reviews in their real dialogs, typed into as a user types. A timer
// answers every box and hands each review dialog to the test's script.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/control_plantilla.h"
#include "app/control_profesores.h"
#include "main_window_fixture.h"
#include "platform/ui/grid_driver.h"
#include "support/school_fixture.h"
#include "support/solution_from_export.h"

namespace {

using namespace th::app::test;
using namespace th::ui::test;
using th::app::TControlPlantilla;
using th::app::TControlProfesores;
using th::app::TExportarDatos;
using th::table::FieldKind;

constexpr const char* kSoluc = "C:\\HXTEMP\\SOLUC.DBF";
constexpr int kTypedDni = 12345678;
constexpr int kClearedPeriod = 3;

// Answers the modal windows of an import as they come up: boxes are recorded
// and acknowledged, each review dialog goes to its script. A dialog the
// script left open is rejected, and after the timeout every modal window is
// closed, so that a test never blocks.
class ImportScript {
 public:
  explicit ImportScript(int timeoutMs = 60000) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this, timeoutMs] {
      if (running_) return;
      QWidget* modal = QApplication::activeModalWidget();
      if (modal == nullptr || !modal->isVisible()) return;
      running_ = true;
      if (clock_.elapsed() > timeoutMs) {
        ADD_FAILURE() << "a modal window was still up after the timeout";
        modal->close();
      } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        boxes.push_back({box->windowTitle(), box->text(), box->icon()});
        box->buttons().front()->click();
      } else if (auto* d = qobject_cast<TControlProfesores*>(modal)) {
        ++teacherDialogs;
        if (teachers) teachers(*d);
      } else if (auto* d = qobject_cast<TControlPlantilla*>(modal)) {
        ++hourDialogs;
        if (hours) hours(*d);
      }
      if (QApplication::activeModalWidget() == modal)
        if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      running_ = false;
    });
    timer_.start(10);
  }

  std::function<void(TControlProfesores&)> teachers;
  std::function<void(TControlPlantilla&)> hours;
  std::vector<SeenBox> boxes;
  int teacherDialogs = 0, hourDialogs = 0;

  std::vector<QString> texts() const {
    std::vector<QString> out;
    for (const SeenBox& b : boxes) out.push_back(b.text);
    return out;
  }

 private:
  QTimer timer_;
  QElapsedTimer clock_;
  bool running_ = false;
};

int columnTitled(th::ui::DataGrid& grid, const QString& title) {
  for (int c = 0; c < grid.model()->columnCount(); ++c)
    if (grid.model()->headerData(c, Qt::Horizontal).toString() == title) return c;
  ADD_FAILURE() << "no column " << title.toStdString();
  return 0;
}

class MainWindowImportTest : public MainWindowTest {
 protected:
  // The export through its button, with both of its notices answered; its
  // last one names the folder the window shows.
  void exportThroughTheWindow(TExportarDatos& w) {
    ImportScript script;
    QTest::mouseClick(w.BExportar, Qt::LeftButton);
    ASSERT_EQ(script.texts().size(), 2u);
    ASSERT_TRUE(script.texts().back().startsWith(q("Proceso finalizado\n\nDatos le\xED"
                                                   "dos de la carpeta de datos del centro ") +
                                                 w.EdNuevoDir->text() + "\nTablas escritas en C:\\HXTEMP:"))
        << script.texts().back().toStdString();
  }

  // The generator's solution, made from the exported tables: every teacher
  // with an abbreviation teaches in period 3 and in one of periods 4 to 6, each
  // row a subject that ASIGVALT holds; one unscheduled row (DIA 0) closes it.
  void writeSoluc() {
    std::vector<th::test::Row> rows = th::test::solutionFromExport(host, kClearedPeriod);
    ASSERT_FALSE(rows.empty());
    th::test::Row unscheduled = rows.front();
    unscheduled[0] = "0";
    unscheduled[1] = "4";
    rows.push_back(unscheduled);
    th::test::makeTable(host, kSoluc, th::test::kSolutionFields, rows);
    soluc = rows;
  }
  std::size_t scheduledRows(const std::string& teacher = {}) const {
    std::size_t n = 0;
    for (const auto& r : soluc)
      if (r[0] != "0" && (teacher.empty() || r[3] == teacher)) ++n;
    return n;
  }

  // Types a DNI into every row whose DNI is 0, recording their abbreviations,
  // then presses Salir while the editor is still open.
  void typeMissingDnis(TControlProfesores& d) {
    showActive(d);
    th::ui::DataGrid& grid = *d.ProftDBGrid;
    const int dniColumn = columnTitled(grid, "DNI"), abrevColumn = columnTitled(grid, "ABREV");
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
      const QString dni = grid.model()->index(row, dniColumn).data().toString().trimmed();
      if (dni != "0" && !dni.isEmpty()) continue;
      teachersWithoutDni.push_back(th::ui::toCp1252(grid.model()->index(row, abrevColumn).data().toString()));
      clickCell(grid, row, dniColumn);
      type(QString::number(kTypedDni));
    }
    click(d.BitBtn1);
  }

  // Types the missing DNIs as above and closes the dialog by its title bar
  // while the last one is still being typed.
  void typeMissingDnisAndClose(TControlProfesores& d) {
    showActive(d);
    th::ui::DataGrid& grid = *d.ProftDBGrid;
    const int dniColumn = columnTitled(grid, "DNI"), abrevColumn = columnTitled(grid, "ABREV");
    for (int row = 0; row < grid.model()->rowCount(); ++row) {
      const QString dni = grid.model()->index(row, dniColumn).data().toString().trimmed();
      if (dni != "0" && !dni.isEmpty()) continue;
      teachersWithoutDni.push_back(th::ui::toCp1252(grid.model()->index(row, abrevColumn).data().toString()));
      clickCell(grid, row, dniColumn);
      type(QString::number(kTypedDni));
    }
    ASSERT_TRUE(editorOpen(grid));
    d.close();
  }

  // Clears the start time of period 3 and presses Salir with the editor open.
  void clearStartOfPeriod3(TControlPlantilla& d) {
    showActive(d);
    th::ui::DataGrid& grid = *d.PlantiHorDBGrid;
    const int horaColumn = columnTitled(grid, "HORA"), startColumn = columnTitled(grid, "HORA INICIO CLASE");
    int row = -1;
    for (int r = 0; r < grid.model()->rowCount(); ++r)
      if (grid.model()->index(r, horaColumn).data().toString().trimmed() == QString::number(kClearedPeriod)) row = r;
    ASSERT_GE(row, 0);
    clickCell(grid, row, startColumn);
    press(Qt::Key_F2);
    ASSERT_TRUE(editorOpen(grid));
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_Backspace);
    if (byTitleBar)
      d.close();
    else
      click(d.BitBtn1);
  }
  bool byTitleBar = false;

  std::vector<th::test::Record> schoolTable(const char* name, const char* folder = "MIRSAL") {
    return th::test::readTable(host, std::string("C:\\") + folder + "\\" + name);
  }
  static int dniOf(const th::test::Record& r) { return std::stoi(r.at("DNI").empty() ? "0" : r.at("DNI")); }

  std::vector<th::test::Row> soluc;
  std::vector<std::string> teachersWithoutDni;
};

TEST_F(MainWindowImportTest, ReviewedImportRebuildsTheSchoolTimetables) {
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*w));
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) {
    typeMissingDnis(d);
    EXPECT_TRUE(d.TodosConDNI);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  };
  script.hours = [&](TControlPlantilla& d) {
    clearStartOfPeriod3(d);
    EXPECT_EQ(d.result(), QDialog::Accepted);
  };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);

  EXPECT_EQ(script.teacherDialogs, 1);
  EXPECT_EQ(script.hourDialogs, 1);
  ASSERT_GE(script.boxes.size(), 2u);
  EXPECT_TRUE(script.boxes.front().text.startsWith(q("La duraci\xF3n de este Proceso")));
  for (const SeenBox& b : script.boxes) EXPECT_NE(b.icon, QMessageBox::Critical) << b.text.toStdString();
  ASSERT_EQ(teachersWithoutDni.size(), 1u);  // the demo school has one such teacher
  // The last box ends the run and offers the timetable report, written beside
  // the backup of the old timetable; the script answers yes, which opens it.
  std::string backupName;
  for (const auto& e : stdfs::directory_iterator(prefix.driveC() / "HXTEMP" / "COPIAS"))
    if (e.is_directory()) backupName = e.path().filename().string();
  const std::string report = "C:\\HXTEMP\\COPIAS\\" + backupName + ".html";
  // The box says what was written where, then offers the report.
  EXPECT_TRUE(script.boxes.back().text.startsWith(
      "Proceso finalizado\n\nHorario grabado en la carpeta de datos del centro C:\\MIRSAL:\n"))
      << script.boxes.back().text.toStdString();
  EXPECT_TRUE(script.boxes.back().text.endsWith(
      q("\n\n\xBF"
        "Desea abrir en el navegador el informe del nuevo horario y de sus cambios?\n") +
      QString::fromStdString(report)))
      << script.boxes.back().text.toStdString();
  EXPECT_EQ(script.boxes.back().icon, QMessageBox::Question);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(stdfs::path(opened[0]), prefix.root() / "dosdevices" / "c:" / "HXTEMP" / "COPIAS" / (backupName + ".html"));
  const std::string page = th::test::WinePrefix::readHostFile(opened[0]);
  EXPECT_NE(page.find("Resumen de los cambios"), std::string::npos);
  EXPECT_NE(page.find("Profesores con otro DNI"), std::string::npos);

  const auto horprof = schoolTable("horprof.dbf");
  const auto horgrup = schoolTable("horgrup.dbf");
  EXPECT_EQ(horprof.size(), scheduledRows());
  EXPECT_EQ(horgrup.size(), scheduledRows());
  std::size_t withTypedDni = 0;
  for (const auto& r : horprof) {
    if (dniOf(r) == kTypedDni) ++withTypedDni;
    if (r.at("NUMHORA") == std::to_string(kClearedPeriod)) {
      EXPECT_EQ(r.at("HORAD"), "");
    } else {
      EXPECT_NE(r.at("HORAD"), "") << r.at("NUMHORA");
    }
  }
  EXPECT_EQ(withTypedDni, scheduledRows(teachersWithoutDni.front()));
  EXPECT_GT(withTypedDni, 0u);

  bool backup = false;
  if (stdfs::exists(prefix.driveC() / "HXTEMP" / "COPIAS"))
    for (const auto& e : stdfs::directory_iterator(prefix.driveC() / "HXTEMP" / "COPIAS"))
      backup = backup || e.is_directory();
  EXPECT_TRUE(backup);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->runState().Transformado, 1);
}

TEST_F(MainWindowImportTest, TeacherReviewClosedWithoutDniStopsAndLeavesTheSchoolAlone) {
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*w));
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  const std::string horgrupBefore = school("MIRSAL", "horgrup.dbf");
  const std::string horprofBefore = school("MIRSAL", "horprof.dbf");
  ASSERT_FALSE(horgrupBefore.empty());
  bool closed = false;
  QObject::connect(w.get(), &TExportarDatos::closed, [&] { closed = true; });
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) {
    showActive(d);
    d.close();
    EXPECT_FALSE(d.TodosConDNI);
    EXPECT_EQ(d.result(), QDialog::Rejected);
  };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);

  EXPECT_EQ(script.teacherDialogs, 1);
  EXPECT_EQ(script.hourDialogs, 0);
  // The stop message, three lines as the box shows them, then the one
  // teacher of the demo school still without DNI.
  const QString stop =
      q("\xA1"
        "Atenci\xF3n! Sigue habiendo alg\xFAn Profesor sin D.N.I.\n"
        "Este proceso se dentendr\xE1 y deber\xE1 volver a ejecutar\n"
        "la Importaci\xF3n, para poder corregir la incidencia\n"
        "Profesores sin D.N.I.:\n");
  const auto texts = script.texts();
  EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(stop); }), 1);
  ASSERT_FALSE(texts.empty());
  ASSERT_TRUE(texts.back().startsWith(stop)) << texts.back().toStdString();
  const QString named = texts.back().mid(stop.size());
  EXPECT_FALSE(named.contains('\n')) << named.toStdString();
  EXPECT_TRUE(named.contains(" - ")) << named.toStdString();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(school("MIRSAL", "horgrup.dbf"), horgrupBefore);
  EXPECT_EQ(school("MIRSAL", "horprof.dbf"), horprofBefore);
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "COPIAS"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the normal cursor is back
}

TEST_F(MainWindowImportTest, EmbeddedImportClosesTheWindowAndRaisesTheFlag) {
  {
    auto exporter = start();
    ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*exporter));
    exporter->close();
  }
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  th::test::WinePrefix::writeHostFile(options.iniPath, "; Horvex\r\n[General]\r\nIdioma=VAL\r\n");
  options.parameters = {"importar", "1C00007"};
  auto w = start();
  ASSERT_TRUE(w->BImportar->isVisible());
  ASSERT_FALSE(w->BExportar->isVisible());
  bool closed = false;
  QObject::connect(w.get(), &TExportarDatos::closed, [&] { closed = true; });
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) { typeMissingDnis(d); };
  script.hours = [&](TControlPlantilla& d) { click(d.BitBtn1); };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);

  EXPECT_EQ(script.teacherDialogs, 1);
  EXPECT_EQ(script.hourDialogs, 1);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_TRUE(script.boxes.back().text.startsWith(
      "Proceso finalizado\n\nHorario grabado en la carpeta de datos del centro C:\\MIRSAL:\n"))
      << script.boxes.back().text.toStdString();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(schoolTable("horprof.dbf").size(), scheduledRows());
  EXPECT_EQ(ini(), "; Horvex\r\n[General]\r\nIdioma=VAL\r\n[Transformadores]\r\nTransformado=1\r\n");
}

// The centre list follows the folder: the import of another school writes
// that school's centre, with the times of that centre's template.
TEST_F(MainWindowImportTest, AfterAFolderChangeTheImportWritesTheNewSchoolsCentre) {
  th::tools::writeDemoSchool(host, "C:\\OTRO", 30, 7);
  const std::vector<std::string> otro = codes("OTRO");
  ASSERT_FALSE(otro.empty());
  const std::vector<std::string> mirsal = codes("MIRSAL");
  ASSERT_EQ(std::count(mirsal.begin(), mirsal.end(), otro.front()), 0);
  auto w = start();
  for (const char* name : {"C:\\", "OTRO"}) {
    const auto found = w->ListaDirectorios->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << name;
    emit w->ListaDirectorios->itemActivated(found.front(), 0);
  }
  ASSERT_EQ(w->EdNuevoDir->text(), "C:\\OTRO");
  ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*w));
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) { typeMissingDnis(d); };
  script.hours = [&](TControlPlantilla& d) { click(d.BitBtn1); };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_TRUE(script.boxes.back().text.startsWith("Proceso finalizado\n\n")) << script.boxes.back().text.toStdString();

  const auto horprof = schoolTable("horprof.dbf", "OTRO");
  const auto horgrup = schoolTable("horgrup.dbf", "OTRO");
  ASSERT_EQ(horprof.size(), scheduledRows());
  ASSERT_EQ(horgrup.size(), scheduledRows());
  for (const auto& r : horprof) {
    EXPECT_EQ(r.at("CODCEN"), otro.front());
    EXPECT_NE(r.at("HORAD"), "") << r.at("NUMHORA");  // the new centre's template has every period
  }
  for (const auto& r : horgrup) EXPECT_EQ(r.at("CODCEN"), otro.front());
}

// Whatever ends the run, the idle window shows the normal cursor.
TEST_F(MainWindowImportTest, AFailedImportGivesTheNormalCursorBack) {
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*w));
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  // ASIGVALT is opened after the teacher review: the run fails there.
  stdfs::remove(prefix.driveC() / "HXTEMP" / "ASIGVALT.DBF");
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) { typeMissingDnis(d); };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_EQ(script.boxes.back().icon, QMessageBox::Critical);
  EXPECT_EQ(script.hourDialogs, 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w->isVisible());
}

// The title bar's close keeps what was being typed in both dialogs: the DNI
// reaches the timetable, the cleared time stays cleared.
TEST_F(MainWindowImportTest, ClosingTheReviewsByTheTitleBarKeepsTheTypedValues) {
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(exportThroughTheWindow(*w));
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  byTitleBar = true;
  ImportScript script;
  script.teachers = [&](TControlProfesores& d) {
    typeMissingDnisAndClose(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.TodosConDNI);
  };
  script.hours = [&](TControlPlantilla& d) {
    clearStartOfPeriod3(d);
    EXPECT_FALSE(d.isVisible());
  };
  QTest::mouseClick(w->BImportar, Qt::LeftButton);
  EXPECT_EQ(script.teacherDialogs, 1);
  EXPECT_EQ(script.hourDialogs, 1);
  ASSERT_FALSE(script.boxes.empty());
  EXPECT_TRUE(script.boxes.back().text.startsWith("Proceso finalizado\n\n")) << script.boxes.back().text.toStdString();
  ASSERT_EQ(teachersWithoutDni.size(), 1u);
  const auto horprof = schoolTable("horprof.dbf");
  ASSERT_EQ(horprof.size(), scheduledRows());
  std::size_t withTypedDni = 0;
  for (const auto& r : horprof) {
    if (dniOf(r) == kTypedDni) ++withTypedDni;
    EXPECT_EQ(r.at("HORAD").empty(), r.at("NUMHORA") == std::to_string(kClearedPeriod)) << r.at("NUMHORA");
  }
  EXPECT_EQ(withTypedDni, scheduledRows(teachersWithoutDni.front()));
}

}  // namespace
