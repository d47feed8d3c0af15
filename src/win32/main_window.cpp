/*
 * Builds the program's main window: a fixed 599 by 308 client area holding three gradient panels
 * (bottom, export, import) whose controls are made here. The panels send their controls'
 * notifications to MainWindow::handle. User actions leave through the optional callbacks in
 * MainWindowHandlers, and callers push folders, drives, centres and progress in through the
 * setters. run() is the message loop: translateKeys first, then the dialog manager, then normal
 * dispatch. The window can stand alone, become a child of the generator's window, or, under Wine,
 * float over that window as an owned popup that a timer keeps in place. Closing hides the window
 * and destroys it later from the queue, and WM_DESTROY ends run().
 */
#include "win32/main_window.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "shell/shell_texts.h"
#include "win32/drawn_text.h"
#include "win32/glyph_button.h"
#include "win32/gradient_panel.h"
#include "win32/text.h"
#include "win32/wine.h"

namespace th::win32 {

namespace {

namespace texts = th::shell;

constexpr const wchar_t* kClassName = L"TExportarDatos";
// The panels tile this area. The bottom panel starts at 127 and is 181 high (127 + 181 = 308). The
// export panel covers x 0 to 299 and the import panel x 299 to 599.
constexpr int kClientWidth = 599, kClientHeight = 308;
// This is both the height of the two top panels and the top edge of the bottom panel.
constexpr int kBottomTop = 127;
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kLime = RGB(0, 255, 0);
// The bottom panel's label that shows the step of a run (after Label1 and Label2).
constexpr std::size_t kProgressLabel = 2;

// Posted instead of calling DestroyWindow directly, so the window is destroyed only after the
// handler running now has returned.
constexpr UINT kDestroyLater = WM_APP + 1;
// Under Wine, embedded: how often the window checks where the generator's
// window is (it may be moved, minimised or closed by another program).
constexpr UINT_PTR kFollowTimer = 1;
// At 50 milliseconds the position is checked twenty times a second.
constexpr UINT kFollowMilliseconds = 50;

// The constructor passes the same styles to AdjustWindowRectEx, so the client area comes out at
// exactly kClientWidth by kClientHeight.
constexpr DWORD kStandaloneStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kStandaloneExStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

// Called for a matching font family: it sets the caller's flag and returns 0, which stops the
// enumeration after the first match.
int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

// The face where the system has it, else its metric-compatible stand-in (a
// system without Arial, such as Wine without Microsoft's fonts).
const wchar_t* faceOrStandIn(const wchar_t* face, const wchar_t* standIn) {
  // With DEFAULT_CHARSET, a family matches whatever its character set is. If neither name is
  // found, the first name is returned, and CreateFontW then picks the nearest font itself.
  HDC dc = ::GetDC(nullptr);
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  ::EnumFontFamiliesExW(dc, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
  if (!found) {
    lstrcpynW(wanted.lfFaceName, standIn, LF_FACESIZE);
    bool standInFound = false;
    ::EnumFontFamiliesExW(dc, &wanted, noteFamily, reinterpret_cast<LPARAM>(&standInFound), 0);
    if (standInFound) face = standIn;
  }
  ::ReleaseDC(nullptr, dc);
  return face;
}

// A negative height asks for a character height of pixelHeight pixels, not a cell height. FF_SWISS
// points font matching to a sans-serif family when the face is missing.
HFONT font(const wchar_t* face, int pixelHeight, bool bold) {
  return ::CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face);
}

// The widest item of a combo box in font f, in pixels.
int widestItem(HWND box, HDC dc, HFONT f) {
  // The font is selected into dc only while measuring and then restored. Items with no text are
  // skipped, and an empty box gives 0.
  const HGDIOBJ old = ::SelectObject(dc, f);
  int widest = 0;
  const int count = static_cast<int>(::SendMessageW(box, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // The buffer is one longer than the item's length, to hold the terminating null.
    std::wstring text(static_cast<std::size_t>(::SendMessageW(box, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    const int length = static_cast<int>(::SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data())));
    SIZE size{};
    if (length > 0 && ::GetTextExtentPoint32W(dc, text.c_str(), length, &size)) widest = std::max(widest, int(size.cx));
  }
  ::SelectObject(dc, old);
  return widest;
}

// An editable combo box shows a chosen item whole only when it fits its edit
// field; otherwise the edit scrolls to the item's end ("STELLANO"). What
// stands for MS Sans Serif (Wine's own face, say) may be wider than it: the
// box then gets a font of the same height narrowed until its widest item
// fits. Returns that font, for the caller to delete, or nullptr when the
// box's own font fits.
HFONT narrowedToFit(HWND box, HFONT f) {
  // The edit field is hwndItem. A combo box without one (a drop-down list) is never narrowed.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!::GetComboBoxInfo(box, &info) || info.hwndItem == nullptr) return nullptr;
  RECT field{};
  ::GetClientRect(info.hwndItem, &field);
  const auto margins = static_cast<DWORD>(::SendMessageW(info.hwndItem, EM_GETMARGINS, 0, 0));
  // Room for the caret after the text too.
  const int room = int(field.right - field.left) - LOWORD(margins) - HIWORD(margins) - 2;
  HDC dc = ::GetDC(box);
  HFONT narrowed = nullptr;
  const int natural = widestItem(box, dc, f);
  // Narrowing is tried only when the widest item overflows and the field has room at all.
  if (natural > room && room > 0) {
    LOGFONTW look{};
    ::GetObjectW(f, sizeof look, &look);
    TEXTMETRICW metrics{};
    const HGDIOBJ old = ::SelectObject(dc, f);
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    // Only an outline face narrows; a bitmap face has one width.
    look.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    // The first width tried scales the average character width by room over natural, multiplying
    // before dividing. For example, 6 * 81 / 100 gives 4. Each candidate that still overflows is
    // deleted and one pixel narrower is tried, down to 1. If no width fits, nullptr is returned.
    for (int width = std::max(1, int(metrics.tmAveCharWidth) * room / natural); width > 0 && narrowed == nullptr;
         --width) {
      look.lfWidth = width;
      HFONT candidate = ::CreateFontIndirectW(&look);
      if (candidate != nullptr && widestItem(box, dc, candidate) <= room) {
        narrowed = candidate;
      } else if (candidate != nullptr) {
        ::DeleteObject(candidate);
      }
    }
  }
  ::ReleaseDC(box, dc);
  return narrowed;
}

// Converts left, top, width and height to a RECT. For example, box(0, 127, 599, 181) gives {0,
// 127, 599, 308}.
RECT box(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

// WS_CHILD and WS_VISIBLE are always added. The id goes in the HMENU slot, which is where
// GetDlgItem finds it. The font is set without a redraw.
HWND child(HWND parent, const wchar_t* className, const wchar_t* text, DWORD style, DWORD exStyle, const RECT& r,
           int id, HFONT f) {
  HWND hwnd =
      ::CreateWindowExW(exStyle, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  ::SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(f), FALSE);
  return hwnd;
}

// A combo box whose closed field is height pixels high, as designed.
HWND combo(HWND parent, DWORD style, const RECT& r, int id, HFONT f, int itemHeight) {
  // A combo box's window height includes its dropped list, so the window is 200 pixels high. The
  // closed field is set with CB_SETITEMHEIGHT -1: a 20-pixel design leaves 14 for the field,
  // because the border takes 6. wParam 0 sets the height of the list items.
  RECT dropped = r;
  dropped.bottom = r.top + 200;
  HWND hwnd = child(parent, L"COMBOBOX", L"", style | WS_VSCROLL | WS_TABSTOP, 0, dropped, id, f);
  ::SendMessageW(hwnd, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), (r.bottom - r.top) - 6);
  ::SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, itemHeight);
  return hwnd;
}

// Draws a 16-pixel folder: a tabbed outline, pale when open and deeper yellow when closed, with a
// front flap when open. Brush and pen are deselected before they are deleted, because GDI does not
// delete objects still selected into a DC.
void drawFolderGlyph(HDC dc, int x, int y, bool open) {
  HBRUSH fill = ::CreateSolidBrush(open ? RGB(255, 255, 160) : RGB(255, 224, 96));
  HPEN pen = ::CreatePen(PS_SOLID, 1, RGB(128, 128, 0));
  HGDIOBJ oldBrush = ::SelectObject(dc, fill);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  const POINT tab[] = {{x + 1, y + 3},  {x + 5, y + 3},   {x + 6, y + 4},
                       {x + 13, y + 4}, {x + 13, y + 12}, {x + 1, y + 12}};
  ::Polygon(dc, tab, 6);
  if (open) {
    const POINT flap[] = {{x + 1, y + 12}, {x + 4, y + 7}, {x + 15, y + 7}, {x + 13, y + 12}};
    ::Polygon(dc, flap, 4);
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(fill);
  ::DeleteObject(pen);
}

// Name of the window property that holds the edit box's previous window procedure.
constexpr const wchar_t* kEditProc = L"THEditProc";

// A read-only edit box whose bold text is drawn as drawn_text.h says.
LRESULT CALLBACK boldEditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The previous procedure is read from the property on every message. Only WM_PAINT is replaced:
  // it fills white and draws the window text in the edit's font, in black. On WM_NCDESTROY the
  // previous procedure and property are removed before the message goes on.
  auto original = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kEditProc));
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(hwnd, &ps);
    RECT client;
    ::GetClientRect(hwnd, &client);
    ::FillRect(dc, &client, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = ::SelectObject(dc, font);
    ::SetTextColor(dc, kBlack);
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
    // The edit box's own margins: a pixel and the font's left bearing.
    RECT box = client;
    box.left += 2;
    // Long folder paths end in an ellipsis instead of scrolling, and the text is centred
    // vertically.
    drawLine(dc, text, box, DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    ::SelectObject(dc, old);
    ::EndPaint(hwnd, &ps);
    return 0;
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ::RemovePropW(hwnd, kEditProc);
  }
  return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// The edit is given boldEditProc only when drawsBoldTwice reports true for its font on its own DC.
// Otherwise the edit keeps painting itself.
void paintBoldTwice(HWND edit) {
  HDC dc = ::GetDC(edit);
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
  const bool twice = drawsBoldTwice(dc);
  ::SelectObject(dc, old);
  ::ReleaseDC(edit, dc);
  if (!twice) return;
  ::SetPropW(edit, kEditProc, reinterpret_cast<HANDLE>(::GetWindowLongPtrW(edit, GWLP_WNDPROC)));
  ::SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(boldEditProc));
}

}  // namespace

// Order matters here. Both window classes must exist before any window is made, and the fonts and
// white_ before any control uses them. The window is created without WS_VISIBLE, and the panels
// need hwnd_ as their parent. windowProc already sets hwnd_ during WM_NCCREATE, so messages sent
// during creation reach handle.
MainWindow::MainWindow(HINSTANCE instance, MainWindowHandlers handlers)
    : instance_(instance), handlers_(std::move(handlers)) {
  registerGradientPanel(instance_);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!::GetClassInfoExW(instance_, kClassName, &wc)) {
    wc.lpfnWndProc = windowProc;
    wc.hInstance = instance_;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour index plus one is how a class background names a system colour brush.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
  }
  createFonts();
  white_ = ::CreateSolidBrush(RGB(255, 255, 255));
  // The frame rectangle is grown so the client area is exactly 599 by 308.
  RECT frame{0, 0, kClientWidth, kClientHeight};
  ::AdjustWindowRectEx(&frame, kStandaloneStyle, FALSE, kStandaloneExStyle);
  const std::wstring caption = wide(texts::kMainWindowCaption);
  hwnd_ =
      ::CreateWindowExW(kStandaloneExStyle, kClassName, caption.c_str(), kStandaloneStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance_, this);
  // Tab order: the panels in their order (bottom, export, import), the
  // controls of each in the order they are made.
  buildBottomPanel();
  buildExportPanel();
  buildImportPanel();
}

