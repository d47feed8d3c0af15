// The main window's behaviour over a scripted view and a school in memory:
// start-up in each mode, the folder and drive lists, the two runs through
// their buttons with their boxes and reviews answered, closing with the
// completion flag, help, and errors shown in the error box with the window
// going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "data/export_origin.h"
#include "data/run_lock.h"
#include "platform/files/file_error.h"
#include "platform/version.h"
#include "scripted_view.h"
#include "support/school_fixture.h"
#include "support/solution_from_export.h"

namespace {

using namespace th::shell;
using namespace th::shell::test;
using th::table::FieldKind;

constexpr const char* kDuration = "La duraci\xF3n de este Proceso";
constexpr const char* kFinished = "Proceso finalizado\n\n";

bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

TEST_F(ShellTest, StartsStandaloneWithTheWorkingCopyAndTheCentres) {
  fs.createDirectories("C:\\OTRO\\SUB");
  options.initialFolder = "c:\\otro";
  start();
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(std::count(view.drives.begin(), view.drives.end(), 'C'), 1);
  EXPECT_EQ(view.drive, 'C');
  EXPECT_EQ(view.folderText, "C:\\MIRSAL");
  EXPECT_EQ(shell->directory(), "C:\\MIRSAL");
  ASSERT_FALSE(view.folders.empty());
  EXPECT_EQ(view.folders.back().path, "C:\\MIRSAL");
  EXPECT_TRUE(view.folders.back().open);
  const std::vector<std::string> expected = codes("C:\\MIRSAL");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(view.centres, expected);
  EXPECT_EQ(view.centreChosen, 0);
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\centro.dbf"), fs.contents("C:\\MIRSAL\\centro.dbf"));
  EXPECT_EQ(shell->runState().NumParametros, 0);
  EXPECT_EQ(shell->runState().Transformado, 0);
  EXPECT_FALSE(view.embeddedIn);
  EXPECT_FALSE(view.panels);
  EXPECT_EQ(view.cursor, Cursor::Normal);
  // Standalone: Salir closes without a profile file.
  shell->closeClicked();
  EXPECT_TRUE(view.closed);
  EXPECT_FALSE(fs.fileExists(options.iniPath));
}

struct ModeCase {
  const char* name;
  std::vector<std::string> parameters;
  ParentWindow parent;
  // Expected:
  std::optional<std::uint32_t> embeddedIn;
  std::optional<Panels> panels;
  int numParametros;
  const char* error;  // the error box's text, or nullptr for none
  bool centres;       // start-up went on to the centre list
};

class StartModeTest : public ShellTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(StartModeTest, TheParametersChooseTheMode) {
  const ModeCase& c = GetParam();
  options.parameters = c.parameters;
  view.parent = c.parent;
  start();
  EXPECT_EQ(view.embeddedIn, c.embeddedIn);
  EXPECT_EQ(view.panels, c.panels);
  EXPECT_EQ(shell->runState().NumParametros, c.numParametros);
  if (c.error == nullptr) {
    EXPECT_TRUE(view.boxes.empty()) << view.boxes.front().text;
  } else {
    ASSERT_EQ(view.boxes.size(), 1u);
    EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
    EXPECT_EQ(view.boxes[0].text, c.error);
  }
  EXPECT_EQ(view.centres.empty(), !c.centres);
  EXPECT_EQ(fs.directoryExists("C:\\HXTEMP\\VALENCIA"), c.centres);
  EXPECT_FALSE(view.closed);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StartModeTest,
    ::testing::Values(
        ModeCase{
            "Export", {"exportar", "1C00007"}, ParentWindow::Embedded, 0x1C00007, Panels::ExportOnly, 2, nullptr, true},
        ModeCase{"ImportAnyCase",
                 {"Importar", "1c00007"},
                 ParentWindow::Embedded,
                 0x1C00007,
                 Panels::ImportOnly,
                 2,
                 nullptr,
                 true},
        ModeCase{"OtherWord", {"ver", "00ff"}, ParentWindow::Embedded, 0xFF, Panels::Both, 2, nullptr, true},
        ModeCase{"OneParameter", {"importar"}, ParentWindow::Embedded, std::nullopt, std::nullopt, 0, nullptr, true},
        ModeCase{"BadHandle",
                 {"importar", "0xA0"},
                 ParentWindow::Embedded,
                 std::nullopt,
                 std::nullopt,
                 0,
                 "'$0xA0' no es un valor entero v\xE1lido.",
                 false},
        ModeCase{"EmptyHandle",
                 {"exportar", ""},
                 ParentWindow::Embedded,
                 std::nullopt,
                 std::nullopt,
                 0,
                 "'$' no es un valor entero v\xE1lido.",
                 false},
        // The flag still goes to the generator; the window stays top-level.
        ModeCase{"MissingParent",
                 {"exportar", "3a"},
                 ParentWindow::Missing,
                 0x3A,
                 Panels::ExportOnly,
                 2,
                 "La ventana 3A no existe: el programa se abre como ventana independiente.",
                 true},
        ModeCase{
            "CannotCheck", {"exportar", "3a"}, ParentWindow::CannotCheck, 0x3A, Panels::ExportOnly, 2, nullptr, true}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, MissingSchoolFolderStopsStartUpAfterTheFirstCopy) {
  th::tools::writeDemoSchool(fs, "C:\\OTRO", 30, 7);
  removeFolder("C:\\MIRSAL");
  options.initialFolder = "C:\\OTRO";
  start();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(
      view.boxes[0].text,
      "La carpeta C:\\MIRSAL no existe. Elija la carpeta de datos de MIRSAL en la lista de carpetas: doble clic o "
      "Intro sobre ella.");
  EXPECT_EQ(view.folderText, "");
  EXPECT_TRUE(view.centres.empty());
  EXPECT_EQ(shell->directory(), "C:\\OTRO");
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\centro.dbf"), fs.contents("C:\\OTRO\\centro.dbf"));
}

TEST_F(ShellTest, AnotherFolderRefreshesTheWorkingCopyAndTheCentres) {
  th::tools::writeDemoSchool(fs, "C:\\OTRO", 30, 7);
  const std::vector<std::string> mirsal = codes("C:\\MIRSAL");
  ASSERT_GE(mirsal.size(), 2u);
  ASSERT_NE(codes("C:\\OTRO"), mirsal);
  th::tools::writeDemoSchool(fs, "C:\\COPIA", 40, 1);
  start();
  view.centreChosen = 1;  // the user picks the second centre

  shell->openFolder("C:\\OTRO");
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(view.folderText, "C:\\OTRO");
  EXPECT_EQ(view.folders.back().path, "C:\\OTRO");
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\alumnos.dbf"), fs.contents("C:\\OTRO\\alumnos.dbf"));
  EXPECT_EQ(view.centres, codes("C:\\OTRO"));
  EXPECT_EQ(view.centreChosen, 0);  // the chosen code is not there

  // A folder without centro passed on the way: the list empties quietly, and
  // the choice made before it still holds where it exists.
  shell->openFolder("C:\\MIRSAL");
  view.centreChosen = 1;
  shell->openFolder("C:\\");
  EXPECT_TRUE(view.centres.empty());
  EXPECT_EQ(view.centreChosen, -1);
  shell->openFolder("C:\\COPIA");
  EXPECT_EQ(view.centres, mirsal);
  EXPECT_EQ(view.centreChosen, 1);
  EXPECT_TRUE(view.boxes.empty());

  // The same folder in other letters is no change: no second copy, which
  // would replace the working copy of alumnos.
  fs.put("C:\\HXTEMP\\VALENCIA\\alumnos.dbf", "marca");
  shell->openFolder("c:\\copia\\");
  EXPECT_EQ(view.folderText, "C:\\COPIA");
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\alumnos.dbf"), "marca");
}

TEST_F(ShellTest, EachDriveReturnsToItsFolderAndOneThatCannotBeListedChangesNothing) {
  th::tools::writeDemoSchool(fs, "D:\\DATOS", 30, 7);
  start();
  // A drive: its root first, then the folder it was left in.
  shell->chooseDrive('D');
  EXPECT_EQ(view.drive, 'D');
  EXPECT_EQ(view.folderText, "D:\\");
  shell->openFolder("D:\\DATOS");
  EXPECT_EQ(view.centres, codes("D:\\DATOS"));
  shell->chooseDrive('c');
  EXPECT_EQ(view.drive, 'C');
  EXPECT_EQ(view.folderText, "C:\\MIRSAL");
  EXPECT_EQ(view.centres, codes("C:\\MIRSAL"));
  EXPECT_TRUE(view.boxes.empty());
  // The folder of D: is gone (a medium taken out): the error box, and both
  // lists stay where they were, the working copy too.
  removeFolder("D:\\DATOS");
  fs.put("C:\\HXTEMP\\VALENCIA\\alumnos.dbf", "marca");
  shell->chooseDrive('D');
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(view.drive, 'C');
  EXPECT_EQ(shell->directory(), "C:\\MIRSAL");
  EXPECT_EQ(view.folderText, "C:\\MIRSAL");
  EXPECT_EQ(view.folders.back().path, "C:\\MIRSAL");
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\alumnos.dbf"), "marca");
}

TEST_F(ShellTest, ExportByItsButtonWithTheNoticesAnswered) {
  start();
  view.language = "CASTELLANO";
  int clicksDuringTheRun = 0;
  view.duringBox = [&] {
    // The user clicks both buttons meanwhile: nothing starts.
    if (!view.running) return;
    ++clicksDuringTheRun;
    shell->importClicked();
    shell->exportClicked();
  };
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 2u) << view.boxes.back().text;
  EXPECT_EQ(clicksDuringTheRun, 2);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Notice);
  EXPECT_TRUE(startsWith(view.boxes[0].text, kDuration)) << view.boxes[0].text;
  // It names the school folder it worked on.
  EXPECT_TRUE(startsWith(view.boxes[1].text, std::string(kFinished) +
                                                 "Datos le\xED"
                                                 "dos de la carpeta de datos del centro C:\\MIRSAL\n"
                                                 "Tablas escritas en C:\\HXTEMP:\n"))
      << view.boxes[1].text;
  // Every box came up with the arrow, never the hourglass, and no step line
  // under "Proceso finalizado".
  for (const SeenBox& b : view.boxes) EXPECT_EQ(b.cursor, Cursor::Normal) << b.text;
  EXPECT_EQ(view.boxes[1].stepLine, "");
  std::vector<std::string> steps;
  for (const char* step : {"ASIGVALT, ASIGNOMT", "PROFT", "AULAT", "ALUMNOST", "ASIGCURT", "GRUPOST, CURSOST", "ASIGT"})
    steps.push_back(std::string("Procesando: ") + step);
  EXPECT_EQ(view.progress, steps);
  EXPECT_EQ(view.progressShown, "");
  EXPECT_FALSE(view.running);
  EXPECT_FALSE(shell->running());
  EXPECT_EQ(view.cursor, Cursor::Normal);
  EXPECT_EQ(shell->runState().Transformado, 1);
  EXPECT_FALSE(view.closed);  // standalone: the window stays
  EXPECT_EQ(view.closeRequests, 0);
  // The language box's text chose the Castilian names.
  std::set<std::string> names;
  for (const auto& r : th::test::readTable(fs, "C:\\HXTEMP\\ASIGNOMT.DBF")) names.insert(r.at("NOMBRE"));
  EXPECT_EQ(names.count("Matem\xE1ticas"), 1u);
  // Input is open again: a second click runs.
  view.duringBox = nullptr;
  shell->exportClicked();
  EXPECT_EQ(view.boxes.size(), 4u);
}

