// The main window TExportarDatos drawn with the Windows API: the three
// gradient panels, the labels and controls at their pixel places (96 dots per
// inch) with their fonts and colours, the tab order and the access keys, and
// the window's two ways of being shown: standalone with a dialog frame, or
// inside the timetable generator's window without one.
//
// The window only shows and reports: what a control does is decided by the
// handlers it is given (the application shell).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace th::win32 {

// The ids of the controls (also what the tests look for).
enum ControlId : int {
  kIdFolderEdit = 101,
  kIdFolderList = 102,
  kIdDriveList = 103,
  kIdCentreList = 104,
  kIdClose = 105,
  kIdHelp = 106,
  kIdExport = 107,
  kIdLanguage = 108,
  kIdImport = 109,
};

enum class TopPanels { Both, ImportOnly, ExportOnly };

struct FolderRow {
  std::string name;  // code page 1252
  int level;         // indentation
  bool open;         // on the way to the current folder
};

// What the window's controls do; each runs inside the window's message loop.
struct MainWindowHandlers {
  std::function<void()> exportClicked, importClicked, closeClicked, helpClicked;
  std::function<void(int row)> folderOpened;   // a folder list row opened
  std::function<void(int index)> driveChosen;  // a drive list item chosen
  // The window is asked to close (title bar, Alt+F4); return false to keep it.
  std::function<bool()> closing;
};

class MainWindow {
 public:
  MainWindow(HINSTANCE instance, MainWindowHandlers handlers);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  HWND handle() const { return hwnd_; }
  HWND panel(int n) const { return panels_[n - 1]; }
  HWND control(ControlId id) const;

  // Shows the window inside parent at (2, 2) without frame or caption: a
  // child of it on Windows; under Wine a frameless window owned by it that
  // keeps over its client area (Wine draws nothing of a child window whose
  // parent belongs to another program).
  void embedInto(HWND parent);
  // The generator's window the window keeps over (Wine), else none.
  HWND floatingOver() const { return generator_; }
  // Which of the top panels show; the one that stays fills the whole strip.
  void showTopPanels(TopPanels panels);
  void show();

  void setFolderText(const std::string& folder);
  void setFolderRows(const std::vector<FolderRow>& rows, int current);
  void setDrives(const std::vector<std::string>& drives, int current);
  void setDriveIndex(int current);
  void setCentres(const std::vector<std::string>& codes, int current);
  std::string centre() const;
  std::string language() const;
  // The step of the run at work; an empty text hides it.
  void setProgress(const std::string& step);
  // The hourglass over the window (and the arrow again).
  void setBusy(bool on);
  bool busy() const { return busy_; }
  // Drops the mouse clicks and keys that arrived while a run worked.
  void dropQueuedInput();
  // Ends the window (no question asked).
  void destroy();

  // Runs the message loop until the window is gone; returns the exit code.
  int run();

 private:
  static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
  void createFonts();
  void floatOver(HWND generator);
  void followGenerator();
  void buildBottomPanel();
  void buildExportPanel();
  void buildImportPanel();
  void onCommand(int id, int code);
  void pressDefaultButton();
  bool translateKeys(MSG& msg);

  HINSTANCE instance_;
  MainWindowHandlers handlers_;
  HWND hwnd_ = nullptr;
  HWND panels_[3] = {};
  HFONT windowFont_ = nullptr, arial11_ = nullptr, arial11Bold_ = nullptr, arial12Bold_ = nullptr,
        arial13Bold_ = nullptr, sansBold_ = nullptr;
  // The language box's font when sansBold_ is too wide for its items.
  HFONT languageFont_ = nullptr;
  HBRUSH white_ = nullptr;
  std::vector<FolderRow> folderRows_;
  bool busy_ = false;
  bool destroyed_ = false;
  // Under Wine, embedded: the generator's window, and whether the window is
  // meant to show (it hides while the generator's window is minimised).
  HWND generator_ = nullptr;
  bool shown_ = false;
};

}  // namespace th::win32