// The window and its controls go first, so no control still uses a font when it is deleted.
// languageFont_ stays null when no narrowing was needed.
MainWindow::~MainWindow() {
  destroy();
  for (HFONT f : {windowFont_, arial11_, arial11Bold_, arial12Bold_, arial13Bold_, sansBold_, languageFont_})
    if (f != nullptr) ::DeleteObject(f);
  if (white_ != nullptr) ::DeleteObject(white_);
}

void MainWindow::createFonts() {
  windowFont_ = font(L"MS Sans Serif", 11, false);
  sansBold_ = font(L"MS Sans Serif", 11, true);
  // The Arial family is looked up once and shared by the four Arial sizes.
  const wchar_t* arial = faceOrStandIn(L"Arial", L"Liberation Sans");
  arial11_ = font(arial, 11, false);
  arial11Bold_ = font(arial, 11, true);
  arial12Bold_ = font(arial, 12, true);
  arial13Bold_ = font(arial, 13, true);
}

// Labels are added in index order, and index 2, the empty wrapped label, is kProgressLabel. The
// colours run from 0xC2CDFE at the bottom, through 0xCFF2FE at half height, to 0xCCD8E6 at the
// top. hwnd_ is the owner, so the controls' notifications reach handle.
void MainWindow::buildBottomPanel() {
  HWND p = panels_[0] =
      createGradientPanel(hwnd_, hwnd_, box(0, kBottomTop, 599, 181),
                          {RGB(0xC2, 0xCD, 0xFE), RGB(0xCF, 0xF2, 0xFE), RGB(0xCC, 0xD8, 0xE6), RGB(0xCC, 0xD8, 0xE6)});
  addPanelLabel(p, {box(15, 7, 238, 14), wide(texts::kLabel1), arial11_, kBlue, false});
  addPanelLabel(p, {box(303, 10, 84, 14), wide(texts::kLabel2), arial11_, kBlue, false});
  addPanelLabel(p, {box(304, 152, 285, 28), L"", arial11Bold_, kBlue, true});
  // It shows the folder list's folder; the runs read the folder list.
  HWND folderBox = child(p, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY, WS_EX_CLIENTEDGE,
                         box(15, 23, 220, 22), kIdFolderEdit, arial11Bold_);
  paintBoldTwice(folderBox);
  // The list is owner-drawn with strings kept. WM_DRAWITEM takes each row's indent and glyph from
  // folderRows_ by item index, and each row is 16 pixels high.
  HWND folders =
      child(p, L"LISTBOX", L"",
            WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
            WS_EX_CLIENTEDGE, box(14, 48, 220, 105), kIdFolderList, arial11Bold_);
  ::SendMessageW(folders, LB_SETITEMHEIGHT, 0, 16);
  // The drive list is owner-drawn so its items show in bold (see WM_DRAWITEM): the field is 20
  // pixels high and the items 16.
  combo(p, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, box(12, 157, 222, 20), kIdDriveList, arial11Bold_,
        16);
  combo(p, CBS_DROPDOWNLIST, box(304, 32, 145, 21), kIdCentreList, windowFont_, 13);
  const std::wstring salir = wide(texts::kCloseButton), help = wide(texts::kHelpButton);
  createButton(p, kIdClose, salir.c_str(), box(304, 72, 89, 25), Glyph::Close, windowFont_);
  createButton(p, kIdHelp, help.c_str(), box(312, 118, 75, 21), Glyph::None, windowFont_);
}