// A school table whose rows the engine would skip: a notice naming the
// school's file comes before the run writes anything, then the run goes on.
TEST_F(ShellTest, RowsOfADamagedTableAreSaidBeforeTheExportGoesOn) {
  start();
  std::string bytes = fs.contents("C:\\HXTEMP\\VALENCIA\\profesor.dbf");
  const auto get16 = [&](std::size_t at) {
    return std::size_t(std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8);
  };
  bytes[get16(8) + get16(10)] = '\x1A';  // where record 2 starts
  fs.put("C:\\HXTEMP\\VALENCIA\\profesor.dbf", bytes);
  std::vector<std::size_t> stepsBeforeBox;
  view.duringBox = [&] { stepsBeforeBox.push_back(view.progress.size()); };
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 3u) << view.boxes.back().text;
  EXPECT_TRUE(startsWith(view.boxes[0].text, kDuration)) << view.boxes[0].text;
  EXPECT_EQ(view.boxes[1].kind, BoxKind::Notice);
  EXPECT_NE(view.boxes[1].text.find("C:\\MIRSAL\\profesor.dbf: marca de fin de archivo (0x1A) en lugar del registro 2"),
            std::string::npos)
      << view.boxes[1].text;
  EXPECT_EQ(view.boxes[1].cursor, Cursor::Normal);
  // Shown before the first step: nothing was written yet.
  ASSERT_EQ(stepsBeforeBox.size(), 3u);
  EXPECT_EQ(stepsBeforeBox[1], 0u);
  EXPECT_TRUE(startsWith(view.boxes[2].text, kFinished)) << view.boxes[2].text;
}

