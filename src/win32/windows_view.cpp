/*
 * Adapts MainWindow to shell::MainView: the constructor wires the window's handlers to the shell,
 * then builds and starts MainShell, which drives this view through the MainView calls. The handler
 * lambdas turn list rows and combo indices back into entries of drives_ and folders_, the copies
 * kept by the last showDrives and showFolders calls. Messages go to the message box helpers over
 * the main window, and help goes to the system's HTML Help viewer, loaded when asked for.
 */
#include "win32/windows_view.h"

#include <shellapi.h>

#include "platform/files/wide_text_win32.h"
#include "platform/text/cp1252.h"
#include "shell/shell_texts.h"
#include "win32/message_box.h"
#include "win32/review_dialog.h"
#include "win32/text.h"
#include "win32/window_texts.h"

namespace th::win32 {

namespace {

// The HTML Help viewer of the system, loaded when help is asked for.
constexpr UINT kHelpDisplayContents = 0x0001;  // HH_DISPLAY_TOC
using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);

constexpr const char* kNoHtmlHelp =
    "No se puede abrir la ayuda: este sistema no tiene el visor de ayuda HTML (hhctrl.ocx).";
constexpr const char* kHelpNotOpened = "El visor de ayuda HTML no ha podido abrir el archivo ";

// Any value other than the two single-panel ones shows both panels.
TopPanels topPanels(shell::Panels panels) {
  switch (panels) {
    case shell::Panels::ImportOnly: return TopPanels::ImportOnly;
    case shell::Panels::ExportOnly: return TopPanels::ExportOnly;
    default: return TopPanels::Both;
  }
}

// Drive 'C' becomes "c:", the lowercase letter and a colon, as the drive list shows it.
std::string driveText(char drive) { return std::string{text::lower(drive), ':'}; }

}  // namespace

// handlers() runs before shell_ exists; its lambdas reach shell_ only when the window fires them.
// start() runs last, once window_ is built, so the shell's first calls into this view find the
// controls there.
WindowsView::WindowsView(HINSTANCE instance, files::FileSystem& fs, files::DriveMap drives, shell::ShellOptions options)
    : window_(instance, handlers()) {
  shell_ = std::make_unique<shell::MainShell>(fs, std::move(drives), std::move(options), *this);
  shell_->start();
}

// Resetting shell_ first ends the shell while window_ and the cached lists still exist; shell_ is
// also declared last, so reverse destruction order would end it first too.
WindowsView::~WindowsView() { shell_.reset(); }

MainWindowHandlers WindowsView::handlers() {
  MainWindowHandlers h;
  h.exportClicked = [this] { shell_->exportClicked(); };
  h.importClicked = [this] { shell_->importClicked(); };
  h.closeClicked = [this] { shell_->closeClicked(); };
  h.helpClicked = [this] { shell_->helpRequested(); };
  // row indexes folders_ as the last showFolders left it; negative or out-of-range rows do
  // nothing.
  h.folderOpened = [this](int row) {
    if (row >= 0 && row < static_cast<int>(folders_.size())) {
      // A copy: opening the folder lists the new one into folders_.
      const std::string path = folders_[static_cast<std::size_t>(row)].path;
      openFolder(path, [&] { shell_->openFolder(path); });
    }
  };
  // index is a position in drives_ as set by showDrives; -1 or anything past the end does nothing.
  h.driveChosen = [this](int index) {
    if (index >= 0 && index < static_cast<int>(drives_.size())) shell_->chooseDrive(drives_[std::size_t(index)]);
  };
  h.closing = [this] { return shell_->closing(); };
  return h;
}

// A folder opened is copied into the working copy before the handler
// returns, seconds for a large school: the step line says so meanwhile (the
// folder list paints its new entries at once, see MainWindow::setFolderRows).
void WindowsView::openFolder(const std::string& folder, const std::function<void()>& open) {
  // The step line is the shell's prefix, then kCopyingFolder, then the folder, e.g. "Procesando:
  // copiando las tablas de " followed by the path; it is emptied once open returns.
  window_.setProgress(std::string(shell::kProgressPrefix) + kCopyingFolder + folder);
  open();
  window_.setProgress("");
}

int WindowsView::run() {
  window_.show();
  return window_.run();
}

void WindowsView::showNotice(const std::string& text) { win32::showNotice(window_.handle(), text); }

void WindowsView::showError(const std::string& text) { win32::showError(window_.handle(), text); }

