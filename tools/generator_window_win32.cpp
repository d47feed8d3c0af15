// generator_window: a STAND-IN for the timetable generator's window, for
// tests and screenshots of the Windows program only; it is not part of the
// product. For each case it opens a window, starts the program with the mode
// word and the window's handle in hexadecimal (as the generator does), and
// while the program runs it watches it: where the program's main window sits
// (its parent or owner, its place in the client area, which buttons show),
// what the screen shows over the stand-in's client area (a screenshot: the
// number of distinct colours where the window sits, and the share of pixels
// of the stand-in's own background colour there), whether a window owned by
// the stand-in follows it when it is moved, minimised and restored, the
// message boxes it shows (their text is written down and their first button
// pressed), and the button it was told to press once the window is up. When
// the program has ended it reports, one line each, in UTF-8:
//   case N: shown                        (at once, when the window shows)
//   case N: parent stand-in|desktop|other|none
//   case N: owner stand-in|other               (a top-level window with an owner)
//   case N: place X,Y size WxH
//   case N: screen colours C background P%   (inside or over the stand-in)
//   case N: follows a move|hides with the generator|shows again|
//           stays above the generator when it is clicked      (owned)
//   case N: buttons exportar=0|1 importar=0|1
//   case N: box <text with line breaks as " | ">
//   case N: box not centred over its window    (when it is not)
//   case N: exit CODE
//   case N: Transformado=<value of Horvex.ini beside the program, or (none)>
//
//   case N: review <caption> [rows R]      (a review dialog it showed)
//   case N: grid <caption> row T-B text T-B below the rows colours C
//                            (its second row's lines and the lines of its
//                            text, from the screen; the colours below the
//                            last row)
//   case N: centres <codes, comma-separated, as the centre list holds them>
//   case N: opened <folder text> centres <codes>   (after a folder was opened)
// A review dialog is answered too: the teacher ID review gets a text that is
// no number in its first cell (which must be refused), then a DNI typed into
// every row; the hour template review is left with Salir.
//
//   generator_window PROGRAM CASE...
// CASE is MODE[@HANDLE][+FOLDER][:BUTTON][/KEEP]: MODE "-" starts the program
// without parameters; HANDLE replaces the window's own handle (hex digits);
// FOLDER names an entry of the folder list to open before the button is
// pressed, as a user does (the entry selected, then Enter); BUTTON is
// exportar, importar or salir; KEEP (seconds) leaves the program running that
// long before the button is pressed (for screenshots). Without a button the
// program is asked to close. A button is pressed with a mouse click at its
// centre (the click goes where the screen shows the button: a window drawn
// nowhere or covered would not get it). A CASE "!COMMAND LINE" runs that
// program between two cases and waits for it.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// The main window's class and the ids of its buttons.
constexpr const wchar_t* kMainClass = L"TExportarDatos";
constexpr int kIdFolderEdit = 101, kIdFolderList = 102, kIdCentreList = 104;
constexpr int kIdExport = 107, kIdImport = 109, kIdClose = 105;
// The review dialogs' class, grid and Salir.
constexpr const wchar_t* kReviewClass = L"THReviewDialog";
constexpr int kIdGrid = 201, kIdSalir = 202;
// The stand-in's background.
constexpr COLORREF kStandinBackground = RGB(0x40, 0x40, 0x48);
// The program's window inside the stand-in's client area.
constexpr RECT kEmbeddedPlace{2, 2, 2 + 599, 2 + 308};