TEST_F(ShellTest, AFailingRunGoesToTheErrorBoxAndTheWindowGoesOn) {
  start();
  fs.remove("C:\\HXTEMP\\VALENCIA\\asignat.dbf");
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[1].kind, BoxKind::Error);
  EXPECT_EQ(view.boxes[1].cursor, Cursor::Normal);
  // The full stop after the engine's text, the file on a line of its own.
  EXPECT_TRUE(startsWith(view.boxes[1].text, "No se encuentra el archivo.\n")) << view.boxes[1].text;
  EXPECT_NE(view.boxes[1].text.find("(copia de C:\\MIRSAL\\asignat.dbf)"), std::string::npos) << view.boxes[1].text;
  EXPECT_EQ(view.boxes[1].stepLine, "");  // the step that failed is no longer under way
  EXPECT_EQ(view.cursor, Cursor::Normal);
  EXPECT_FALSE(view.running);
  EXPECT_EQ(view.progressShown, "");
  EXPECT_EQ(shell->runState().Transformado, 0);  // the nine tables were not written
  // The window goes on: another folder, then the export again.
  shell->openFolder("C:\\");
  shell->openFolder("C:\\MIRSAL");
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 4u);
  EXPECT_TRUE(startsWith(view.boxes[3].text, kFinished)) << view.boxes[3].text;
}