// The export panel runs from 0xFFEEDD at the top, through white at half height, to 0xF9D37D at the
// bottom.
void MainWindow::buildExportPanel() {
  HWND p = panels_[1] =
      createGradientPanel(hwnd_, hwnd_, box(0, 0, 299, kBottomTop),
                          {RGB(0xF9, 0xD3, 0x7D), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xEE, 0xDD), kLime});
  const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
  addPanelLabel(p, {box(23, 3, 257, 34), wide(texts::kLabel8), arial13Bold_, kBlue, true});
  addPanelLabel(p, {box(2, 34, 296, 36), wide(texts::kLabel3), arial12Bold_, windowText, true});
  addPanelLabel(p, {box(6, 71, 183, 13), wide(texts::kLabel9), sansBold_, kRed, true});
  // Tab order inside the panel: the button first, then the language.
  const std::wstring accept = wide(texts::kAcceptCaption);
  createButton(p, kIdExport, accept.c_str(), box(71, 90, 89, 25), Glyph::Check, windowFont_);
  // The field can be edited as well as chosen from, so language() reads its window text and not a
  // selection index.
  HWND language = combo(p, CBS_DROPDOWN | CBS_AUTOHSCROLL, box(193, 66, 93, 21), kIdLanguage, sansBold_, 13);
  for (const char* item : {texts::kValencian, texts::kCastilian}) {
    const std::wstring w = wide(item);
    ::SendMessageW(language, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  // The starting text is set as window text; no item is selected.
  const std::wstring initial = wide(texts::kValencian);
  ::SetWindowTextW(language, initial.c_str());
  // Narrowing measures the items, so it must follow CB_ADDSTRING. The destructor deletes the
  // returned font.
  languageFont_ = narrowedToFit(language, sansBold_);
  if (languageFont_ != nullptr) {
    ::SendMessageW(language, WM_SETFONT, reinterpret_cast<WPARAM>(languageFont_), FALSE);
    // A new font sets the field's height anew: back to the design's.
    ::SendMessageW(language, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 21 - 6);
    ::SendMessageW(language, CB_SETITEMHEIGHT, 0, 13);
  }
}

// Same colours as the export panel, 300 wide from x 299, so the two meet at the panel border and
// end at 599.
void MainWindow::buildImportPanel() {
  HWND p = panels_[2] =
      createGradientPanel(hwnd_, hwnd_, box(299, 0, 300, kBottomTop),
                          {RGB(0xF9, 0xD3, 0x7D), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xEE, 0xDD), kLime});
  const COLORREF windowText = ::GetSysColor(COLOR_WINDOWTEXT);
  addPanelLabel(p, {box(6, 0, 281, 25), wide(texts::kLabel4), arial13Bold_, windowText, true});
  addPanelLabel(p, {box(9, 17, 275, 48), wide(texts::kLabel5), arial12Bold_, kRed, true});
  addPanelLabel(p, {box(9, 86, 281, 65), wide(texts::kLabel6), arial12Bold_, kRed, true});
  const std::wstring accept = wide(texts::kAcceptCaption);
  createButton(p, kIdImport, accept.c_str(), box(92, 57, 89, 25), Glyph::Check, windowFont_);
}