std::string utf8(const std::wstring& w) {
  if (w.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring textOf(HWND hwnd) {
  wchar_t buffer[4096] = {};
  DWORD_PTR got = 0;
  ::SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 2000, &got);
  return buffer;
}

struct Case {
  std::wstring mode, handle, folder, button;
  int keepSeconds = 0;
};

struct Watch {
  DWORD pid = 0;
  HWND standin = nullptr;
  HWND main = nullptr;  // the program's main window, once found
  bool pressed = false;
  DWORD shownAt = 0;
  Case what;
  int number = 0;
  std::vector<std::string> lines;
  std::vector<HWND> answered;
  // The teacher ID review: what the stand-in has typed so far.
  HWND teachers = nullptr;
  HWND measured = nullptr, measuredWait = nullptr;
  int step = 0, row = 0, rows = 0;
  std::size_t linesBefore = 0;
  DWORD waitUntil = 0;
  // The folder to open: 0 not yet, 1 Enter sent, 2 done (or no folder).
  int folderStep = 0;
  DWORD folderAsked = 0;
  std::wstring folderTextBefore;
  std::string parent = "none", place, buttons;
  bool owned = false;
  // The screenshot (0 not yet, 1 taken) and the following of an owned window:
  // 0 not yet, 1 moved, 2 minimised, 3 restored, 4 the stand-in clicked, 5 done.
  int shot = 0, follow = 0;
  DWORD followAsked = 0;
  RECT standinHome{};
};

Watch* current = nullptr;

BOOL CALLBACK findMain(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  ::GetClassNameW(hwnd, cls, 64);
  if (pid == current->pid && std::wstring(cls) == kMainClass) {
    current->main = hwnd;
    return FALSE;
  }
  return TRUE;
}

struct Wanted {
  int id;
  const wchar_t* cls;
  HWND found;
};

BOOL CALLBACK findControl(HWND hwnd, LPARAM param) {
  auto* wanted = reinterpret_cast<Wanted*>(param);
  wchar_t cls[32] = {};
  ::GetClassNameW(hwnd, cls, 32);
  if (::GetDlgCtrlID(hwnd) == wanted->id && lstrcmpiW(cls, wanted->cls) == 0) {
    wanted->found = hwnd;
    return FALSE;
  }
  return TRUE;
}

// The control with that id and window class among the window's descendants.
HWND button(HWND window, int id, const wchar_t* cls = L"Button") {
  Wanted wanted{id, cls, nullptr};
  ::EnumChildWindows(window, findControl, reinterpret_cast<LPARAM>(&wanted));
  return wanted.found;
}

bool shows(HWND hwnd) { return hwnd != nullptr && ::IsWindowVisible(hwnd); }

// The program's message boxes: written down and answered with their first
// button (Aceptar, or Sí in a question).
BOOL CALLBACK answerBox(HWND hwnd, LPARAM) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  ::GetClassNameW(hwnd, cls, 64);
  if (pid != current->pid || std::wstring(cls) != L"#32770" || !::IsWindowVisible(hwnd)) return TRUE;
  // A box answered a moment ago may still be closing.
  for (HWND answered : current->answered) {
    if (answered == hwnd) return TRUE;
  }
  current->answered.push_back(hwnd);
  std::wstring text = textOf(::GetDlgItem(hwnd, 0xFFFF));
  std::wstring flat;
  for (wchar_t c : text) {
    if (c == L'\r') continue;
    flat += c == L'\n' ? std::wstring(L" | ") : std::wstring(1, c);
  }
  current->lines.push_back("box " + utf8(flat));
  // Centred over the window it belongs to (a pixel either way for rounding).
  HWND owner = ::GetWindow(hwnd, GW_OWNER);
  if (owner != nullptr && ::IsWindowVisible(owner)) {
    RECT box, over;
    ::GetWindowRect(hwnd, &box);
    ::GetWindowRect(owner, &over);
    const long dx = (box.left + box.right) - (over.left + over.right),
               dy = (box.top + box.bottom) - (over.top + over.bottom);
    if (dx < -2 || dx > 2 || dy < -2 || dy > 2) current->lines.push_back("box not centred over its window");
  }
  for (int id : {IDOK, IDYES}) {
    if (HWND b = ::GetDlgItem(hwnd, id)) {
      ::PostMessageW(b, BM_CLICK, 0, 0);
      break;
    }
  }
  return TRUE;
}

BOOL CALLBACK findReview(HWND hwnd, LPARAM param) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  ::GetClassNameW(hwnd, cls, 64);
  if (pid == current->pid && std::wstring(cls) == kReviewClass && ::IsWindowVisible(hwnd)) {
    *reinterpret_cast<HWND*>(param) = hwnd;
    return FALSE;
  }
  return TRUE;
}