// --- a window without a school folder, and folders without MIRSAL's tables

constexpr const char* kNoSchoolFolder =
    "No hay ninguna carpeta de datos del centro abierta: abra la de MIRSAL en la lista de carpetas (doble clic o "
    "Intro sobre ella) y vuelva a intentarlo.";

struct NoFolderCase {
  const char* name;
  const char* initialFolder;
  bool anotherRunHoldsTheLock;  // else C:\MIRSAL is missing
  const char* startError;       // the error box of start-up
};

class NoSchoolFolderTest : public ShellTest, public ::testing::WithParamInterface<NoFolderCase> {};

// A window whose start-up was refused or stopped shows no folder: its buttons
// refuse, saying so, and leave C:\HXTEMP alone, until a folder is opened
// (the one the folder list is at included).
TEST_P(NoSchoolFolderTest, TheButtonsRefuseUntilAFolderIsOpened) {
  const NoFolderCase& c = GetParam();
  th::tools::writeDemoSchool(fs, "C:\\OTRO", 30, 7);
  if (!c.anotherRunHoldsTheLock) removeFolder("C:\\MIRSAL");
  options.initialFolder = c.initialFolder;
  std::optional<th::data::RunLock> otherRun;
  if (c.anotherRunHoldsTheLock) otherRun.emplace(fs);
  start();
  ASSERT_EQ(view.texts(), std::vector<std::string>{c.startError});
  EXPECT_EQ(view.folderText, "");
  EXPECT_TRUE(view.centres.empty());
  otherRun.reset();  // the other run has ended meanwhile: the refusal is the window's own

  view.boxes.clear();
  shell->exportClicked();
  shell->importClicked();
  ASSERT_EQ(view.texts(), (std::vector<std::string>{kNoSchoolFolder, kNoSchoolFolder}));
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\PROFT.DBF"));
  EXPECT_EQ(shell->runState().Transformado, 0);
  EXPECT_FALSE(view.running);

  // The folder the list is at, opened: its copy is made now, and the export
  // runs and names it.
  view.boxes.clear();
  shell->openFolder(c.initialFolder);
  EXPECT_TRUE(view.boxes.empty()) << view.boxes.front().text;
  EXPECT_EQ(view.folderText, c.initialFolder);
  EXPECT_EQ(view.centres, codes(c.initialFolder));
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_TRUE(startsWith(view.boxes[1].text, std::string(kFinished) +
                                                 "Datos le\xED"
                                                 "dos de la carpeta de datos del centro " +
                                                 c.initialFolder + "\n"))
      << view.boxes[1].text;
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\VALENCIA\\alumnos.dbf"),
            fs.contents(std::string(c.initialFolder) + "\\alumnos.dbf"));
}

INSTANTIATE_TEST_SUITE_P(
    Causes, NoSchoolFolderTest,
    ::testing::Values(
        // The lock message names C:\HXTEMP once, with no second line.
        NoFolderCase{"AnotherRunHeldTheLock", "C:\\OTRO", true,
                     "Otra ejecuci\xF3n de TransHorvexValencia est\xE1 usando C:\\HXTEMP; espere a que termine y "
                     "vuelva a intentarlo."},
        NoFolderCase{"NoMirsalFolder", "C:\\OTRO", false,
                     "La carpeta C:\\MIRSAL no existe. Elija la carpeta de datos de MIRSAL en la lista de carpetas: "
                     "doble clic o Intro sobre ella."}),
    [](const ::testing::TestParamInfo<NoFolderCase>& info) { return std::string(info.param.name); });

struct TablelessCase {
  const char* folder;
  const char* status;       // the status line once it is opened
  const char* missingFile;  // the school's file the export's error names
};