// The controls are children of the panels, not of hwnd_, so each panel is searched in turn and the
// first match wins. An id found in no panel gives nullptr.
HWND MainWindow::control(ControlId id) const {
  for (HWND p : panels_) {
    if (HWND c = ::GetDlgItem(p, id)) return c;
  }
  return nullptr;
}

// Off Wine, the window loses its frame and becomes a child at (2, 2) in the parent's client area.
// SWP_FRAMECHANGED makes the new styles take effect.
void MainWindow::embedInto(HWND parent) {
  if (runningUnderWine()) {
    floatOver(parent);
    return;
  }
  ::SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
  ::SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, WS_EX_CONTROLPARENT);
  ::SetParent(hwnd_, parent);
  ::SetWindowPos(hwnd_, HWND_TOP, 2, 2, kClientWidth, kClientHeight, SWP_FRAMECHANGED | SWP_NOACTIVATE);
}

// Wine gives a child window whose parent belongs to another process nothing
// to draw on, so there the window is a top-level one without frame, owned by
// the generator's window: the system keeps it above its owner (and with it
// below other programs' windows), out of the task bar, and hides it with its
// owner. A timer keeps it over the owner's client area at (2, 2).
void MainWindow::floatOver(HWND generator) {
  // A non-null generator_ also makes show() call followGenerator. followGenerator runs once now
  // and then on every timer tick.
  generator_ = generator;
  ::SetWindowLongPtrW(hwnd_, GWL_STYLE, WS_POPUP | WS_CLIPCHILDREN);
  ::SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, WS_EX_CONTROLPARENT | WS_EX_TOOLWINDOW);
  // The owner of a top-level window (GWLP_HWNDPARENT names the owner there).
  ::SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(generator));
  ::SetWindowPos(hwnd_, nullptr, 0, 0, kClientWidth, kClientHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  followGenerator();
  ::SetTimer(hwnd_, kFollowTimer, kFollowMilliseconds, nullptr);
}

