// The main window on Qt's offscreen platform over a temporary Wine prefix
// with a demo school: start-up, the folder list, an export through the
// button, the error box, and the profile value written when an embedded
// window ends. Every modal box is answered from a timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <set>

#include "app/export_datos.h"
#include "demo_school.h"
#include "main_window_fixture.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/grid_driver.h"
#include "platform/ui/look.h"
#include "platform/version.h"
#include "support/wine_prefix.h"

namespace {

using namespace th::app::test;
using th::app::MainWindowOptions;
using th::app::TExportarDatos;

TEST_F(MainWindowTest, StartsStandaloneWithTheWorkingCopyAndTheCentres) {
  stdfs::create_directories(prefix.driveC() / "OTRO");
  // lhortipo only in the start folder: the second copy, from C:\MIRSAL, has none.
  stdfs::rename(prefix.driveC() / "MIRSAL" / "lhortipo.dbf", prefix.driveC() / "OTRO" / "lhortipo.dbf");
  options.initialFolder = "C:\\OTRO";
  BoxAnswerer boxes;
  auto w = start();
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_EQ(w->windowTitle(), "Exportar e importar datos ");
  EXPECT_EQ(w->size(), QSize(599, 308));
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\MIRSAL");
  EXPECT_EQ(w->directory(), "C:\\MIRSAL");
  EXPECT_EQ(working("centro.dbf"), school("MIRSAL", "centro.dbf"));
  EXPECT_EQ(working("grupos.dbf"), school("MIRSAL", "grupos.dbf"));
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "VALENCIA" / "lhortipo.dbf"));
  const std::vector<std::string> expected = codes("MIRSAL");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(items(w->CBCentro), expected);
  EXPECT_EQ(w->CBCentro->currentIndex(), 0);
  EXPECT_EQ(w->runState().NumParametros, 0);
  EXPECT_EQ(w->runState().Transformado, 0);
  EXPECT_TRUE(w->Draw3D2->isVisible());
  EXPECT_TRUE(w->Draw3D3->isVisible());
  EXPECT_EQ(w->ComboBoxValCast->currentText(), q("VALENCI\xC1"));
  EXPECT_EQ(copiesOf("centro.dbf"), 1u);  // the start folder had no centro
  EXPECT_EQ(copiesOf("lhortipo.dbf"), 1u);
}

TEST_F(MainWindowTest, StartingInTheSchoolFolderCopiesOnce) {
  options.initialFolder = "c:\\mirsal";
  BoxAnswerer boxes;
  auto w = start();
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_EQ(copiesOf("centro.dbf"), 1u);
  EXPECT_EQ(copiesOf("grupos.dbf"), 1u);
  // The same folder in other letters raised no change: the list keeps its spelling.
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\mirsal");
  EXPECT_EQ(items(w->CBCentro), codes("MIRSAL"));
}

// Opens C:\<name> as the user does: the root, then the folder, by double clicks.
void openFolder(TExportarDatos& w, const char* name) {
  for (const char* entry : {"C:\\", name}) {
    const auto found = w.ListaDirectorios->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << entry;
    emit w.ListaDirectorios->itemActivated(found.front(), 0);
  }
}

TEST_F(MainWindowTest, AnotherFolderRefreshesTheWorkingCopyAndTheCentres) {
  th::tools::writeDemoSchool(host, "C:\\OTRO", 30, 7);
  ASSERT_NE(codes("OTRO"), codes("MIRSAL"));
  // A second copy of the first school: the same centres.
  stdfs::copy(prefix.driveC() / "MIRSAL", prefix.driveC() / "COPIA");
  ASSERT_GE(codes("MIRSAL").size(), 2u);
  BoxAnswerer boxes;
  auto w = start();
  w->CBCentro->setCurrentIndex(1);
  ASSERT_NO_FATAL_FAILURE(openFolder(*w, "OTRO"));
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\OTRO");
  EXPECT_EQ(working("centro.dbf"), school("OTRO", "centro.dbf"));
  EXPECT_EQ(working("alumnos.dbf"), school("OTRO", "alumnos.dbf"));
  EXPECT_EQ(items(w->CBCentro), codes("OTRO"));
  EXPECT_EQ(w->CBCentro->currentIndex(), 0);  // the chosen code is not there

  ASSERT_NO_FATAL_FAILURE(openFolder(*w, "MIRSAL"));
  w->CBCentro->setCurrentIndex(1);
  const QString chosen = w->CBCentro->currentText();
  ASSERT_NO_FATAL_FAILURE(openFolder(*w, "COPIA"));
  EXPECT_EQ(items(w->CBCentro), codes("COPIA"));
  EXPECT_EQ(w->CBCentro->currentText(), chosen);  // still there: still chosen
  EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(MainWindowTest, AFolderWithoutCentroEmptiesTheCentreListQuietly) {
  th::tools::writeDemoSchool(host, "C:\\OTRO", 30, 7);
  stdfs::remove(prefix.driveC() / "OTRO" / "centro.dbf");
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_GT(w->CBCentro->count(), 0);
  ASSERT_NO_FATAL_FAILURE(openFolder(*w, "OTRO"));
  EXPECT_TRUE(boxes.seen.empty());  // as the copy passes over a missing table
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "VALENCIA" / "centro.dbf"));
  EXPECT_EQ(w->CBCentro->count(), 0);
  EXPECT_EQ(w->CBCentro->currentText(), "");
}