// A folder without MIRSAL's tables (the root of a drive, a folder on the way
// down, a school's folder without centro): opening it says so on the status
// line; an export names the school's file it lacks and the way out.
TEST_F(ShellTest, AFolderWithoutTheTablesIsSaidAndItsExportNamesTheMissingTable) {
  fs.createDirectories("C:\\ESCUELA");
  th::tools::writeDemoSchool(fs, "C:\\SINCENTRO", 30, 7);
  fs.remove("C:\\SINCENTRO\\centro.dbf");
  fs.remove("C:\\SINCENTRO\\asignat.dbf");
  const TablelessCase cases[] = {
      {"C:\\ESCUELA", "C:\\ESCUELA no tiene las tablas de MIRSAL: elija la carpeta de datos del centro",
       "C:\\ESCUELA\\asignat.dbf"},
      {"C:\\", "C:\\ no tiene las tablas de MIRSAL: elija la carpeta de datos del centro", "C:\\asignat.dbf"},
      {"C:\\SINCENTRO", "C:\\SINCENTRO no tiene centro.dbf: no hay centros que elegir", "C:\\SINCENTRO\\asignat.dbf"},
  };
  start();
  EXPECT_EQ(view.progressShown, "");
  for (const TablelessCase& c : cases) {
    SCOPED_TRACE(c.folder);
    view.boxes.clear();
    shell->openFolder(c.folder);
    EXPECT_TRUE(view.boxes.empty());
    EXPECT_TRUE(view.centres.empty());
    EXPECT_EQ(view.progressShown, c.status);
    shell->exportClicked();
    ASSERT_EQ(view.boxes.size(), 2u);
    EXPECT_EQ(view.boxes[1].kind, BoxKind::Error);
    EXPECT_TRUE(startsWith(view.boxes[1].text, std::string("No se encuentra el archivo.\n") + c.missingFile + "\n" +
                                                   "La carpeta " + c.folder +
                                                   " no tiene esta tabla de MIRSAL: elija en la lista de carpetas "
                                                   "la carpeta de datos del centro\n"))
        << view.boxes[1].text;
    // The status line is back once the run has ended.
    EXPECT_EQ(view.progressShown, c.status);
  }
  // A school's folder: the status line goes.
  shell->openFolder("C:\\MIRSAL");
  EXPECT_EQ(view.progressShown, "");
  EXPECT_EQ(view.centres, codes("C:\\MIRSAL"));
}

// The title bar's close during a run: the window says to wait (once, however
// often it is asked meanwhile) and stays; after the run it closes.
TEST_F(ShellTest, ClosingDuringARunSaysToWait) {
  start();
  int asked = 0;
  view.duringBox = [&] {
    if (!view.running || asked >= 2) return;
    ++asked;
    EXPECT_FALSE(shell->closing());
  };
  shell->exportClicked();
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(view.boxes.size(), 3u);
  EXPECT_TRUE(startsWith(view.boxes[0].text, kDuration)) << view.boxes[0].text;
  EXPECT_EQ(view.boxes[1].kind, BoxKind::Notice);
  EXPECT_EQ(view.boxes[1].text, "Espere a que termine el proceso para cerrar la ventana");
  EXPECT_TRUE(startsWith(view.boxes[2].text, kFinished)) << view.boxes[2].text;
  EXPECT_FALSE(view.closed);
  EXPECT_EQ(shell->runState().Transformado, 1);  // the run went on to its end
  view.duringBox = nullptr;
  shell->closeClicked();
  EXPECT_TRUE(view.closed);
}

struct CloseCase {
  const char* name;
  std::vector<std::string> parameters;
  bool exportToItsEnd;  // else Salir
  const char* written;  // the profile file afterwards, nullptr for none
};

