// The main window TExportarDatos: the school data folder and centre, the
// export and import panels, and the user's face of the runs.
//
// The window only wires: start-up, the folder list, the two runs and the
// close all go to plain, tested code (command_line, folder_list, ini_file,
// the working copy and the runs). Every handler shows its th::Error in the
// error box and the window keeps running.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/folder_list.h"
#include "app/foreign_window.h"
#include "data/school_tables.h"
#include "data/user_interface.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWindow;

namespace th::ui {
class GradientPanel;
}

namespace th::app {

// Opens a file with the desktop's program for it (the browser for a page).
void openWithDesktop(const std::string& hostPath);

struct MainWindowOptions {
  // The command-line parameters without the program's name, code page 1252.
  std::vector<std::string> parameters;
  // Host path of the generator's profile file (beside the executable).
  std::string iniPath;
  // The folder list's first folder (a DOS path): the process's current
  // folder when the program starts.
  std::string initialFolder = "C:\\";
  // How start-up learns whether the parent window exists.
  std::function<ForeignWindowCheck(std::uint32_t)> checkParent = checkForeignWindow;
  // How a report (a host path) is opened in the user's browser.
  std::function<void(const std::string&)> openInBrowser = openWithDesktop;
};

class TExportarDatos : public QWidget, public data::UserInterface {
  Q_OBJECT

 public:
  TExportarDatos(files::FileSystem& fs, files::DriveMap drives, MainWindowOptions options, QWidget* parent = nullptr);
  ~TExportarDatos() override;

  // data::UserInterface
  void notice(const std::string& text) override;
  bool confirm(const std::string& text) override;
  void busy(bool on) override;
  // Shows the step in the window and lets it paint; input stays closed.
  void progress(const std::string& step) override;
  bool reviewTeachers(table::Table& proft) override;
  void reviewHours(table::Table& plantilla) override;
  void closeMainWindow() override;

  const data::RunState& runState() const { return state_; }
  // The folder list's folder (DOS path, code page 1252).
  const std::string& directory() const { return directory_; }
  // The folder list's folder setter: ignores the same folder (letter case
  // aside), otherwise lists the new one (its file error propagates, the
  // folder stays) and raises the change event.
  void setDirectory(const std::string& folder);

  // The controls, named as the runs and the users' documentation name them.
  ui::GradientPanel *Draw3D1, *Draw3D2, *Draw3D3;
  QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label8, *Label9;
  // The step of the run at work; hidden while no run works.
  QLabel* LabelProgreso;
  QLineEdit* EdNuevoDir;
  QTreeWidget* ListaDirectorios;
  QComboBox *ListaUnidades, *CBCentro, *ComboBoxValCast;
  QPushButton *BClose, *Button1, *BExportar, *BImportar;

 signals:
  // The window has closed: the program ends.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // A review dialog's F1 (help is the main window's).
  bool event(QEvent* event) override;
  // While a run works: the window's input (mouse, keys, shortcuts) is
  // dropped, so nothing typed or clicked meanwhile acts after the run.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormClose();
  void ListaDirectoriosChange();
  void BExportarClick();
  void BImportarClick();
  void BCloseClick();
  void Button1Click();

  void buildBottomPanel();
  void buildExportPanel();
  void buildImportPanel();
  void setTabOrder();
  void applyStartMode(const StartMode& mode);
  void embedInto(std::uint32_t parentWindow);
  void showFolderList(const std::vector<FolderListEntry>& entries);
  void chooseDrive(int index);
  void prepareWorkingCopy();
  // The centre list from the working copy of centro, keeping the chosen code
  // when the new list has it (else the first, or none for an empty list).
  // Without that file the list is emptied, or the engine's error thrown.
  void fillCentres(bool missingIsEmpty = false);
  // A run of one of the panels: one at a time, the window painted with its
  // step shown but closed to input, the cursor normal again at its end.
  void runPanel(const std::function<void()>& run);
  // After a complete standalone import: writes the report of the new
  // timetable and its changes beside the backup folder and offers it in the
  // "Proceso finalizado" box.
  void offerTimetableReport(const std::string& finished, const std::string& backupFolder, const std::string& centre);
  // Runs a handler: its th::Error goes to the error box.
  void guarded(const std::function<void()>& handler);
  void showError(const Error& error);
  // A modal box or dialog: the hourglass gives way to the arrow while it is up.
  void modal(const std::function<void()>& show);

  files::FileSystem& fs_;
  files::DriveMap drives_;
  MainWindowOptions options_;
  data::SchoolTables tables_;
  data::RunState state_;
  std::string directory_;
  DriveFolders driveFolders_;
  bool busy_ = false;
  bool running_ = false;
  QString centreChosen_;
  // Set while a run closes the window itself (embedded mode, a stop).
  bool runCloses_ = false;
  QWindow* foreignParent_ = nullptr;
};

}  // namespace th::app