TEST_F(MainWindowTest, EnterInTheFolderOrDriveListOpensTheFolderAndStartsNoRun) {
  th::tools::writeDemoSchool(host, "C:\\OTRO", 30, 7);
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(th::ui::test::showActive(*w));
  for (const char* entry : {"C:\\", "OTRO"}) {
    const auto found = w->ListaDirectorios->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << entry;
    w->ListaDirectorios->setFocus();
    w->ListaDirectorios->setCurrentItem(found.front());
    QTest::keyClick(w->ListaDirectorios, Qt::Key_Return);
  }
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\OTRO");
  EXPECT_EQ(items(w->CBCentro), codes("OTRO"));
  w->ListaUnidades->setFocus();
  QTest::keyClick(w->ListaUnidades, Qt::Key_Enter);
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\OTRO");
  // No export ran: no notice, no table in the exchange folder.
  EXPECT_TRUE(boxes.seen.empty());
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "ASIGVALT.DBF"));
  // Enter elsewhere is still the OK button's.
  w->CBCentro->setFocus();
  QTest::keyClick(w->CBCentro, Qt::Key_Return);
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_TRUE(boxes.seen[1].text.startsWith("Proceso finalizado\n\n")) << boxes.seen[1].text.toStdString();
}

TEST_F(MainWindowTest, TheFolderBoxShowsTheFolderAndTakesNoTyping) {
  th::tools::writeDemoSchool(host, "C:\\OTRO", 30, 7);
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(th::ui::test::showActive(*w));
  EXPECT_TRUE(w->EdNuevoDir->isReadOnly());
  w->EdNuevoDir->setFocus();
  QTest::keyClick(w->EdNuevoDir, Qt::Key_End);
  QTest::keyClicks(w->EdNuevoDir, "\\..\\OTRO");
  EXPECT_EQ(w->EdNuevoDir->text(), "C:\\MIRSAL");
  EXPECT_EQ(w->directory(), "C:\\MIRSAL");
  EXPECT_TRUE(boxes.seen.empty());
}

struct LanguageCase {
  const char* typed;
  bool castilian;
};

class LanguageTest : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