class ClosingTest : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ClosingTest, TheFlagIsWrittenWhenAnEmbeddedWindowCloses) {
  const CloseCase& c = GetParam();
  options.parameters = c.parameters;
  fs.put(options.iniPath, "; Horvex\r\n[General]\r\nIdioma=VAL\r\n");
  start();
  if (c.exportToItsEnd) {
    shell->exportClicked();
    ASSERT_FALSE(view.boxes.empty());
    EXPECT_TRUE(startsWith(view.boxes.back().text, kFinished)) << view.boxes.back().text;
  } else {
    shell->closeClicked();
  }
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(fs.contents(options.iniPath), std::string("; Horvex\r\n[General]\r\nIdioma=VAL\r\n") + c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ClosingTest,
    ::testing::Values(
        CloseCase{"ExportToItsEnd", {"exportar", "1C00007"}, true, "[Transformadores]\r\nTransformado=1\r\n"},
        CloseCase{"ImportLeftWithSalir", {"importar", "1C00007"}, false, "[Transformadores]\r\nTransformado=0\r\n"},
        CloseCase{"StandaloneWritesNothing", {}, false, ""}),
    [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, AFailedEmbeddedExportLeavesTheFlagDownAndTheWindowOpen) {
  options.parameters = {"exportar", "1C00007"};
  start();
  fs.remove("C:\\HXTEMP\\VALENCIA\\aulas.dbf");
  shell->exportClicked();
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[1].kind, BoxKind::Error);
  EXPECT_FALSE(view.closed);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\PROFT.DBF"));
  shell->closeClicked();
  EXPECT_TRUE(view.closed);
  // The generator reads a raised flag as "the nine tables are complete".
  EXPECT_EQ(fs.contents(options.iniPath), "[Transformadores]\r\nTransformado=0\r\n");
}

TEST_F(ShellTest, AnUnwritableProfileKeepsTheWindowOpen) {
  options.parameters = {"importar", "1C00007"};
  options.iniPath = "C:\\NOHAY\\Horvex.ini";
  start();
  shell->closeClicked();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
  EXPECT_EQ(view.boxes[0].text, "Unable to write to C:\\NOHAY\\Horvex.ini.");
  EXPECT_FALSE(view.closed);
  // Once the file can be written, the window closes.
  fs.createDirectories("C:\\NOHAY");
  shell->closeClicked();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(fs.contents(options.iniPath), "[Transformadores]\r\nTransformado=0\r\n");
}

// A program may hand the flag to the system's profile function instead: the
// shell gives it the file, section, key and value, and its refusal keeps the
// window open as the file layer's does.
TEST_F(ShellTest, AProfileWriterOfTheProgramGetsTheFlag) {
  std::vector<std::string> calls;
  bool refuse = true;
  options.parameters = {"importar", "1C00007"};
  options.writeProfile = [&](const std::string& path, const std::string& section, const std::string& key,
                             const std::string& value) {
    calls.push_back(path + "|" + section + "|" + key + "|" + value);
    if (refuse) throw th::Error("Unable to write to " + path);
  };
  start();
  shell->closeClicked();
  EXPECT_FALSE(view.closed);
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Error);
  refuse = false;
  shell->closeClicked();
  EXPECT_TRUE(view.closed);
  const std::string call = options.iniPath + "|Transformadores|Transformado|0";
  EXPECT_EQ(calls, (std::vector<std::string>{call, call}));
  EXPECT_FALSE(fs.fileExists(options.iniPath));
}

TEST_F(ShellTest, HelpOpensTheFileOnTheFolderDrive) {
  start();
  shell->helpRequested();
  ASSERT_EQ(view.boxes.size(), 1u);
  EXPECT_EQ(view.boxes[0].kind, BoxKind::Notice);
  EXPECT_EQ(
      view.boxes[0].text,
      std::string("No se encuentra el archivo de ayuda C:\\HORVEX8\\MIRSAL.chm\nTransHorvexValencia ") + th::kVersion);
  EXPECT_TRUE(view.helpOpened.empty());

  fs.put("C:\\HORVEX8\\MIRSAL.chm", "ayuda");
  shell->helpRequested();
  ASSERT_EQ(view.helpOpened.size(), 1u);
  EXPECT_EQ(view.helpOpened[0], drives.toHost("C:\\HORVEX8\\MIRSAL.chm").value());
  EXPECT_EQ(view.boxes.size(), 1u);

  // The view could not open it: its reason in a notice.
  view.helpProblem = "No hay visor";
  shell->helpRequested();
  ASSERT_EQ(view.boxes.size(), 2u);
  EXPECT_EQ(view.boxes[1].text, "No hay visor");
}

// --- the import through both reviews ------------------------------------

constexpr const char* kTypedDni = "12345678";
constexpr int kClearedPeriod = 3;

class ShellImportTest : public ShellTest {
 protected:
  void exportTables() {
    shell->exportClicked();
    ASSERT_EQ(view.boxes.size(), 2u);
    ASSERT_TRUE(startsWith(view.boxes.back().text, kFinished)) << view.boxes.back().text;
    view.boxes.clear();
  }

  // The generator's solution from the exported tables: every teacher with an
  // abbreviation teaches in period 3 and in one of periods 4 to 6.
  void writeSoluc() {
    const std::vector<th::test::Row> rows = th::test::solutionFromExport(fs, kClearedPeriod);
    ASSERT_FALSE(rows.empty());
    th::test::makeTable(fs, "C:\\HXTEMP\\SOLUC.DBF", th::test::kSolutionFields, rows);
    scheduled = rows.size();
  }

  static int column(const ReviewController& review, const std::string& title) {
    for (std::size_t c = 0; c < review.columns().size(); ++c)
      if (review.columns()[c].title == title) return int(c);
    ADD_FAILURE() << "no column " << title;
    return 0;
  }
  // Types the DNI into every row without one, as the user does.
  void typeMissingDnis(ReviewController& review) {
    EXPECT_EQ(review.gridEntered(), std::nullopt);
    const int dni = column(review, "DNI"), abrev = column(review, "ABREV");
    for (int row = 0; row < review.rowCount(); ++row) {
      if (review.cell(row, dni) != "0" && !review.cell(row, dni).empty()) continue;
      withoutDni.push_back(review.cell(row, abrev));
      EXPECT_EQ(review.setCell(row, dni, kTypedDni), std::nullopt);
    }
  }
  void clearPeriod(ReviewController& review) {
    const int hora = column(review, "HORA"), start = column(review, "HORA INICIO CLASE");
    for (int row = 0; row < review.rowCount(); ++row)
      if (review.cell(row, hora) == std::to_string(kClearedPeriod)) {
        EXPECT_EQ(review.setCell(row, start, ""), std::nullopt);
      }
  }

