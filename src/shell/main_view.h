// The main window as the shell sees it: what a window toolkit draws and what
// it is asked, nothing of what happens. MainShell (main_shell.h) owns the
// behaviour and calls these; the view calls MainShell's handlers for what the
// user does (a folder opened, a drive chosen, a button pressed, F1, a close).
//
// Every text is code page 1252; the view converts at its edge. Calls come on
// the one user-interface thread, also while a run works (the run's boxes, its
// reviews and its progress come from inside a MainShell handler).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/command_line.h"
#include "shell/folder_list.h"

namespace th::shell {

class ReviewController;

// What became of the request to show the window inside the generator's.
enum class ParentWindow {
  Embedded,     // the window is a child of that window now, frameless at (2, 2)
  Missing,      // no such window: the window stays a top-level one
  CannotCheck,  // the platform cannot show a window inside another's (it stays top-level, without a word)
};

enum class Cursor { Normal, Busy };

class MainView {
 public:
  virtual ~MainView() = default;

  // --- boxes: modal, captioned with the application title, each returns once
  // the user has closed it. The texts are final: lines broken by '\n' only,
  // an error's full stop and detail line already added.

  // One "Aceptar" button, no icon.
  virtual void showNotice(const std::string& text) = 0;
  // Error icon, one "Aceptar" button.
  virtual void showError(const std::string& text) = 0;
  // Question icon, "Sí" and "No"; No is the default button and Escape's. True on Sí.
  virtual bool askYesNo(const std::string& text) = 0;

  // --- the school data folder and the centre

  // The drive list's items, upper-case letters in order; called once, at start.
  virtual void showDrives(const std::vector<char>& drives) = 0;
  // The drive list's chosen item (upper case), as the folder list's drive.
  virtual void selectDrive(char drive) = 0;
  // The folder list: the drive's root and each folder down to the current one
  // (open; the last of them is the current folder and is selected), then the
  // current folder's subfolders (closed). Opening an entry is
  // MainShell::openFolder(entry.path).
  virtual void showFolders(const std::vector<FolderListEntry>& entries) = 0;
  // The folder box EdNuevoDir (shows the folder; the user cannot type in it).
  virtual void showFolderText(const std::string& folder) = 0;
  // The centre list CBCentro: its items in order and the chosen one (-1: none,
  // and the list's text is empty).
  virtual void showCentres(const std::vector<std::string>& codes, int chosen) = 0;
  // The centre list's text: the chosen item, empty when none is.
  virtual std::string centreText() = 0;
  // The language box ComboBoxValCast's text exactly as it stands (the user may
  // type into it).
  virtual std::string languageText() = 0;

  // --- start mode (called once, at start, in embedded mode only)

  // Makes the window a frameless child of the generator's window at (2, 2).
  virtual ParentWindow embedInto(std::uint32_t parentWindow) = 0;
  // Hides the other panel; the one that stays fills the top strip (Both: no
  // change).
  virtual void showPanels(Panels panels) = 0;

  // --- runs

  // The mouse cursor over the whole program: the hourglass while a run works,
  // the arrow while a box or a review is up (the shell switches it).
  virtual void setCursor(Cursor cursor) = 0;
  // While a run works the window takes no input of its own (clicks and keys
  // are dropped, not queued) but keeps painting; the run's boxes and reviews
  // take input as usual.
  virtual void setRunning(bool running) = 0;
  // The step line under the panels: the text ("Procesando: ..."), painted at
  // once (the run does not return to the event loop until it ends); an empty
  // text hides the line.
  virtual void showProgress(const std::string& text) = 0;
  // A review dialog over the controller (its kind says which), modal: returns
  // when the dialog has closed. The view draws the grid and the navigator
  // from the controller and sends it every user action (review_controller.h).
  virtual void runReview(ReviewController& review) = 0;

  // --- the host

  // Opens the compiled help file (a host path) at its table of contents.
  // Nothing when it opened; else the text of a notice saying why not.
  virtual std::optional<std::string> openHelp(const std::string& hostPath) = 0;
  // Opens a page (a host path) in the user's browser.
  virtual void openInBrowser(const std::string& hostPath) = 0;
  // Closes the window the way its title bar's close does: the view asks
  // MainShell::closing() and closes only on true. A closed main window ends
  // the program.
  virtual void closeWindow() = 0;
};

}  // namespace th::shell
