// The main window TExportarDatos: the Qt view over the shell (shell/main_shell),
// which owns what the window does. The window builds the controls, tells
// the shell what the user does and draws what the shell shows; it also keeps
// the Qt sides of a run: input closed while one works, the step painted at
// once, a box repainted away before the run goes on.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foreign_window.h"
#include "data/school_tables.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"
#include "shell/main_shell.h"
#include "shell/main_view.h"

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

class TExportarDatos : public QWidget, public shell::MainView {
  Q_OBJECT

 public:
  TExportarDatos(files::FileSystem& fs, files::DriveMap drives, MainWindowOptions options, QWidget* parent = nullptr);
  ~TExportarDatos() override;

  shell::MainShell& shell() { return *shell_; }
  const data::RunState& runState() const { return shell_->runState(); }
  // The folder list's folder (DOS path, code page 1252).
  const std::string& directory() const { return shell_->directory(); }

  // shell::MainView
  void showNotice(const std::string& text) override;
  void showError(const std::string& text) override;
  bool askYesNo(const std::string& text) override;
  void showDrives(const std::vector<char>& drives) override;
  void selectDrive(char drive) override;
  void showFolders(const std::vector<shell::FolderListEntry>& entries) override;
  void showFolderText(const std::string& folder) override;
  void showCentres(const std::vector<std::string>& codes, int chosen) override;
  std::string centreText() override;
  std::string languageText() override;
  shell::ParentWindow embedInto(std::uint32_t parentWindow) override;
  void showPanels(shell::Panels panels) override;
  void setCursor(shell::Cursor cursor) override;
  void setRunning(bool running) override;
  void showProgress(const std::string& text) override;
  void runReview(shell::ReviewController& review) override;
  std::optional<std::string> openHelp(const std::string& hostPath) override;
  void openInBrowser(const std::string& hostPath) override;
  void closeWindow() override;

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
  void buildBottomPanel();
  void buildExportPanel();
  void buildImportPanel();
  void setTabOrder();
  void chooseDrive(int index);
  // After a box or a review: the window is painted again where it was
  // before the run goes on.
  void afterModal();

  MainWindowOptions options_;
  std::unique_ptr<shell::MainShell> shell_;
  bool running_ = false;
  bool waitCursor_ = false;
  QWindow* foreignParent_ = nullptr;
};

}  // namespace th::app