// The export reads the very text typed: only "CASTELLANO" picks the Castilian
// names, whatever the box offers.
TEST_P(LanguageTest, TheTypedTextIsTheTextTheExportReads) {
  const LanguageCase& c = GetParam();
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(th::ui::test::showActive(*w));
  w->ComboBoxValCast->setFocus();
  w->ComboBoxValCast->lineEdit()->selectAll();
  QTest::keyClick(w->ComboBoxValCast->lineEdit(), Qt::Key_Backspace);
  QTest::keyClicks(w->ComboBoxValCast->lineEdit(), QString::fromUtf8(c.typed));
  QTest::keyClick(w->ComboBoxValCast->lineEdit(), Qt::Key_Return);  // the OK button's: the export runs
  EXPECT_EQ(w->ComboBoxValCast->currentText(), QString::fromUtf8(c.typed));
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_TRUE(boxes.seen[1].text.startsWith("Proceso finalizado\n\n")) << boxes.seen[1].text.toStdString();
  th::table::Table asignomt(host);
  asignomt.setTableName("C:\\HXTEMP\\ASIGNOMT.DBF");
  asignomt.Open();
  std::set<std::string> names;
  for (asignomt.First(); !asignomt.Eof(); asignomt.Next()) names.insert(asignomt.FieldByName("NOMBRE").AsString());
  EXPECT_EQ(names.count("Matem\xE1ticas"), c.castilian ? 1u : 0u);
  EXPECT_EQ(names.count("Matem\xE0tiques"), c.castilian ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Typed, LanguageTest,
                         ::testing::Values(LanguageCase{"castellano", false}, LanguageCase{"Castellano", false},
                                           LanguageCase{"CASTELLANO", true}, LanguageCase{"valencia", false}));

// Each item of the language box shows whole once it is chosen: the box draws
// the same with the edit's cursor at the end of the text (where choosing an
// item leaves it) as at its start. A text wider than the edit is scrolled to
// its end ("ASTELLANO") in the first and cut at the other ("CASTELLAN").
TEST_F(MainWindowTest, TheLanguageBoxShowsTheWholeItemChosen) {
  BoxAnswerer boxes;
  auto w = start();
  QLineEdit* edit = w->ComboBoxValCast->lineEdit();
  for (int item = 0; item < w->ComboBoxValCast->count(); ++item) {
    w->ComboBoxValCast->setCurrentIndex(item);
    SCOPED_TRACE(edit->text().toStdString());
    EXPECT_EQ(edit->text(), w->ComboBoxValCast->itemText(item));
    edit->clearFocus();  // no blinking cursor in the pictures
    edit->setCursorPosition(int(edit->text().size()));
    const QImage atEnd = w->ComboBoxValCast->grab().toImage();
    edit->setCursorPosition(0);
    const QImage atStart = w->ComboBoxValCast->grab().toImage();
    EXPECT_EQ(atEnd, atStart);
  }
  // The box keeps its place and size, and its font's height.
  EXPECT_EQ(w->ComboBoxValCast->geometry(), QRect(193, 66, 93, 21));
  EXPECT_EQ(w->ComboBoxValCast->font().pixelSize(), 11);
  EXPECT_TRUE(w->ComboBoxValCast->font().bold());
}

TEST_F(MainWindowTest, ExportButtonWritesTheNineTables) {
  BoxAnswerer boxes;
  auto w = start();
  QTest::mouseClick(w->BExportar, Qt::LeftButton);
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[0].title, "TransHorvexValencia");
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::NoIcon);
  EXPECT_TRUE(boxes.seen[0].text.startsWith(q("La duraci\xF3n de este Proceso")));
  // "Proceso finalizado", then each table written with its rows.
  EXPECT_TRUE(
      boxes.seen[1].text.startsWith(q("Proceso finalizado\n\nDatos le\xED"
                                      "dos de la carpeta de datos del centro C:\\MIRSAL\nTablas escritas en "
                                      "C:\\HXTEMP:\nASIGVALT.DBF: ")))
      << boxes.seen[1].text.toStdString();
  for (const char* table :
       {"ASIGVALT", "ASIGNOMT", "PROFT", "AULAT", "ALUMNOST", "ASIGCURT", "GRUPOST", "CURSOST", "ASIGT"}) {
    EXPECT_TRUE(stdfs::exists(prefix.driveC() / "HXTEMP" / (std::string(table) + ".DBF"))) << table;
    EXPECT_TRUE(boxes.seen[1].text.contains(QRegularExpression(QString("\n%1\\.DBF: [1-9][0-9]* filas").arg(table))))
        << table << "\n"
        << boxes.seen[1].text.toStdString();
  }
  EXPECT_EQ(w->runState().Transformado, 1);
  EXPECT_TRUE(w->isVisible());  // standalone: the window stays
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(stdfs::exists(options.iniPath));
}

// Records the texts the progress label showed each time it was painted
// while no box was up, and clicks the import button at the first of them.
class ProgressSpy : public QObject {
 public:
  ProgressSpy(QLabel* label, QPushButton* other) : label_(label), other_(other) { label->installEventFilter(this); }
  std::vector<QString> painted;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && event->type() == QEvent::Paint && QApplication::activeModalWidget() == nullptr &&
        (painted.empty() || painted.back() != label_->text())) {
      painted.push_back(label_->text());
      if (painted.size() == 1) QTest::mouseClick(other_, Qt::LeftButton);  // must start nothing
    }
    return false;
  }

 private:
  QLabel* label_;
  QPushButton* other_;
};

TEST_F(MainWindowTest, ARunShowsItsStepsAndTakesNoInputMeanwhile) {
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_NO_FATAL_FAILURE(th::ui::test::showActive(*w));
  ProgressSpy spy(w->LabelProgreso, w->BImportar);
  EXPECT_FALSE(w->LabelProgreso->isVisible());
  QTest::mouseClick(w->BExportar, Qt::LeftButton);
  ASSERT_EQ(boxes.seen.size(), 2u);  // the import clicked meanwhile did not run
  EXPECT_TRUE(boxes.seen[1].text.startsWith("Proceso finalizado\n\n")) << boxes.seen[1].text.toStdString();
  std::vector<QString> expected;
  for (const char* step : {"ASIGVALT, ASIGNOMT", "PROFT", "AULAT", "ALUMNOST", "ASIGCURT", "GRUPOST, CURSOST", "ASIGT"})
    expected.push_back(QString("Procesando: ") + step);
  EXPECT_EQ(spy.painted, expected);
  EXPECT_FALSE(w->LabelProgreso->isVisible());
  // Input is open again.
  QTest::mouseClick(w->BImportar, Qt::LeftButton);
  ASSERT_GE(boxes.seen.size(), 3u);
  EXPECT_TRUE(boxes.seen[2].text.startsWith(q("La duraci\xF3n de este Proceso")));
}