bool boxShowing();
std::string gridLook(HWND grid);

// A list's row texts, read across processes (the system carries the text).
std::string rowsOf(HWND list, UINT countMessage, UINT lengthMessage, UINT textMessage) {
  std::string joined;
  DWORD_PTR count = 0;
  ::SendMessageTimeoutW(list, countMessage, 0, 0, SMTO_ABORTIFHUNG, 2000, &count);
  for (WPARAM i = 0; i < count; ++i) {
    DWORD_PTR length = 0;
    ::SendMessageTimeoutW(list, lengthMessage, i, 0, SMTO_ABORTIFHUNG, 2000, &length);
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    ::SendMessageTimeoutW(list, textMessage, i, reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 2000, &got);
    text.resize(std::wcslen(text.c_str()));
    if (i > 0) joined += ',';
    joined += utf8(text);
  }
  return joined;
}

std::string centresOf(HWND main) {
  return rowsOf(button(main, kIdCentreList, L"ComboBox"), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

// The folder to open: once the window is up, its centres are written down,
// the folder's entry selected and Enter pressed in the folder list; when the
// folder's name shows in the folder text, the centres again.
void openFolder() {
  Watch& w = *current;
  HWND list = button(w.main, kIdFolderList, L"ListBox");
  HWND folderText = button(w.main, kIdFolderEdit, L"Edit");
  if (w.folderStep == 0) {
    w.lines.push_back("centres " + centresOf(w.main));
    const std::string rows = rowsOf(list, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    int row = -1, index = 0;
    for (std::size_t start = 0; start <= rows.size(); ++index) {
      const std::size_t end = std::min(rows.find(',', start), rows.size());
      if (rows.substr(start, end - start) == utf8(w.what.folder)) row = index;
      start = end + 1;
    }
    if (row < 0) {
      w.lines.push_back("no folder " + utf8(w.what.folder) + " among " + rows);
      w.folderStep = 2;
      return;
    }
    w.folderTextBefore = textOf(folderText);
    ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
    w.folderStep = 1;
    w.folderAsked = ::GetTickCount();
    return;
  }
  // The folder text changes before the centres are read; reading it waits
  // until the program has finished handling the Enter.
  const std::wstring now = textOf(folderText);
  if (now == w.folderTextBefore) {
    if (::GetTickCount() - w.folderAsked > 20000) {
      w.lines.push_back("the folder was not opened");
      w.folderStep = 2;
    }
    return;
  }
  w.lines.push_back("opened " + utf8(now) + " centres " + centresOf(w.main));
  w.folderStep = 2;
}

void postChars(HWND to, const std::wstring& text) {
  for (wchar_t c : text) ::PostMessageW(to, WM_CHAR, c, 0);
}

// The review dialogs: in the teacher ID review a text that is no number is
// typed into the first DNI cell (the dialog must refuse it), dropped with
// Escape, then every row gets a DNI (90000001, 90000002, ...) typed into its
// first cell, each stored by the Down key, and Salir is pressed; the hour
// template review is left with Salir as it is.
void driveReview() {
  Watch& w = *current;
  HWND dialog = nullptr;
  ::EnumWindows(findReview, reinterpret_cast<LPARAM>(&dialog));
  if (dialog == nullptr || boxShowing() || ::GetTickCount() < w.waitUntil) return;
  w.waitUntil = ::GetTickCount() + 300;
  HWND grid = button(dialog, kIdGrid, L"SysListView32");
  HWND salir = button(dialog, kIdSalir, L"Button");
  const std::wstring caption = textOf(dialog);
  // A caption not read (the program busy for two seconds): again later.
  if (caption.empty()) return;
  // Each dialog's grid as the screen shows it, once it has painted.
  if (w.measured != dialog) {
    if (w.measuredWait != dialog) {
      w.measuredWait = dialog;
      w.waitUntil = ::GetTickCount() + 700;
      return;
    }
    w.measured = dialog;
    w.lines.push_back("grid " + utf8(caption) + " " + gridLook(grid));
  }
  if (caption != L"Control de Profesores") {
    w.lines.push_back("review " + utf8(caption));
    ::PostMessageW(salir, BM_CLICK, 0, 0);
    w.waitUntil = ::GetTickCount() + 2000;
    return;
  }
  if (w.teachers != dialog) {
    w.teachers = dialog;
    w.step = 0;
    w.row = 0;
    w.rows = static_cast<int>(::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
    w.lines.push_back("review " + utf8(caption) + " rows " + std::to_string(w.rows));
  }
  HWND editor = ::FindWindowExW(grid, nullptr, L"Edit", nullptr);
  switch (w.step) {
    case 0:  // the text that is no number
      ::PostMessageW(grid, WM_CHAR, L'x', 0);
      w.step = 1;
      break;
    case 1:
      if (editor == nullptr) return;
      ::PostMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
      w.linesBefore = w.lines.size();
      w.step = 2;
      break;
    case 2:  // refused (once its box has come and been answered): the editor is still there
      if (w.lines.size() == w.linesBefore) return;
      if (editor == nullptr) {
        w.lines.push_back("review: the refused text's editor is gone");
        w.step = 3;
        return;
      }
      ::PostMessageW(editor, WM_KEYDOWN, VK_ESCAPE, 0);
      w.step = 3;
      break;
    case 3:  // a row's DNI: its first digit opens the editor
      if (editor != nullptr) return;
      if (w.row >= w.rows) {
        ::PostMessageW(salir, BM_CLICK, 0, 0);
        w.step = 5;
        w.waitUntil = ::GetTickCount() + 2000;
        return;
      }
      ::PostMessageW(grid, WM_CHAR, L'9', 0);
      w.step = 4;
      break;
    case 4: {
      if (editor == nullptr) return;
      wchar_t rest[16];
      std::swprintf(rest, 16, L"%07d", w.row + 1);
      postChars(editor, rest);
      ::PostMessageW(editor, WM_KEYDOWN, VK_DOWN, 0);
      ++w.row;
      w.step = 3;
      break;
    }
    default: break;
  }
}

BOOL CALLBACK findBox(HWND hwnd, LPARAM param) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t cls[64] = {};
  ::GetClassNameW(hwnd, cls, 64);
  if (pid == current->pid && std::wstring(cls) == L"#32770" && ::IsWindowVisible(hwnd)) {
    *reinterpret_cast<bool*>(param) = true;
    return FALSE;
  }
  return TRUE;
}

bool boxShowing() {
  bool showing = false;
  ::EnumWindows(findBox, reinterpret_cast<LPARAM>(&showing));
  return showing;
}

// What the screen shows in a rectangle (screen coordinates), pixels as
// 0xRRGGBB, row by row.
std::vector<std::uint32_t> capture(const RECT& area) {
  const int width = area.right - area.left, height = area.bottom - area.top;
  if (width <= 0 || height <= 0) return {};
  HDC screen = ::GetDC(nullptr);
  HDC memory = ::CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = ::SelectObject(memory, bitmap);
  ::BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  ::GdiFlush();
  const auto* pixels = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> out(pixels, pixels + static_cast<std::size_t>(width) * height);
  for (std::uint32_t& c : out) c &= 0xFFFFFFu;
  ::SelectObject(memory, old);
  ::DeleteObject(bitmap);
  ::DeleteDC(memory);
  ::ReleaseDC(nullptr, screen);
  return out;
}

long distinctColours(std::vector<std::uint32_t> pixels) {
  std::sort(pixels.begin(), pixels.end());
  return static_cast<long>(std::unique(pixels.begin(), pixels.end()) - pixels.begin());
}

// The stand-in's client area as the screen shows it: the distinct colours
// where the program's window sits and the share of them that is the
// stand-in's own background (all of it when the window is drawn nowhere).
std::string screenshot(HWND standin, long& colours) {
  POINT origin{kEmbeddedPlace.left, kEmbeddedPlace.top};
  ::ClientToScreen(standin, &origin);
  const std::vector<std::uint32_t> pixels =
      capture(RECT{origin.x, origin.y, origin.x + (kEmbeddedPlace.right - kEmbeddedPlace.left),
                   origin.y + (kEmbeddedPlace.bottom - kEmbeddedPlace.top)});
  const std::uint32_t background =
      (GetRValue(kStandinBackground) << 16) | (GetGValue(kStandinBackground) << 8) | GetBValue(kStandinBackground);
  const auto backgroundPixels = std::count(pixels.begin(), pixels.end(), background);
  colours = distinctColours(pixels);
  char text[96];
  std::snprintf(text, sizeof text, "screen colours %ld background %d%%", colours,
                static_cast<int>(100 * backgroundPixels / static_cast<long>(std::max<std::size_t>(pixels.size(), 1))));
  return text;
}

// A list view row's rectangle (client coordinates) in another process: the
// message carries a pointer, so the rectangle lives in that process's memory.
bool rowRect(HWND grid, int row, RECT& out) {
  DWORD pid = 0;
  ::GetWindowThreadProcessId(grid, &pid);
  HANDLE process = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
  if (process == nullptr) return false;
  void* remote = ::VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
  RECT asked{LVIR_BOUNDS, 0, 0, 0};
  DWORD_PTR ok = 0;
  if (remote != nullptr && ::WriteProcessMemory(process, remote, &asked, sizeof asked, nullptr)) {
    ::SendMessageTimeoutW(grid, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(remote),
                          SMTO_ABORTIFHUNG, 2000, &ok);
    if (ok != 0) ::ReadProcessMemory(process, remote, &out, sizeof out, nullptr);
  }
  if (remote != nullptr) ::VirtualFreeEx(process, remote, 0, MEM_RELEASE);
  ::CloseHandle(process);
  return ok != 0;
}

// How a review grid draws its rows, from the screen: the second row's height
// and where its text lies (dark pixels), and the colours of the grid below
// its last row (one: nothing drawn there).
std::string gridLook(HWND grid) {
  RECT row{}, last{};
  const int rows = static_cast<int>(::SendMessageW(grid, LVM_GETITEMCOUNT, 0, 0));
  if (rows < 2 || !rowRect(grid, 1, row) || !rowRect(grid, rows - 1, last)) return "rows unknown";
  RECT client;
  ::GetClientRect(grid, &client);
  POINT origin{0, 0};
  ::ClientToScreen(grid, &origin);
  // The text of the second row: the lines of pixels with dark ones, looked
  // for from four lines above the row to four below.
  const int from = std::max<int>(row.top - 4, 0), to = std::min<int>(row.bottom + 4, client.bottom);
  const std::vector<std::uint32_t> band =
      capture(RECT{origin.x + row.left, origin.y + from, origin.x + std::min(row.right, client.right), origin.y + to});
  const int width = std::min(row.right, client.right) - row.left;
  // The run of lines with dark pixels nearest the row's middle: its text (the
  // rows above and below have their own runs).
  std::vector<bool> dark(static_cast<std::size_t>(to - from), false);
  for (int y = 0; y < to - from; ++y) {
    for (int x = 0; x < width && !dark[static_cast<std::size_t>(y)]; ++x) {
      const std::uint32_t c = band[static_cast<std::size_t>(y) * width + x];
      dark[static_cast<std::size_t>(y)] = ((c >> 16) & 0xFF) + ((c >> 8) & 0xFF) + (c & 0xFF) < 300;
    }
  }
  const int middle = static_cast<int>((row.top + row.bottom) / 2) - from;
  int top = -1, bottom = -1;
  for (int d = 0; d < to - from && top < 0; ++d) {
    for (int y : {middle - d, middle + d}) {
      if (y >= 0 && y < to - from && dark[static_cast<std::size_t>(y)]) {
        top = bottom = y;
        break;
      }
    }
  }
  if (top >= 0) {
    while (top > 0 && dark[static_cast<std::size_t>(top - 1)]) --top;
    while (bottom + 1 < to - from && dark[static_cast<std::size_t>(bottom + 1)]) ++bottom;
    top += from;
    bottom += from;
  }
  char text[160];
  const int belowTop = static_cast<int>(last.bottom) + 1;
  const long below = belowTop < client.bottom - 1
                         ? distinctColours(capture(RECT{origin.x + 1, origin.y + belowTop, origin.x + client.right - 1,
                                                        origin.y + client.bottom - 1}))
                         : 0;
  std::snprintf(text, sizeof text, "row %ld-%ld text %d-%d below the rows colours %ld", row.top, row.bottom - 1, top,
                bottom, below);
  return text;
}

// Whether the program's window sits at (2, 2) of the stand-in's client area.
bool atItsPlace(HWND main, HWND standin) {
  RECT r;
  ::GetWindowRect(main, &r);
  POINT at{kEmbeddedPlace.left, kEmbeddedPlace.top};
  ::ClientToScreen(standin, &at);
  return r.left == at.x && r.top == at.y;
}

// Whether the screen shows the window at its centre (not another above it).
bool onTop(HWND window) {
  RECT r;
  ::GetWindowRect(window, &r);
  HWND there = ::WindowFromPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
  return there != nullptr && ::GetAncestor(there, GA_ROOT) == window;
}

// A window owned by the stand-in must keep over its client area: the stand-in
// is moved, minimised and restored, and each time the window must follow.
// Then the stand-in is clicked beside it: the window must stay above it.
// Returns true while this is going on.
bool checkFollowing() {
  Watch& w = *current;
  if (!w.owned || w.follow >= 5) return false;
  const DWORD now = ::GetTickCount();
  const bool late = now - w.followAsked > 5000;
  switch (w.follow) {
    case 0:
      ::GetWindowRect(w.standin, &w.standinHome);
      ::SetWindowPos(w.standin, nullptr, w.standinHome.left + 40, w.standinHome.top + 30, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
      break;
    case 1:
      if (!atItsPlace(w.main, w.standin) && !late) return true;
      w.lines.push_back(late ? "did not follow a move" : "follows a move");
      ::ShowWindow(w.standin, SW_MINIMIZE);
      break;
    case 2:
      if (::IsWindowVisible(w.main) && !late) return true;
      w.lines.push_back(late ? "stays while the generator is minimised" : "hides with the generator");
      ::ShowWindow(w.standin, SW_RESTORE);
      ::SetWindowPos(w.standin, nullptr, w.standinHome.left, w.standinHome.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      break;
    case 3:
      if (!(::IsWindowVisible(w.main) && atItsPlace(w.main, w.standin) && onTop(w.main)) && !late) return true;
      w.lines.push_back(late ? "does not show again" : "shows again");
      // A click on the stand-in beside the window brings the stand-in to the top.
      {
        POINT beside{kEmbeddedPlace.right + 20, kEmbeddedPlace.bottom + 20};
        ::ClientToScreen(w.standin, &beside);
        ::SetCursorPos(beside.x, beside.y);
        INPUT input[2] = {};
        input[0].type = input[1].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ::SendInput(2, input, sizeof(INPUT));
      }
      break;
    case 4:
      if (!onTop(w.main) && !late) return true;
      w.lines.push_back(late ? "goes under the generator when it is clicked"
                             : "stays above the generator when it is clicked");
      break;
    default: break;
  }
  ++w.follow;
  w.followAsked = now;
  return true;
}

// A mouse click at the centre of the control, as a user's.
void click(HWND control) {
  Watch& w = *current;
  RECT r;
  ::GetWindowRect(control, &r);
  const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  if (HWND there = ::WindowFromPoint(centre); there != control) {
    wchar_t cls[64] = {};
    ::GetClassNameW(there, cls, 64);
    w.lines.push_back("the button is not where the screen shows it (" + utf8(cls) + " " +
                      std::to_string(::GetDlgCtrlID(there)) + " there)");
  }
  ::SetCursorPos(centre.x, centre.y);
  INPUT input[2] = {};
  input[0].type = input[1].type = INPUT_MOUSE;
  input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ::SendInput(2, input, sizeof(INPUT));
}

void look() {
  Watch& w = *current;
  if (w.main == nullptr || !::IsWindow(w.main)) {
    w.main = nullptr;
    ::EnumChildWindows(w.standin, findMain, 0);
    if (w.main == nullptr) ::EnumWindows(findMain, 0);
  }
  if (w.main != nullptr && ::IsWindow(w.main) && ::IsWindowVisible(w.main)) {
    HWND parent = ::GetAncestor(w.main, GA_PARENT);
    w.parent = parent == w.standin ? "stand-in" : parent == ::GetDesktopWindow() ? "desktop" : "other";
    HWND owner = ::GetWindow(w.main, GW_OWNER);
    if (owner != nullptr && !w.owned) w.lines.push_back(owner == w.standin ? "owner stand-in" : "owner other");
    w.owned = owner == w.standin;
    RECT r;
    ::GetWindowRect(w.main, &r);
    ::MapWindowPoints(nullptr, w.standin, reinterpret_cast<POINT*>(&r), 2);
    char text[96];
    std::snprintf(text, sizeof text, "place %ld,%ld size %ldx%ld", r.left, r.top, r.right - r.left, r.bottom - r.top);
    w.place = text;
    // The buttons as the window shows them before the one pressed acts.
    if (!w.pressed) {
      std::snprintf(text, sizeof text, "buttons exportar=%d importar=%d", shows(button(w.main, kIdExport)) ? 1 : 0,
                    shows(button(w.main, kIdImport)) ? 1 : 0);
      w.buttons = text;
    }
    if (w.shownAt == 0) {
      w.shownAt = ::GetTickCount();
      // At once, for a screenshot taken meanwhile.
      std::printf("case %d: shown\n", w.number);
      std::fflush(stdout);
    }
  }
  std::erase_if(w.answered, [](HWND box) { return !::IsWindow(box); });
  ::EnumWindows(answerBox, 0);
  driveReview();
  const bool ready = w.shownAt != 0 && ::GetTickCount() - w.shownAt > 500u + 1000u * w.what.keepSeconds &&
                     ::IsWindowEnabled(w.main) && !boxShowing();
  // Once the window has painted: what the screen shows of it over the
  // stand-in, then (an owned window) whether it follows the stand-in.
  if (!w.pressed && ready && w.shot == 0) {
    if (w.parent == "stand-in" || w.owned) {
      // Taken again while the screen shows few colours, for five seconds:
      // the window may not have painted yet.
      long colours = 0;
      const std::string seen = screenshot(w.standin, colours);
      if (colours < 100 && ::GetTickCount() - w.shownAt < 5000) return;
      w.lines.push_back(seen);
    }
    w.shot = 1;
    return;
  }
  if (!w.pressed && ready && checkFollowing()) return;
  // Once the window is up (and start-up's boxes are answered), the folder.
  if (!w.pressed && ready && w.folderStep < 2) {
    openFolder();
    return;
  }
  // Then the button.
  if (!w.pressed && ready) {
    w.pressed = true;
    const int id = w.what.button == L"exportar"   ? kIdExport
                   : w.what.button == L"importar" ? kIdImport
                   : w.what.button == L"salir"    ? kIdClose
                                                  : 0;
    if (id != 0) {
      click(button(w.main, id));
    } else {
      ::PostMessageW(w.main, WM_CLOSE, 0, 0);
    }
  }
}

LRESULT CALLBACK standinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    HBRUSH dark = ::CreateSolidBrush(kStandinBackground);
    ::FillRect(reinterpret_cast<HDC>(wParam), &r, dark);
    ::DeleteObject(dark);
    return 1;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

Case parseCase(const std::wstring& text) {
  Case c;
  std::wstring rest = text;
  if (const auto slash = rest.find(L'/'); slash != std::wstring::npos) {
    c.keepSeconds = _wtoi(rest.substr(slash + 1).c_str());
    rest.resize(slash);
  }
  if (const auto colon = rest.find(L':'); colon != std::wstring::npos) {
    c.button = rest.substr(colon + 1);
    rest.resize(colon);
  }
  if (const auto plus = rest.find(L'+'); plus != std::wstring::npos) {
    c.folder = rest.substr(plus + 1);
    rest.resize(plus);
  }
  if (const auto at = rest.find(L'@'); at != std::wstring::npos) {
    c.handle = rest.substr(at + 1);
    rest.resize(at);
  }
  c.mode = rest;
  return c;
}

std::wstring folderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

int runCase(HINSTANCE instance, const std::wstring& program, const Case& what, int number) {
  RECT frame{0, 0, 640, 360};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND standin =
      ::CreateWindowExW(0, L"THGeneratorStandin", L"Horvex (stand-in)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  ::ShowWindow(standin, SW_SHOW);
  ::UpdateWindow(standin);

  wchar_t hex[32];
  std::swprintf(hex, 32, L"%llX", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(standin)));
  const std::wstring handle = what.handle.empty() ? std::wstring(hex) : what.handle;
  // The mode "-" starts the program without parameters (standalone).
  std::wstring command = L"\"" + program + L"\"";
  if (what.mode != L"-") command += L" " + what.mode + L" " + handle;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  const std::wstring folder = folderOf(program);
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si,
                        &pi)) {
    std::printf("case %d: cannot start the program (error %lu)\n", number, ::GetLastError());
    ::DestroyWindow(standin);
    return 1;
  }
  Watch watch;
  watch.pid = pi.dwProcessId;
  watch.standin = standin;
  watch.what = what;
  watch.number = number;
  watch.folderStep = what.folder.empty() ? 2 : 0;
  current = &watch;
  const DWORD started = ::GetTickCount();
  // Watch until the program ends (two minutes at most).
  for (;;) {
    const DWORD wait = ::MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, 100, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) break;
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
    look();
    if (::GetTickCount() - started > 120000) {
      watch.lines.push_back("timeout: the program was ended after two minutes");
      ::TerminateProcess(pi.hProcess, 99);
      ::WaitForSingleObject(pi.hProcess, 5000);
      break;
    }
  }
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  current = nullptr;

  std::printf("case %d: parent %s\n", number, watch.parent.c_str());
  if (!watch.place.empty()) std::printf("case %d: %s\n", number, watch.place.c_str());
  if (!watch.buttons.empty()) std::printf("case %d: %s\n", number, watch.buttons.c_str());
  for (const std::string& line : watch.lines) std::printf("case %d: %s\n", number, line.c_str());
  std::printf("case %d: exit %lu\n", number, code);
  const std::wstring ini = folder + L"\\Horvex.ini";
  wchar_t value[64] = {};
  ::GetPrivateProfileStringW(L"Transformadores", L"Transformado", L"(none)", value, 64, ini.c_str());
  std::printf("case %d: Transformado=%s\n", number, utf8(value).c_str());
  std::fflush(stdout);
  ::DestroyWindow(standin);
  return 0;
}

// A program run between two cases (a command line), waited for.
int runBetween(const std::wstring& commandLine, int number) {
  std::wstring command = commandLine;
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    std::printf("case %d: cannot start %s (error %lu)\n", number, utf8(commandLine).c_str(), ::GetLastError());
    return 1;
  }
  ::WaitForSingleObject(pi.hProcess, 120000);
  DWORD code = 0;
  ::GetExitCodeProcess(pi.hProcess, &code);
  ::CloseHandle(pi.hProcess);
  ::CloseHandle(pi.hThread);
  std::printf("case %d: ran, exit %lu\n", number, code);
  std::fflush(stdout);
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: generator_window PROGRAM MODE[@HANDLE][:BUTTON][/SECONDS]...\n");
    return 2;
  }
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = standinProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"THGeneratorStandin";
  ::RegisterClassExW(&wc);
  wchar_t full[MAX_PATH];
  ::GetFullPathNameW(argv[1], MAX_PATH, full, nullptr);
  int status = 0;
  for (int i = 2; i < argc; ++i) {
    if (argv[i][0] == L'!') {
      status |= runBetween(argv[i] + 1, i - 1);
    } else {
      status |= runCase(instance, full, parseCase(argv[i]), i - 1);
    }
  }
  return status;
}
