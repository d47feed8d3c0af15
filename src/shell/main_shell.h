// The main window TExportarDatos without its toolkit: start-up (the
// completion flag, the command line, the working copy, the centre list), the
// folder and drive lists, the export and import buttons, help, closing with
// the completion flag, and the runs' face (data::UserInterface) through a
// MainView. The Qt window and the Windows window are views over it.
//
// A view builds its controls, constructs the shell over itself and calls
// start(); then it calls the handlers below for what the user does. Every
// handler shows its th::Error in the error box and returns: the window goes
// on.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/school_tables.h"
#include "data/user_interface.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"
#include "shell/folder_list.h"
#include "shell/main_view.h"

namespace th::shell {

struct ShellOptions {
  // The command-line parameters without the program's name, code page 1252.
  std::vector<std::string> parameters;
  // Path of the generator's profile file beside the executable (a host path
  // or a program path).
  std::string iniPath;
  // The folder list's first folder (a DOS path): the process's current
  // folder when the program starts.
  std::string initialFolder = "C:\\";
  // How the completion flag reaches the profile file: (path, section, key,
  // value), throwing th::Error "Unable to write to <path>" when it cannot.
  // Empty: writeProfileString through the file layer (the Windows program
  // gives the system's own profile function).
  std::function<void(const std::string&, const std::string&, const std::string&, const std::string&)> writeProfile;
};

class MainShell : public data::UserInterface {
 public:
  MainShell(files::FileSystem& fs, files::DriveMap drives, ShellOptions options, MainView& view);
  ~MainShell() override;
  MainShell(const MainShell&) = delete;
  MainShell& operator=(const MainShell&) = delete;

  // Start-up (FormCreate), once, with the view's controls built: the drive
  // and folder lists at the initial folder, the flag down, the start mode,
  // the working copy, C:\MIRSAL and its centres.
  void start();

  // --- what the user does
  // An entry of the folder list opened (its path).
  void openFolder(const std::string& folder);
  // A drive chosen in the drive list: the folder list goes to that drive's
  // last folder; a drive that cannot be listed leaves both lists as they were.
  void chooseDrive(char drive);
  // The two OK buttons: one run at a time (a click while one works does
  // nothing), its steps shown, input closed, the cursor normal at its end.
  void exportClicked();
  void importClicked();
  // Salir.
  void closeClicked();
  // The help button, F1 in the window or in a review dialog.
  void helpRequested();
  // The window is about to close, however asked: false keeps it open (a run
  // is working and did not ask for it, or the profile file could not be
  // written, which the error box has said). In embedded mode the completion
  // flag is written here.
  bool closing();

  const data::RunState& runState() const { return state_; }
  // The folder list's folder (DOS path, code page 1252).
  const std::string& directory() const { return directory_; }
  bool running() const { return running_; }
  // The folder list's folder setter: ignores the same folder (letter case
  // aside), otherwise lists the new one (its file error propagates, the
  // folder stays) and raises the change event.
  void setDirectory(const std::string& folder);

  // data::UserInterface
  void notice(const std::string& text) override;
  bool confirm(const std::string& text) override;
  void busy(bool on) override;
  void progress(const std::string& step) override;
  bool reviewTeachers(table::Table& proft) override;
  void reviewHours(table::Table& plantilla) override;
  void closeMainWindow() override;

 private:
  void FormCreate();
  void FormClose();
  void ListaDirectoriosChange();
  void BExportarClick();
  void BImportarClick();
  void Button1Click();

  void applyStartMode(const StartMode& mode);
  void showFolderList(const std::vector<FolderListEntry>& entries);
  void prepareWorkingCopy();
  // The centre list from the working copy of centro, keeping the chosen code
  // when the new list has it (else the first, or none for an empty list).
  // Without that file the list is emptied, or the engine's error thrown.
  void fillCentres(bool missingIsEmpty = false);
  // The folder list's entries for folder; a folder that is not there is said
  // as such, with how to choose the school's.
  std::vector<FolderListEntry> listFolder(const std::string& folder);
  // The status line under the panels (the step line while no run works):
  // what the school folder lacks, or nothing.
  void showFolderStatus();
  void showStatus(const std::string& text);
  void runPanel(const std::function<void()>& run);
  // `runFiles`: the import's view of the file system, which keeps the report as
  // private as the school's tables.
  void offerTimetableReport(files::FileSystem& runFiles, const std::string& finished, const std::string& backupFolder,
                            const std::string& centre);
  void guarded(const std::function<void()>& handler);
  void showError(const Error& error);
  // A box or a review: the hourglass gives way to the arrow while it is up.
  void modal(const std::function<void()>& show);

  files::FileSystem& fs_;
  files::DriveMap drives_;
  ShellOptions options_;
  MainView& view_;
  data::SchoolTables tables_;
  data::RunState state_;
  std::string directory_;
  // The school data folder the working copy was made from, whole; empty while
  // there is none (start-up refused or stopped, a copy that failed), and then
  // the runs refuse.
  std::string schoolFolder_;
  // The status line's text between runs, and the step the run is at.
  std::string status_;
  std::string step_;
  // The notice that the window waits for the run is up.
  bool waitSaid_ = false;
  DriveFolders driveFolders_;
  std::vector<std::string> centres_;
  int centreChosen_ = -1;
  std::string centreKept_;
  bool busy_ = false;
  bool running_ = false;
  // Set while a run closes the window itself (embedded mode, a stop).
  bool runCloses_ = false;
};

}  // namespace th::shell