bool WindowsView::askYesNo(const std::string& text) { return win32::askYesNo(window_.handle(), text); }

void WindowsView::showDrives(const std::vector<char>& drives) {
  drives_ = drives;
  std::vector<std::string> items;
  for (char d : drives) items.push_back(driveText(d));
  // -1 passes no selection; selectDrive sets one by its index.
  window_.setDrives(items, -1);
}

void WindowsView::selectDrive(char drive) {
  for (std::size_t i = 0; i < drives_.size(); ++i) {
    // Compares case-insensitively, so 'c' finds 'C'; a drive not in the list clears the selection.
    if (text::upper(drives_[i]) == text::upper(drive)) {
      window_.setDriveIndex(static_cast<int>(i));
      return;
    }
  }
  window_.setDriveIndex(-1);
}

void WindowsView::showFolders(const std::vector<shell::FolderListEntry>& entries) {
  folders_ = entries;
  std::vector<FolderRow> rows;
  int current = -1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    rows.push_back({entries[i].name, entries[i].level, entries[i].open});
    // If several entries are open the last becomes the current row; if none is, current stays -1.
    if (entries[i].open) current = static_cast<int>(i);
  }
  window_.setFolderRows(rows, current);
}

void WindowsView::showFolderText(const std::string& folder) { window_.setFolderText(folder); }

void WindowsView::showCentres(const std::vector<std::string>& codes, int chosen) { window_.setCentres(codes, chosen); }

std::string WindowsView::centreText() { return window_.centre(); }

std::string WindowsView::languageText() { return window_.language(); }

shell::ParentWindow WindowsView::embedInto(std::uint32_t parentWindow) {
  // Window handles are 32-bit values on 64-bit Windows too.
  HWND parent = reinterpret_cast<HWND>(static_cast<UINT_PTR>(parentWindow));
  // A zero or stale handle reports Missing and leaves the window where it is.
  if (parent == nullptr || !::IsWindow(parent)) return shell::ParentWindow::Missing;
  window_.embedInto(parent);
  return shell::ParentWindow::Embedded;
}

void WindowsView::showPanels(shell::Panels panels) { window_.showTopPanels(topPanels(panels)); }

void WindowsView::setCursor(shell::Cursor cursor) { window_.setBusy(cursor == shell::Cursor::Busy); }

void WindowsView::setRunning(bool running) {
  // A disabled window takes no clicks or keys but keeps painting; what was
  // typed meanwhile is dropped, not queued.
  if (!running) window_.dropQueuedInput();
  ::EnableWindow(window_.handle(), running ? FALSE : TRUE);
}

void WindowsView::showProgress(const std::string& text) { window_.setProgress(text); }

void WindowsView::runReview(shell::ReviewController& review) {
  // Blocks until the review dialog closes; F1 inside it makes the same help request as the main
  // window's help button.
  runReviewDialog(window_.handle(), review, [this] { shell_->helpRequested(); });
}

std::optional<std::string> WindowsView::openHelp(const std::string& hostPath) {
  // The viewer is loaded on each request; without the library or its HtmlHelpW export the
  // kNoHtmlHelp text goes back instead.
  HMODULE viewer = ::LoadLibraryW(L"hhctrl.ocx");
  auto htmlHelp =
      viewer != nullptr
          ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(::GetProcAddress(viewer, "HtmlHelpW")))
          : nullptr;
  if (htmlHelp == nullptr) return std::string(kNoHtmlHelp);
  // hostPath is UTF-8: widened for the viewer, but turned into code page 1252 for the error text.
  const std::wstring file = files::win32::wideFromUtf8(hostPath);
  // HtmlHelpW returns no window when it could not open the file; the returned text then names that
  // file, and std::nullopt means help opened.
  if (htmlHelp(window_.handle(), file.c_str(), kHelpDisplayContents, 0) == nullptr)
    return kHelpNotOpened + text::utf8ToCp1252(hostPath);
  return std::nullopt;
}

void WindowsView::openInBrowser(const std::string& hostPath) {
  // Opens the file with whatever program the system associates with its type; no result goes back
  // to the shell.
  const std::wstring file = files::win32::wideFromUtf8(hostPath);
  ::ShellExecuteW(window_.handle(), L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Sends rather than posts WM_CLOSE, so the window handles the close before this returns.
void WindowsView::closeWindow() { ::SendMessageW(window_.handle(), WM_CLOSE, 0, 0); }

}  // namespace th::win32