TEST_F(MainWindowTest, FailingRunGoesToTheErrorBoxAndTheWindowGoesOn) {
  BoxAnswerer boxes;
  auto w = start();
  stdfs::remove(prefix.driveC() / "HXTEMP" / "VALENCIA" / "asignat.dbf");
  QTest::mouseClick(w->BExportar, Qt::LeftButton);
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[1].title, "TransHorvexValencia");
  // The working copy's file and the school's file it was copied from; the
  // tables are built aside, so the previous ones are still there, and the box
  // says so.
  EXPECT_EQ(boxes.seen[1].text,
            q("No se encuentra el archivo.\nC:\\HXTEMP\\VALENCIA\\asignat.dbf (copia de C:\\MIRSAL\\asignat.dbf)\n"
              "Las tablas de la exportaci\xF3n anterior siguen en C:\\HXTEMP sin cambios"));
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, BadHandleLeavesAStandaloneWindowWithoutWorkingCopy) {
  options.parameters = {"importar", "0xA0"};
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[0].text, q("'$0xA0' no es un valor entero v\xE1lido."));
  EXPECT_EQ(w->runState().NumParametros, 0);
  EXPECT_TRUE(w->Draw3D2->isVisible());
  EXPECT_EQ(w->CBCentro->count(), 0);
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "VALENCIA"));
  w->close();
  EXPECT_FALSE(stdfs::exists(options.iniPath));
}

TEST_F(MainWindowTest, MissingSchoolFolderStopsStartUpAfterTheFirstCopy) {
  stdfs::rename(prefix.driveC() / "MIRSAL", prefix.driveC() / "OTRO");
  options.initialFolder = "C:\\OTRO";
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].text, q("La carpeta C:\\MIRSAL no existe. Elija la carpeta de datos de MIRSAL en la lista "
                                  "de carpetas: doble clic o Intro sobre ella."));
  EXPECT_EQ(w->EdNuevoDir->text(), "");
  EXPECT_EQ(w->CBCentro->count(), 0);
  EXPECT_EQ(working("centro.dbf"), school("OTRO", "centro.dbf"));
}

struct EmbeddedCase {
  const char* name;
  std::vector<std::string> parameters;
  bool exportPanel, importPanel;
  const char* button;  // "exportar" runs the export to its end, else Salir
  const char* ini;
};

class EmbeddedTest : public MainWindowTest, public ::testing::WithParamInterface<EmbeddedCase> {};

TEST_P(EmbeddedTest, WritesTheFlagWhenTheWindowEnds) {
  const EmbeddedCase& c = GetParam();
  options.parameters = c.parameters;
  th::test::WinePrefix::writeHostFile(options.iniPath, "; Horvex\r\n[General]\r\nIdioma=VAL\r\n");
  BoxAnswerer boxes;
  auto w = start();
  bool closed = false;
  QObject::connect(w.get(), &TExportarDatos::closed, [&] { closed = true; });
  EXPECT_EQ(w->runState().NumParametros, 2);
  EXPECT_EQ(w->Draw3D2->isVisible(), c.exportPanel);
  EXPECT_EQ(w->Draw3D3->isVisible(), c.importPanel);
  if (c.exportPanel != c.importPanel) {
    QWidget* shown = c.exportPanel ? w->Draw3D2 : w->Draw3D3;
    EXPECT_EQ(shown->geometry(), QRect(0, 0, 599, 127));
  }
  QTest::mouseClick(std::string(c.button) == "exportar" ? w->BExportar : w->BClose, Qt::LeftButton);
  EXPECT_TRUE(closed);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(ini(), std::string("; Horvex\r\n[General]\r\nIdioma=VAL\r\n") + c.ini);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, EmbeddedTest,
    ::testing::Values(
        EmbeddedCase{"ExportToItsEnd",
                     {"exportar", "1C00007"},
                     true,
                     false,
                     "exportar",
                     "[Transformadores]\r\nTransformado=1\r\n"},
        EmbeddedCase{"ImportLeftWithSalir",
                     {"Importar", "1c00007"},
                     false,
                     true,
                     "salir",
                     "[Transformadores]\r\nTransformado=0\r\n"},
        EmbeddedCase{
            "OtherWordShowsBoth", {"ver", "1C00007"}, true, true, "salir", "[Transformadores]\r\nTransformado=0\r\n"}),
    [](const ::testing::TestParamInfo<EmbeddedCase>& info) { return std::string(info.param.name); });

