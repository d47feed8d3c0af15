// The Windows face of the main window: MainWindow (the controls) under the
// application shell's MainShell (the behaviour), as shell::MainView.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"
#include "shell/main_shell.h"
#include "shell/main_view.h"
#include "win32/main_window.h"

namespace th::win32 {

class WindowsView : public shell::MainView {
 public:
  // Builds the window and starts the shell over it (start-up runs here).
  WindowsView(HINSTANCE instance, files::FileSystem& fs, files::DriveMap drives, shell::ShellOptions options);
  ~WindowsView() override;

  // Shows the window and runs it until it has closed; the program's exit code.
  int run();
  MainWindow& window() { return window_; }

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

 private:
  MainWindowHandlers handlers();
  void openFolder(const std::string& folder, const std::function<void()>& open);

  MainWindow window_;
  std::vector<char> drives_;
  std::vector<shell::FolderListEntry> folders_;
  std::unique_ptr<shell::MainShell> shell_;
};

}  // namespace th::win32