  std::size_t scheduled = 0;
  std::vector<std::string> withoutDni;
};

TEST_F(ShellImportTest, AnImportThroughBothReviewsRebuildsTheTimetableAndOffersTheReport) {
  start();
  ASSERT_NO_FATAL_FAILURE(exportTables());
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  view.onTeachers = [&](ReviewController& review) {
    typeMissingDnis(review);
    EXPECT_EQ(review.salir(), std::nullopt);
    EXPECT_TRUE(review.allWithDni());
  };
  // The hour template is left by the title bar with the cleared time still
  // pending: it is stored all the same.
  view.onHours = [&](ReviewController& review) {
    clearPeriod(review);
    EXPECT_TRUE(review.editing());
    EXPECT_EQ(review.leaving(), std::nullopt);
  };
  shell->importClicked();
  EXPECT_EQ(view.teacherReviews, 1);
  EXPECT_EQ(view.hourReviews, 1);
  // The reviews came up with the arrow.
  EXPECT_EQ(view.reviewCursors, (std::vector<Cursor>{Cursor::Normal, Cursor::Normal}));
  ASSERT_GE(view.boxes.size(), 2u);
  EXPECT_TRUE(startsWith(view.boxes.front().text, kDuration)) << view.boxes.front().text;
  for (const SeenBox& b : view.boxes) EXPECT_NE(b.kind, BoxKind::Error) << b.text;
  ASSERT_EQ(withoutDni.size(), 1u);  // the demo school has one such teacher
  // The last box ends the run and offers the report; Sí opens it.
  const SeenBox& last = view.boxes.back();
  EXPECT_EQ(last.kind, BoxKind::Question);
  EXPECT_TRUE(
      startsWith(last.text, std::string(kFinished) + "Horario grabado en la carpeta de datos del centro C:\\MIRSAL:\n"))
      << last.text;
  const std::size_t offer = last.text.find(
      "\xBF"
      "Desea abrir en el navegador el informe");
  ASSERT_NE(offer, std::string::npos) << last.text;
  const std::string reportPath = last.text.substr(last.text.rfind('\n') + 1);
  EXPECT_TRUE(startsWith(reportPath, "C:\\HXTEMP\\COPIAS\\")) << reportPath;
  EXPECT_TRUE(fs.fileExists(reportPath));
  ASSERT_EQ(view.browserOpened.size(), 1u);
  EXPECT_EQ(view.browserOpened[0], drives.toHost(reportPath).value());

  const auto horprof = th::test::readTable(fs, "C:\\MIRSAL\\horprof.dbf");
  EXPECT_EQ(horprof.size(), scheduled);
  EXPECT_EQ(th::test::readTable(fs, "C:\\MIRSAL\\horgrup.dbf").size(), scheduled);
  std::size_t withTypedDni = 0;
  for (const auto& r : horprof) {
    if (r.at("DNI") == kTypedDni) ++withTypedDni;
    EXPECT_EQ(r.at("HORAD").empty(), r.at("NUMHORA") == std::to_string(kClearedPeriod)) << r.at("NUMHORA");
  }
  EXPECT_EQ(withTypedDni, 2u);  // the teacher's two periods
  EXPECT_EQ(shell->runState().Transformado, 1);
  EXPECT_EQ(view.cursor, Cursor::Normal);
  EXPECT_FALSE(view.running);
  EXPECT_FALSE(view.closed);
}