// Checks run in this order: is the generator's window gone, then is it minimised or hidden, then
// the position, visibility and Z order. While the window is disabled, a missing generator only
// ends this tick; the next tick tries again.
void MainWindow::followGenerator() {
  if (!::IsWindow(generator_)) {
    // The generator's window is gone, as a child would go with its parent:
    // once no run, box or review is at work (the window is enabled then).
    if (::IsWindowEnabled(hwnd_)) {
      ::KillTimer(hwnd_, kFollowTimer);
      ::ShowWindow(hwnd_, SW_HIDE);
      ::PostMessageW(hwnd_, kDestroyLater, 0, 0);
    }
    return;
  }
  if (::IsIconic(generator_) || !::IsWindowVisible(generator_)) {
    if (::IsWindowVisible(hwnd_)) ::ShowWindow(hwnd_, SW_HIDE);
    return;
  }
  // The generator's client point (2, 2) becomes screen coordinates. If its client origin is at
  // (100, 200), the window goes to (102, 202), and it is moved only when its position differs.
  POINT at{2, 2};
  ::ClientToScreen(generator_, &at);
  RECT now;
  ::GetWindowRect(hwnd_, &now);
  if (now.left != at.x || now.top != at.y)
    ::SetWindowPos(hwnd_, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  // The window reappears only after show() has been called, and without taking activation.
  if (shown_ && !::IsWindowVisible(hwnd_)) ::ShowWindow(hwnd_, SW_SHOWNA);
  // Wine does not raise another program's owned windows with their owner when
  // the owner comes to the top (a click on it, a restore): the window goes
  // back just above it, below whatever else is above it.
  bool below = false;
  // Walks the windows above this one. Finding the generator among them means this window has
  // fallen below its owner.
  for (HWND w = ::GetWindow(hwnd_, GW_HWNDPREV); w != nullptr && !below; w = ::GetWindow(w, GW_HWNDPREV))
    below = w == generator_;
  if (below) {
    HWND above = ::GetWindow(generator_, GW_HWNDPREV);
    // The window is placed just under whatever lies directly above the generator, which puts it
    // right above the generator. When nothing is above the generator, or that window is topmost,
    // it goes to HWND_TOP instead.
    if (above == nullptr || (::GetWindowLongPtrW(above, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0) above = HWND_TOP;
    ::SetWindowPos(hwnd_, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// One top panel is hidden and the other widened to the full 599 by 127. Any other value leaves
// both panels as built.
void MainWindow::showTopPanels(TopPanels panels) {
  if (panels == TopPanels::ImportOnly) {
    ::ShowWindow(panels_[1], SW_HIDE);
    ::MoveWindow(panels_[2], 0, 0, kClientWidth, kBottomTop, TRUE);
  } else if (panels == TopPanels::ExportOnly) {
    ::ShowWindow(panels_[2], SW_HIDE);
    ::MoveWindow(panels_[1], 0, 0, kClientWidth, kBottomTop, TRUE);
  }
}

void MainWindow::show() {
  // Set before followGenerator, so that call may show the window itself. Focus then goes to the
  // folder box.
  shown_ = true;
  if (generator_ != nullptr) followGenerator();
  ::ShowWindow(hwnd_, SW_SHOW);
  ::UpdateWindow(hwnd_);
  ::SetFocus(control(kIdFolderEdit));
}

// Painted at once, so the new path shows even when the caller then works without pumping messages.
void MainWindow::setFolderText(const std::string& folder) {
  const std::wstring w = wide(folder);
  ::SetWindowTextW(control(kIdFolderEdit), w.c_str());
  ::UpdateWindow(control(kIdFolderEdit));
}

void MainWindow::setFolderRows(const std::vector<FolderRow>& rows, int current) {
  HWND list = control(kIdFolderList);
  // Rows are stored before the strings are added, because WM_DRAWITEM looks up folderRows_ by
  // index. Redraw stays off while the list is refilled.
  folderRows_ = rows;
  ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (const FolderRow& row : rows) {
    const std::wstring w = wide(row.name);
    ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
  ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  ::InvalidateRect(list, nullptr, TRUE);
  // Painted now: the working copy of the folder is made before the window
  // goes back to its messages.
  ::UpdateWindow(list);
}

void MainWindow::setDrives(const std::vector<std::string>& drives, int current) {
  HWND list = control(kIdDriveList);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& d : drives) {
    const std::wstring w = wide(d);
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  // A current of -1 leaves no drive selected, since CB_SETCURSEL with -1 clears the selection.
  setDriveIndex(current);
}

void MainWindow::setDriveIndex(int current) {
  ::SendMessageW(control(kIdDriveList), CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

void MainWindow::setCentres(const std::vector<std::string>& codes, int current) {
  HWND list = control(kIdCentreList);
  ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& code : codes) {
    const std::wstring w = wide(code);
    ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
}

namespace {
// The buffer holds the text and its null. It is cut to the count GetWindowTextW returns before
// being converted to UTF-8.
std::string windowText(HWND hwnd) {
  const int n = ::GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
  const int got = ::GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(static_cast<std::size_t>(got));
  return narrow(text);
}
}  // namespace

// For a drop-down list, the window text is the selected item's text, or empty when nothing is
// selected.
std::string MainWindow::centre() const { return windowText(control(kIdCentreList)); }

std::string MainWindow::language() const { return windowText(control(kIdLanguage)); }

// Updates the bottom panel's third label, which setPanelLabelText repaints at once.
void MainWindow::setProgress(const std::string& step) { setPanelLabelText(panels_[0], kProgressLabel, wide(step)); }

// busy_ is read by WM_SETCURSOR, so the wait cursor stays while the mouse moves over the window.
void MainWindow::setBusy(bool on) {
  busy_ = on;
  ::SetCursor(::LoadCursorW(nullptr, on ? IDC_WAIT : IDC_ARROW));
}

// Removes every queued keyboard message, then every mouse message, for all of this thread's
// windows. Input made while a run was busy is therefore discarded.
void MainWindow::dropQueuedInput() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {}
  while (::PeekMessageW(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) {}
}

void MainWindow::destroy() {
  // destroyed_ is set in WM_DESTROY, so the destructor after a close, or a second kDestroyLater,
  // does not destroy the window again.
  if (hwnd_ != nullptr && !destroyed_ && ::IsWindow(hwnd_)) ::DestroyWindow(hwnd_);
}

// A focused button is clicked. Without one, Export is pressed when its panel is visible, else
// Import when its panel is visible, else nothing happens.
void MainWindow::pressDefaultButton() {
  HWND focus = ::GetFocus();
  for (ControlId id : {kIdExport, kIdImport, kIdClose, kIdHelp}) {
    if (focus != nullptr && focus == control(id)) {
      onCommand(id, BN_CLICKED);
      return;
    }
  }
  if (::IsWindowVisible(panels_[1])) {
    onCommand(kIdExport, BN_CLICKED);
  } else if (::IsWindowVisible(panels_[2])) {
    onCommand(kIdImport, BN_CLICKED);
  }
}

void MainWindow::onCommand(int id, int code) {
  // Handlers left empty are skipped.
  const auto call = [](const std::function<void()>& f) {
    if (f) f();
  };
  switch (id) {
    case kIdExport:
      if (code == BN_CLICKED) call(handlers_.exportClicked);
      break;
    case kIdImport:
      if (code == BN_CLICKED) call(handlers_.importClicked);
      break;
    case kIdClose:
      if (code == BN_CLICKED) call(handlers_.closeClicked);
      break;
    case kIdHelp:
      if (code == BN_CLICKED) call(handlers_.helpClicked);
      break;
    case kIdFolderList:
      if (code == LBN_DBLCLK && handlers_.folderOpened) {
        const auto row = static_cast<int>(::SendMessageW(control(kIdFolderList), LB_GETCURSEL, 0, 0));
        // LB_GETCURSEL gives -1 when no row is selected, and then nothing is opened.
        if (row >= 0) handlers_.folderOpened(row);
      }
      break;
    case kIdDriveList:
      // CBN_SELENDOK arrives when the user accepts a choice, not while browsing the list.
      if (code == CBN_SELENDOK && handlers_.driveChosen) {
        const auto index = static_cast<int>(::SendMessageW(control(kIdDriveList), CB_GETCURSEL, 0, 0));
        if (index >= 0) handlers_.driveChosen(index);
      }
      break;
    // IsDialogMessageW turns Enter into IDOK when no control claims it.
    case IDOK: pressDefaultButton(); break;
    default: break;
  }
}

// Keys the dialog manager would take otherwise: F1 (help), Alt+S (Salir),
// Enter in the folder list or the drive list (open the folder, nothing else).
bool MainWindow::translateKeys(MSG& msg) {
  // Runs before IsDialogMessageW, so these keys never reach the dialog manager.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
    onCommand(kIdHelp, BN_CLICKED);
    return true;
  }
  // Alt+S arrives as WM_SYSCHAR with the letter, in either case.
  if (msg.message == WM_SYSCHAR && (msg.wParam == L's' || msg.wParam == L'S')) {
    onCommand(kIdClose, BN_CLICKED);
    return true;
  }
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
    if (msg.hwnd == control(kIdFolderList)) {
      onCommand(kIdFolderList, LBN_DBLCLK);
      return true;
    }
    // While the drive list is dropped down, Enter goes on, so the list can accept the highlighted
    // item itself.
    if (msg.hwnd == control(kIdDriveList) && !::SendMessageW(control(kIdDriveList), CB_GETDROPPEDSTATE, 0, 0)) {
      onCommand(kIdDriveList, CBN_SELENDOK);
      return true;
    }
  }
  return false;
}

int MainWindow::run() {
  MSG msg;
  // GetMessageW returns 0 for WM_QUIT and -1 on error, and both end the loop. wParam then holds
  // PostQuitMessage's code, 0.
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (translateKeys(msg)) continue;
    // The dialog manager gives Tab, arrows and Enter their dialog meaning, but only while the
    // window exists.
    if (hwnd_ != nullptr && !destroyed_ && ::IsDialogMessageW(hwnd_, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages before WM_NCCREATE find no pointer and go to DefWindowProcW. Setting hwnd_ here lets
  // handle use it during creation.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<MainWindow*>(create->lpCreateParams)->hwnd_ = hwnd;
  }
  auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Most of these come from the panels' forwarding. The low word is the control id and the high
    // word the notification code.
    case WM_COMMAND: onCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_BUTTON) {
        // Export gets the default frame while its panel is visible, and Import once the export
        // panel is hidden.
        const bool isDefault = (item.CtlID == kIdExport && ::IsWindowVisible(panels_[1])) ||
                               (item.CtlID == kIdImport && !::IsWindowVisible(panels_[1]));
        drawButton(item, isDefault);
        return TRUE;
      }
      if (item.CtlType == ODT_COMBOBOX) {
        // The drive list, drawn for its bold text.
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // itemID is -1 when the box has no item to show, and then only the background and focus
        // are drawn.
        if (item.itemID != static_cast<UINT>(-1)) {
          const auto length = ::SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
          // A negative CB_ERR length is treated as 0.
          std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
          ::SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
          text.resize(static_cast<std::size_t>(length > 0 ? length : 0));
          ::SetTextColor(item.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack);
          ::SetBkMode(item.hDC, TRANSPARENT);
          RECT box = item.rcItem;
          box.left += 2;
          drawLine(item.hDC, text, box, DT_VCENTER | DT_NOPREFIX);
        }
        if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
        return TRUE;
      }
      if (item.CtlType == ODT_LISTBOX && item.itemID != static_cast<UINT>(-1)) {
        const bool selected = (item.itemState & ODS_SELECTED) != 0;
        ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        // Rows beyond folderRows_ get only their background and focus.
        if (item.itemID < folderRows_.size()) {
          const FolderRow& row = folderRows_[item.itemID];
          // Each level indents 10 pixels, and the text starts 18 pixels after the glyph. At level
          // 2 the glyph is at left + 22 and the text at left + 40.
          const int x = item.rcItem.left + 2 + row.level * 10;
          drawFolderGlyph(item.hDC, x, item.rcItem.top + 1, row.open);
          ::SetBkMode(item.hDC, TRANSPARENT);
          ::SetTextColor(item.hDC, selected ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : kBlack);
          RECT text = item.rcItem;
          text.left = x + 18;
          drawLine(item.hDC, wide(row.name), text, DT_VCENTER | DT_NOPREFIX);
        }
        if ((item.itemState & ODS_FOCUS) != 0) ::DrawFocusRect(item.hDC, &item.rcItem);
        return TRUE;
      }
      break;
    }
    case WM_CTLCOLORSTATIC:
      // The folder box is read-only but shows like the other working texts.
      if (reinterpret_cast<HWND>(lParam) == control(kIdFolderEdit)) {
        ::SetTextColor(reinterpret_cast<HDC>(wParam), kBlack);
        ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(white_);
      }
      break;
    // Edits such as the language field are black on white. white_ belongs to this window and is
    // deleted in the destructor.
    case WM_CTLCOLOREDIT:
      ::SetTextColor(reinterpret_cast<HDC>(wParam), kBlack);
      ::SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
      return reinterpret_cast<LRESULT>(white_);
    case WM_SETCURSOR:
      if (busy_) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
      }
      break;
    // A closing handler that returns false keeps the window open.
    case WM_CLOSE:
      if (handlers_.closing && !handlers_.closing()) return 0;
      // Destroyed once the handler that asked for the close (a run ending
      // itself, a button) has returned: its controls are still in use.
      shown_ = false;
      ::ShowWindow(hwnd_, SW_HIDE);
      ::PostMessageW(hwnd_, kDestroyLater, 0, 0);
      return 0;
    // Arrives from the queue after WM_CLOSE or followGenerator posted it.
    case kDestroyLater: destroy(); return 0;
    case WM_TIMER:
      if (wParam == kFollowTimer) {
        followGenerator();
        return 0;
      }
      break;
    case WM_DESTROY:
      // destroyed_ stops destroy() and run() from using the dead handle. The quit message ends
      // run().
      destroyed_ = true;
      ::PostQuitMessage(0);
      return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace th::win32