// The generator reads a raised flag as "the nine tables are complete".
TEST_F(MainWindowTest, AFailedEmbeddedExportLeavesTheFlagDown) {
  options.parameters = {"exportar", "1C00007"};
  BoxAnswerer boxes;
  auto w = start();
  // The third step (AULAT) fails, after two have written their tables
  // aside: none of them reaches C:\HXTEMP, which had no export before.
  stdfs::remove(prefix.driveC() / "HXTEMP" / "VALENCIA" / "aulas.dbf");
  QTest::mouseClick(w->BExportar, Qt::LeftButton);
  ASSERT_EQ(boxes.seen.size(), 2u);
  EXPECT_EQ(boxes.seen[1].icon, QMessageBox::Critical);
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "PROFT.DBF"));
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP" / "EXPORTANDO"));
  EXPECT_EQ(w->runState().Transformado, 0);
  EXPECT_TRUE(w->isVisible());
  QTest::mouseClick(w->BClose, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(ini(), "[Transformadores]\r\nTransformado=0\r\n");
}

// The generator's file may be spelled in capitals: that one file gets the
// flag, no second file appears beside it.
TEST_F(MainWindowTest, TheProfileFileIsFoundWhateverItsLetterCase) {
  options.parameters = {"exportar", "1C00007"};
  const stdfs::path upper = prefix.root() / "programa" / "HORVEX.INI";
  th::test::WinePrefix::writeHostFile(upper.string(), "[General]\r\nIdioma=VAL\r\n");
  BoxAnswerer boxes;
  auto w = start();
  QTest::mouseClick(w->BExportar, Qt::LeftButton);
  EXPECT_FALSE(w->isVisible());
  EXPECT_EQ(th::test::WinePrefix::readHostFile(upper),
            "[General]\r\nIdioma=VAL\r\n[Transformadores]\r\nTransformado=1\r\n");
  std::vector<std::string> files;
  for (const auto& e : stdfs::directory_iterator(prefix.root() / "programa")) files.push_back(e.path().filename());
  EXPECT_EQ(files, std::vector<std::string>{"HORVEX.INI"});
}

TEST_F(MainWindowTest, UnwritableProfileKeepsTheWindowOpen) {
  options.parameters = {"importar", "1C00007"};
  options.iniPath = (prefix.root() / "no-such-folder" / "Horvex.ini").string();
  BoxAnswerer boxes;
  auto w = start();
  QTest::mouseClick(w->BClose, Qt::LeftButton);
  ASSERT_EQ(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.seen[0].text, QString::fromStdString("Unable to write to " + options.iniPath + "."));
  EXPECT_TRUE(w->isVisible());
}

TEST_F(MainWindowTest, MissingParentWindowSaysSoAndStaysStandalone) {
  options.parameters = {"exportar", "3a"};
  options.checkParent = [](std::uint32_t) { return th::app::ForeignWindowCheck::Missing; };
  BoxAnswerer boxes;
  auto w = start();
  ASSERT_GE(boxes.seen.size(), 1u);
  EXPECT_EQ(boxes.seen[0].icon, QMessageBox::Critical);
  EXPECT_TRUE(boxes.seen[0].text.contains("3A")) << boxes.seen[0].text.toStdString();
  EXPECT_FALSE(w->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_EQ(w->runState().NumParametros, 2);  // the flag still goes to the generator
  EXPECT_FALSE(w->Draw3D3->isVisible());
  EXPECT_EQ(w->CBCentro->count(), static_cast<int>(codes("MIRSAL").size()));
}

TEST_F(MainWindowTest, HelpWithoutItsFileSaysWhichFileIsMissing) {
  BoxAnswerer boxes;
  auto w = start();
  QTest::mouseClick(w->Button1, Qt::LeftButton);
  QTest::keyClick(w.get(), Qt::Key_F1);
  ASSERT_EQ(boxes.seen.size(), 2u);
  for (const SeenBox& box : boxes.seen) {
    EXPECT_EQ(box.icon, QMessageBox::NoIcon);
    EXPECT_EQ(box.text, QString("No se encuentra el archivo de ayuda C:\\HORVEX8\\MIRSAL.chm\nTransHorvexValencia ") +
                            th::kVersion);
  }
}

}  // namespace