// The solution of another school's export is asked about once, before any
// review: after No nothing is asked and nothing changed; after Si both
// reviews follow and nothing is asked again before the write-back.
TEST_F(ShellImportTest, AnotherSchoolsSolutionIsAskedAboutBeforeAnyReview) {
  start();
  ASSERT_NO_FATAL_FAILURE(exportTables());
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  // The tables in C:\HXTEMP now say they come from another school folder.
  th::data::writeExportOrigin(fs, th::data::kExportOriginPath, {"C:\\ESCUELA\\OTRO", view.centres});
  const std::string horprof = fs.contents("C:\\MIRSAL\\horprof.dbf"), proft = fs.contents("C:\\HXTEMP\\PROFT.DBF");
  const std::string finding =
      "- La exportaci\xF3n se hizo desde la carpeta de datos C:\\ESCUELA\\OTRO y se va a importar en C:\\MIRSAL: el "
      "horario es de otro centro\n";
  std::size_t boxesAtReview = 0;
  view.onTeachers = [&](ReviewController& review) {
    boxesAtReview = view.boxes.size();
    typeMissingDnis(review);
    EXPECT_EQ(review.salir(), std::nullopt);
  };

  view.answerYes = false;
  shell->importClicked();
  EXPECT_EQ(view.teacherReviews, 0);
  EXPECT_EQ(view.hourReviews, 0);
  ASSERT_EQ(view.boxes.size(), 3u);
  EXPECT_TRUE(startsWith(view.boxes[0].text, kDuration)) << view.boxes[0].text;
  EXPECT_EQ(view.boxes[1].kind, BoxKind::Question);
  EXPECT_NE(view.boxes[1].text.find(finding), std::string::npos) << view.boxes[1].text;
  EXPECT_EQ(view.boxes[1].cursor, Cursor::Normal);
  EXPECT_EQ(view.boxes[2].text, "Importaci\xF3n cancelada: no se ha modificado la carpeta de datos del centro.");
  EXPECT_EQ(fs.contents("C:\\MIRSAL\\horprof.dbf"), horprof);
  EXPECT_EQ(fs.contents("C:\\HXTEMP\\PROFT.DBF"), proft);
  EXPECT_FALSE(fs.directoryExists("C:\\HXTEMP\\COPIAS"));
  EXPECT_FALSE(view.closed);

  view.boxes.clear();
  view.answerYes = true;
  shell->importClicked();
  EXPECT_EQ(view.teacherReviews, 1);
  EXPECT_EQ(view.hourReviews, 1);
  EXPECT_EQ(boxesAtReview, 2u);  // the duration and the one question
  std::size_t questions = 0;
  for (const SeenBox& b : view.boxes)
    if (b.text.find(finding) != std::string::npos) ++questions;
  EXPECT_EQ(questions, 1u);
  EXPECT_EQ(th::test::readTable(fs, "C:\\MIRSAL\\horprof.dbf").size(), scheduled);
}

TEST_F(ShellImportTest, ATeacherReviewLeftWithoutDniStopsAndClosesTheWindow) {
  start();
  ASSERT_NO_FATAL_FAILURE(exportTables());
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  const std::string horprofBefore = fs.contents("C:\\MIRSAL\\horprof.dbf");
  // Left by the title bar without a DNI typed.
  view.onTeachers = [&](ReviewController& review) {
    EXPECT_EQ(review.gridEntered(), std::nullopt);
    EXPECT_EQ(review.leaving(), std::nullopt);
    EXPECT_FALSE(review.allWithDni());
  };
  shell->importClicked();
  EXPECT_EQ(view.teacherReviews, 1);
  EXPECT_EQ(view.hourReviews, 0);
  ASSERT_FALSE(view.boxes.empty());
  EXPECT_TRUE(startsWith(view.boxes.back().text,
                         "\xA1"
                         "Atenci\xF3n! Sigue habiendo alg\xFAn Profesor sin D.N.I.\n"))
      << view.boxes.back().text;
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(fs.contents("C:\\MIRSAL\\horprof.dbf"), horprofBefore);
  EXPECT_EQ(view.cursor, Cursor::Normal);
  EXPECT_EQ(shell->runState().Transformado, 1);  // from the export, unchanged
}

TEST_F(ShellImportTest, AFailedImportGivesTheNormalCursorBack) {
  start();
  ASSERT_NO_FATAL_FAILURE(exportTables());
  ASSERT_NO_FATAL_FAILURE(writeSoluc());
  fs.remove("C:\\HXTEMP\\ASIGVALT.DBF");
  view.onTeachers = [&](ReviewController& review) {
    typeMissingDnis(review);
    EXPECT_EQ(review.salir(), std::nullopt);
  };
  shell->importClicked();
  ASSERT_FALSE(view.boxes.empty());
  EXPECT_EQ(view.boxes.back().kind, BoxKind::Error);
  EXPECT_EQ(view.boxes.back().cursor, Cursor::Normal);
  EXPECT_EQ(view.hourReviews, 0);
  EXPECT_EQ(view.cursor, Cursor::Normal);
  EXPECT_FALSE(view.running);
  EXPECT_FALSE(view.closed);
}

TEST_F(ShellImportTest, AnEmbeddedImportWithoutSolutionClosesWithTheFlagDown) {
  options.parameters = {"importar", "1C00007"};
  start();
  shell->importClicked();
  ASSERT_FALSE(view.boxes.empty());
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(fs.contents(options.iniPath), "[Transformadores]\r\nTransformado=0\r\n");
}

}  // namespace
