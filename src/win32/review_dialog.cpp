/*
 * A modal review window over a shell::ReviewController. The window has a gradient panel with three
 * labels, a grid, a row of drawn navigator buttons and a Salir button. The grid is an owner-data
 * list view: it asks the controller for each cell's text and paints its cursor, row colours and
 * title row itself, while keys and clicks move the controller's current row and the local column.
 * An EDIT child laid over a cell edits it and is stored through setCell when it closes. Every
 * controller call may return a refusal; report refreshes the view and posts the refusal so that
 * its error box opens after the current message has been handled. run builds the window, disables
 * the owner and runs its own message loop until Salir or leaving is accepted, then restores the
 * subclassed controls and destroys everything it made.
 */
#include "win32/review_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shell/review_controller.h"
#include "win32/drawn_text.h"
#include "win32/glyph_button.h"
#include "win32/gradient_panel.h"
#include "win32/message_box.h"
#include "win32/text.h"

namespace th::win32 {

namespace {

using Action = shell::ReviewController::Action;

// Window classes registered at most once per instance by registerClasses; every later dialog
// reuses them.
constexpr const wchar_t* kDialogClass = L"THReviewDialog";
constexpr const wchar_t* kNavigatorClass = L"THNavigatorButton";
// Navigator button i gets id kIdNavigator + i, so the Action is the id minus kIdNavigator: id 213
// is action 3, both when the button draws its glyph and when the dialog handles its click.
constexpr int kIdGrid = 201, kIdSalir = 202, kIdNavigator = 210;  // + the action's number
// Private messages posted to the dialog so that their work runs after the message in hand: showing
// a pending refusal, and storing the editor's text once the focus has moved elsewhere.
constexpr UINT kShowRefusal = WM_APP + 1, kEditorLeft = WM_APP + 2;
constexpr COLORREF kCells = RGB(240, 251, 255), kOtherRows = RGB(207, 217, 254), kTitles = RGB(254, 228, 169);
constexpr COLORREF kHotLight = RGB(0, 102, 204), kNavy = RGB(0, 0, 128), kRed = RGB(255, 0, 0);
constexpr COLORREF kHeadingBack = RGB(240, 202, 166), kAqua = RGB(0, 255, 255), kMiddle = RGB(240, 251, 255);

// The pixel layout of one review kind: the client size, the panel's rectangle, the grid's
// rectangle inside the panel, the navigator's top-left corner, the Salir button, and the
// rectangles of the title, explanation and heading labels.
struct Look {
  SIZE client;
  RECT panel, grid;
  POINT navigator;
  RECT salir;
  RECT title, explanation, heading;
};

// Turns left, top, width and height into a RECT: box(584, 216, 75, 25) gives {584, 216, 659, 241}.
RECT box(int left, int top, int width, int height) { return RECT{left, top, left + width, top + height}; }

// Teachers has its own layout; every other kind gets the second one.
Look lookOf(shell::ReviewKind kind) {
  if (kind == shell::ReviewKind::Teachers) {
    return {{726, 499},          box(0, 1, 726, 496),    box(9, 56, 504, 433), {236, 29}, box(584, 216, 75, 25),
            box(9, 20, 202, 32), box(517, 91, 201, 104), box(521, 66, 190, 13)};
  }
  return {{726, 463},          box(0, 2, 726, 497),    box(156, 56, 330, 385), {180, 29}, box(576, 312, 75, 25),
          box(9, 12, 151, 64), box(504, 91, 209, 130), box(505, 57, 210, 13)};
}

// A negative height asks GDI for a character height of pixelHeight pixels rather than a cell
// height, in MS Sans Serif with the ANSI character set.
HFONT dialogFont(int pixelHeight, bool bold, bool underline = false) {
  return ::CreateFontW(-pixelHeight, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, ANSI_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS,
                       L"MS Sans Serif");
}

// --- the navigator's buttons: drawn here, never taking the focus (the row
// being edited would be stored), repeating while held.

void drawNavigatorGlyph(HDC dc, const RECT& r, int action, bool enabled) {
  // Disabled buttons draw their glyph in the system's grey text colour.
  const COLORREF colour = enabled ? RGB(0, 0, 0) : ::GetSysColor(COLOR_GRAYTEXT);
  HBRUSH brush = ::CreateSolidBrush(colour);
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldBrush = ::SelectObject(dc, brush);
  HGDIOBJ oldPen = ::SelectObject(dc, pen);
  // The glyph is centred on the button. Each triangle is 4 pixels wide and 9 high: left(x) has its
  // tip at x, right(x) has its tip at x + 4.
  const int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  const auto left = [&](int x) {
    const POINT p[] = {{x + 4, cy - 4}, {x + 4, cy + 4}, {x, cy}};
    ::Polygon(dc, p, 3);
  };
  const auto right = [&](int x) {
    const POINT p[] = {{x, cy - 4}, {x, cy + 4}, {x + 4, cy}};
    ::Polygon(dc, p, 3);
  };
  // A 2-pixel-wide bar from cy - 4 down to cy + 4, the stop mark of First and Last.
  const auto bar = [&](int x) {
    RECT b{x, cy - 4, x + 2, cy + 5};
    ::FillRect(dc, &b, brush);
  };
  // The id-derived number is cast back to an Action. For example, First draws the bar and then a
  // left triangle just to its right.
  switch (static_cast<Action>(action)) {
    case Action::First:
      bar(cx - 4);
      left(cx - 1);
      break;
    case Action::BackTen:
      left(cx - 5);
      left(cx);
      break;
    case Action::Prior: left(cx - 2); break;
    case Action::Next: right(cx - 2); break;
    case Action::ForwardTen:
      right(cx - 5);
      right(cx);
      break;
    case Action::Last:
      right(cx - 3);
      bar(cx + 2);
      break;
    case Action::Edit: {
      const POINT pencil[] = {{cx - 5, cy + 5}, {cx - 4, cy + 1}, {cx + 2, cy - 5}, {cx + 5, cy - 2}, {cx - 1, cy + 4}};
      ::Polygon(dc, pencil, 5);
      break;
    }
    case Action::Post: {
      const POINT mark[] = {{cx - 5, cy}, {cx - 2, cy + 4}, {cx + 5, cy - 4}};
      ::Polyline(dc, mark, 3);
      break;
    }
    case Action::Cancel:
      ::MoveToEx(dc, cx - 4, cy - 4, nullptr);
      ::LineTo(dc, cx + 5, cy + 5);
      ::MoveToEx(dc, cx + 4, cy - 4, nullptr);
      ::LineTo(dc, cx - 5, cy + 5);
      break;
    case Action::Refresh: {
      // A clockwise circle arrow: a circle open at its upper right whose top
      // end carries the arrowhead, pointing on round the circle.
      HPEN thick = ::CreatePen(PS_SOLID, 2, colour);
      // SelectObject returns the pen selected before, which is put back before the thick pen is
      // deleted so that no selected pen gets deleted.
      HGDIOBJ thin = ::SelectObject(dc, thick);
      ::Arc(dc, cx - 5, cy - 5, cx + 6, cy + 6, cx + 1, cy - 5, cx + 5, cy - 2);
      ::SelectObject(dc, thin);
      ::DeleteObject(thick);
      // The arrowhead sits at the arc's upper end, pointing right.
      const POINT head[] = {{cx, cy - 8}, {cx, cy - 2}, {cx + 4, cy - 5}};
      ::Polygon(dc, head, 3);
      break;
    }
  }
  ::SelectObject(dc, oldBrush);
  ::SelectObject(dc, oldPen);
  ::DeleteObject(brush);
  ::DeleteObject(pen);
}

// Per-button state. pressed is set while the left button is held after a press on it. repeated
// becomes true once the hold timer has fired, so the release adds no extra click.
struct NavigatorState {
  bool pressed = false;
  bool repeated = false;
};

// A press captures the mouse and starts a 500 ms timer. When the timer fires, it clicks and
// re-arms itself at 100 ms for as long as the button is held. A short press clicks only on
// release, and only when the pointer is still over the button.
LRESULT CALLBACK navigatorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<NavigatorState*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  const auto click = [hwnd] {
    ::SendMessageW(::GetParent(hwnd), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(hwnd), BN_CLICKED),
                   reinterpret_cast<LPARAM>(hwnd));
  };
  switch (message) {
    // WM_NCCREATE creates the state before the handlers that use it run. break lets DefWindowProcW
    // return TRUE so that creation goes on. The state is deleted again at WM_NCDESTROY.
    case WM_NCCREATE: ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new NavigatorState)); break;
    case WM_NCDESTROY: delete state; break;
    // A click neither activates the dialog nor moves the focus, so the grid or the editor keeps
    // it.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
      // A press on a disabled button does nothing.
      if (!::IsWindowEnabled(hwnd)) return 0;
      state->pressed = true;
      state->repeated = false;
      ::SetCapture(hwnd);
      ::SetTimer(hwnd, 1, 500, nullptr);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    // Each tick while held sends one more click; only the first interval is 500 ms.
    case WM_TIMER:
      if (state->pressed) {
        state->repeated = true;
        ::SetTimer(hwnd, 1, 100, nullptr);
        click();
      }
      return 0;
    case WM_LBUTTONUP:
      if (state->pressed) {
        state->pressed = false;
        ::KillTimer(hwnd, 1);
        ::ReleaseCapture();
        ::InvalidateRect(hwnd, nullptr, FALSE);
        RECT r;
        ::GetClientRect(hwnd, &r);
        // Under capture the pointer can be left of or above the button, so the coordinates are
        // read as signed shorts and negative values stay negative.
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (!state->repeated && ::PtInRect(&r, at)) click();
      }
      return 0;
    case WM_ENABLE: ::InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = ::BeginPaint(hwnd, &ps);
      RECT r;
      ::GetClientRect(hwnd, &r);
      ::DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (state->pressed ? DFCS_PUSHED : 0));
      // The glyph is chosen by the control id, greyed when the button is disabled.
      drawNavigatorGlyph(dc, r, ::GetDlgCtrlID(hwnd) - kIdNavigator, ::IsWindowEnabled(hwnd) != FALSE);
      ::EndPaint(hwnd, &ps);
      return 0;
    }
    default: break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Lives for one run of the dialog. It holds a reference to the controller, which owns the rows,
// the current row and the rules; the dialog owns the windows, fonts and column cursor.
class ReviewDialog {
 public:
  ReviewDialog(HWND owner, shell::ReviewController& review, std::function<void()> help)
      : owner_(owner), review_(review), help_(std::move(help)) {}

  void run();

 private:
  static LRESULT CALLBACK dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK gridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK titleRowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK editorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onDialog(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onGrid(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT onEditor(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);

  void build();
  void refresh();
  // A refused action: its error box, once the event in hand is over.
  bool report(const std::optional<std::string>& refusal);
  void moveTo(int row, int column);
  void step(bool forward);
  void leaveGrid(bool forward);
  void openEditor(const std::wstring* typed);
  bool closeEditor(bool store);
  void salir();
  void leaving();
  void customDraw(NMLVCUSTOMDRAW& draw, LRESULT& result);

  HWND owner_;
  shell::ReviewController& review_;
  std::function<void()> help_;
  HWND hwnd_ = nullptr, panel_ = nullptr, grid_ = nullptr, editor_ = nullptr, salir_ = nullptr;
  // One button per controller action, indexed by the Action's number.
  HWND navigator_[shell::ReviewController::kActions] = {};
  // The controls' own window procedures. They are called for every message not handled here, and
  // the grid's and title row's are put back at the end of run.
  WNDPROC gridDefault_ = nullptr, editorDefault_ = nullptr, titleRowDefault_ = nullptr;
  HWND titleRow_ = nullptr;
  // The header height that titleRowProc imposes on every layout, computed in build.
  int titleRowHeight_ = 0;
  HFONT font_ = nullptr, bold_ = nullptr, title_ = nullptr, heading_ = nullptr, cells_ = nullptr;
  // An image list used only for its image height, which sets the grid's row height.
  HIMAGELIST rowHeight_ = nullptr;
  // The cursor's column. Its row is always the controller's currentRow.
  int column_ = 0;
  // The cell the open editor belongs to; closeEditor stores into it even if the cursor has moved
  // since.
  int editRow_ = -1, editColumn_ = -1;
  // Set once Salir or leaving is accepted; it ends run's loop.
  bool done_ = false;
  // True while the editor is being destroyed. Destroying it and moving the focus send messages
  // back here, and this flag keeps them from storing twice or posting kEditorLeft.
  bool editorClosing_ = false;
  // The refusal waiting to be shown; later refusals arriving while one waits are dropped.
  std::optional<std::string> refusal_;
  // A reused buffer for the cell text handed to the list view, which copies it into its own
  // buffer.
  std::wstring cellText_;
};

// The dialog, grid, title row and editor each carry this property pointing back to the
// ReviewDialog.
ReviewDialog* dialogOf(HWND hwnd) { return reinterpret_cast<ReviewDialog*>(::GetPropW(hwnd, L"THReviewDialog")); }

// The dialog class starts with DefWindowProcW: build subclasses the window after creation, once
// the property is set, so the messages sent during creation get default handling.
void registerClasses(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (!::GetClassInfoExW(instance, kDialogClass, &wc)) {
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_DESKTOP + 1);
    wc.lpszClassName = kDialogClass;
    ::RegisterClassExW(&wc);
  }
  WNDCLASSEXW nav{};
  nav.cbSize = sizeof nav;
  if (!::GetClassInfoExW(instance, kNavigatorClass, &nav)) {
    nav.lpfnWndProc = navigatorProc;
    nav.hInstance = instance;
    nav.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    nav.lpszClassName = kNavigatorClass;
    ::RegisterClassExW(&nav);
  }
  // Loads the list view class from the common controls.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  ::InitCommonControlsEx(&icc);
}

void ReviewDialog::build() {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  registerClasses(instance);
  registerGradientPanel(instance);
  const Look look = lookOf(review_.kind());
  // Pixel heights: 11 for the plain, bold and underlined heading fonts, 13 for the title.
  font_ = dialogFont(11, false);
  bold_ = dialogFont(11, true);
  title_ = dialogFont(13, true);
  heading_ = dialogFont(11, true, true);
  // The cells' text at 9 points, as the Qt grid's.
  cells_ = dialogFont(12, false);

  // A popup with a caption and a close box. WS_EX_CONTROLPARENT lets IsDialogMessageW tab into the
  // panel's children.
  constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  constexpr DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
  // AdjustWindowRectEx grows the client size to the outer size, so the client area is exactly
  // look.client, for example 726 by 499 for teachers.
  RECT frame{0, 0, look.client.cx, look.client.cy};
  ::AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const std::wstring caption = wide(review_.texts().caption);
  // Placed at (24, 25) in screen coordinates and owned by owner_, so it stays above the owner.
  hwnd_ = ::CreateWindowExW(exStyle, kDialogClass, caption.c_str(), style, 24, 25, frame.right - frame.left,
                            frame.bottom - frame.top, owner_, nullptr, instance, nullptr);
  ::SetPropW(hwnd_, L"THReviewDialog", this);
  ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProc));

  // The panel's gradient runs from the desktop colour through kMiddle and kAqua back to the
  // desktop colour.
  const COLORREF desktop = ::GetSysColor(COLOR_DESKTOP);
  panel_ = createGradientPanel(hwnd_, hwnd_, look.panel, {desktop, kMiddle, kAqua, desktop});
  const shell::ReviewTexts& texts = review_.texts();
  addPanelLabel(panel_, {look.title, wide(texts.title), title_, kHotLight, true});
  addPanelLabel(panel_, {look.explanation, wide(texts.explanation), bold_, kNavy, true});
  addPanelLabel(panel_, {look.heading, wide(texts.heading), heading_, kRed, false, true, true, kHeadingBack});

  // The grid first in tab order, then the navigator (no stops), then Salir.
  grid_ = ::CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | LVS_REPORT | LVS_OWNERDATA |
                                LVS_SINGLESEL | LVS_NOSORTHEADER,
                            look.grid.left, look.grid.top, look.grid.right - look.grid.left,
                            look.grid.bottom - look.grid.top, panel_,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdGrid)), instance, nullptr);
  // The title row is two lines of the bold font high (titles wrap), as the
  // list view learns when it lays its header out (on the font set next).
  titleRow_ = ListView_GetHeader(grid_);
  {
    // The bold font's line height decides the title row, as titles are drawn in it.
    HDC dc = ::GetDC(titleRow_);
    HGDIOBJ old = ::SelectObject(dc, bold_);
    TEXTMETRICW metrics;
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(titleRow_, dc);
    // Two lines plus 6 pixels: a 13-pixel line with no external leading gives 32.
    titleRowHeight_ = 2 * (metrics.tmHeight + metrics.tmExternalLeading) + 6;
  }
  ::SetPropW(titleRow_, L"THReviewDialog", this);
  // The header is subclassed before WM_SETFONT, because setting the font makes the list view lay
  // out its header, and that layout must already get the enlarged height.
  titleRowDefault_ =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(titleRow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(titleRowProc)));
  ::SendMessageW(grid_, WM_SETFONT, reinterpret_cast<WPARAM>(cells_), FALSE);
  // Grid lines between the cells.
  ListView_SetExtendedListViewStyle(grid_, LVS_EX_GRIDLINES);
  ::SetPropW(grid_, L"THReviewDialog", this);
  // The grid's keys, clicks, focus changes and header drawing go through onGrid; everything else
  // goes to the list view.
  gridDefault_ =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(grid_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gridProc)));
  // The dialog font sets the column widths, and the cell font sets the row height.
  HDC dc = ::GetDC(grid_);
  // Columns as wide as the dialog font's characters (the Qt grid's widths).
  HGDIOBJ old = ::SelectObject(dc, font_);
  TEXTMETRICW metrics, cellMetrics;
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, cells_);
  ::GetTextMetricsW(dc, &cellMetrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(grid_, dc);
  // Rows two pixels higher than the text, as the Qt grid's: a list view's row
  // is as high as its small images, so an image list of that height (and one
  // pixel wide) sets it.
  rowHeight_ = ImageList_Create(1, cellMetrics.tmHeight + 2, ILC_COLOR, 0, 1);
  // With an image height of the cell font's height plus 2, a 15-pixel font gives rows 17 pixels
  // high.
  ListView_SetImageList(grid_, rowHeight_, LVSIL_SMALL);
  // A list view aligns its first column to the left whatever it is told; a
  // column put before it and removed again leaves the first one as asked.
  LVCOLUMNW placeholder{};
  // The placeholder needs only a width; it holds index 0 while the real columns are inserted.
  placeholder.mask = LVCF_WIDTH;
  ListView_InsertColumn(grid_, 0, &placeholder);
  // The real columns are inserted after the placeholder.
  const auto& columns = review_.columns();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::wstring title = wide(columns[i].title);
    LVCOLUMNW c{};
    c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    // Numeric columns are right-aligned.
    c.fmt = review_.numeric(static_cast<int>(i)) ? LVCFMT_RIGHT : LVCFMT_LEFT;
    // Characters of the grid's font, and the cell's margins.
    c.cx = columns[i].widthChars * metrics.tmAveCharWidth + 12;
    c.pszText = title.data();
    // Inserted at i + 1 behind the placeholder; once the placeholder is deleted, list column i is
    // controller column i.
    ListView_InsertColumn(grid_, static_cast<int>(i) + 1, &c);
  }
  ListView_DeleteColumn(grid_, 0);

  // Buttons are laid edge to edge: the first five 28 pixels wide, the rest 27.
  int x = look.navigator.x;
  for (int i = 0; i < shell::ReviewController::kActions; ++i) {
    const int width = i < 5 ? 28 : 27;
    navigator_[i] =
        ::CreateWindowExW(0, kNavigatorClass, L"", WS_CHILD | WS_VISIBLE, x, look.navigator.y, width, 24, panel_,
                          reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdNavigator + i)), instance, nullptr);
    x += width;
  }
  salir_ = createButton(panel_, kIdSalir, L"Salir", look.salir, Glyph::Close, bold_);
  // Sets the row count and the buttons' enabled states before the window is first shown.
  refresh();
}

void ReviewDialog::refresh() {
  // LVSICF_NOSCROLL keeps the scroll position when the row count changes; only the current row is
  // then brought into view.
  ListView_SetItemCountEx(grid_, review_.rowCount(), LVSICF_NOSCROLL);
  const int row = review_.currentRow();
  if (row >= 0) ListView_EnsureVisible(grid_, row, FALSE);
  ::InvalidateRect(grid_, nullptr, FALSE);
  // Each button is enabled as the controller allows its action right now.
  for (int i = 0; i < shell::ReviewController::kActions; ++i)
    ::EnableWindow(navigator_[i], review_.enabled(static_cast<Action>(i)));
}

// Refreshes the view first. It returns true when nothing was refused; otherwise it keeps the first
// refusal, posts kShowRefusal so the error box opens after the current message (for example a
// focus change), and returns false.
bool ReviewDialog::report(const std::optional<std::string>& refusal) {
  refresh();
  if (!refusal) return true;
  if (!refusal_) {
    refusal_ = refusal;
    ::PostMessageW(hwnd_, kShowRefusal, 0, 0);
  }
  return false;
}

// Clamps the column: -1 becomes 0, and 7 with 5 columns becomes 4. The row goes to the controller
// as asked, and only when it differs from the current one.
void ReviewDialog::moveTo(int row, int column) {
  const int columns = static_cast<int>(review_.columns().size());
  column_ = column < 0 ? 0 : column >= columns ? columns - 1 : column;
  if (row != review_.currentRow()) report(review_.moveTo(row));
  // The cell in sight: the list scrolls sideways to it.
  RECT cell{};
  const int current = review_.currentRow();
  if (current >= 0 && ListView_GetSubItemRect(grid_, current, column_, LVIR_BOUNDS, &cell)) {
    RECT client;
    ::GetClientRect(grid_, &client);
    // For column 0 the list view's bounds span the whole row, so the cell is cut to the column's
    // width.
    if (column_ == 0) cell.right = cell.left + ListView_GetColumnWidth(grid_, 0);
    // Scrolls just far enough: a cell starting at -40 scrolls 40 pixels left, and one ending at
    // 560 in a 500-pixel client scrolls 60 pixels right.
    if (cell.left < 0)
      ListView_Scroll(grid_, cell.left, 0);
    else if (cell.right > client.right)
      ListView_Scroll(grid_, cell.right - client.right, 0);
  }
  ::InvalidateRect(grid_, nullptr, FALSE);
}

void ReviewDialog::leaveGrid(bool forward) {
  // The next or previous tab stop of the dialog; when that is the grid again, the focus stays
  // where it is.
  HWND next = ::GetNextDlgTabItem(hwnd_, grid_, forward ? FALSE : TRUE);
  if (next != nullptr && next != grid_) ::SetFocus(next);
}

void ReviewDialog::step(bool forward) {
  const int row = review_.currentRow();
  // A missing current row is treated as row 0. No next cell means the end of the grid in that
  // direction, and the focus leaves it.
  const auto next = review_.step({row < 0 ? 0 : row, column_}, forward);
  if (next) {
    moveTo(next->row, next->column);
  } else {
    leaveGrid(forward);
  }
}

void ReviewDialog::openEditor(const std::wstring* typed) {
  const int row = review_.currentRow();
  // Only the current row, and never a read-only column.
  if (row < 0 || review_.columns()[static_cast<std::size_t>(column_)].readOnly) return;
  // Brings the cell into view first, so the editor's rectangle is on screen.
  moveTo(row, column_);
  RECT cell{};
  ListView_GetSubItemRect(grid_, row, column_, LVIR_BOUNDS, &cell);
  if (column_ == 0) cell.right = cell.left + ListView_GetColumnWidth(grid_, 0);
  // A typed character replaces the cell's text with the caret after it; F2 and double clicks start
  // from the stored text, all of it selected.
  const std::wstring text = typed != nullptr ? *typed : wide(review_.cell(row, column_));
  // A child of the grid, laid exactly over the cell in the grid's client coordinates.
  editor_ = ::CreateWindowExW(0, L"EDIT", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, cell.left,
                              cell.top, cell.right - cell.left, cell.bottom - cell.top, grid_, nullptr,
                              ::GetModuleHandleW(nullptr), nullptr);
  ::SendMessageW(editor_, WM_SETFONT, reinterpret_cast<WPARAM>(cells_), FALSE);
  ::SetPropW(editor_, L"THReviewDialog", this);
  editorDefault_ =
      reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(editor_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editorProc)));
  editRow_ = row;
  editColumn_ = column_;
  ::SetFocus(editor_);
  if (typed != nullptr) {
    ::SendMessageW(editor_, EM_SETSEL, text.size(), text.size());
  } else {
    ::SendMessageW(editor_, EM_SETSEL, 0, -1);
  }
}

// Closes the cell's editor, storing its text into the row (store) or
// dropping it. False when the row refused the text: the editor stays open
// with it and the error box says why.
bool ReviewDialog::closeEditor(bool store) {
  // With no editor, or while it is already closing, there is nothing to store, and true is
  // returned.
  if (editor_ == nullptr || editorClosing_) return true;
  if (store) {
    const int n = ::GetWindowTextLengthW(editor_);
    // Room for the terminator, then cut to the characters actually copied.
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(editor_, text.data(), n + 1)));
    // Stored into the cell the editor was opened on; on refusal the editor stays open with its
    // text.
    if (!report(review_.setCell(editRow_, editColumn_, narrow(text)))) return false;
  }
  // Set before the focus moves and the window is destroyed, so the editor's WM_KILLFOCUS posts
  // nothing and any nested call returns at once.
  editorClosing_ = true;
  HWND editor = editor_;
  editor_ = nullptr;
  // When the editor held the focus, it goes back to the grid; coming from the editor, that does
  // not count as entering the grid.
  if (::GetFocus() == editor) ::SetFocus(grid_);
  ::DestroyWindow(editor);
  editorClosing_ = false;
  refresh();
  return true;
}

// The typed text is stored first; if it or Salir itself is refused, the dialog stays.
void ReviewDialog::salir() {
  if (!closeEditor(true)) return;
  if (report(review_.salir())) done_ = true;
}

// The path for Escape and the close box; the controller may refuse it as well.
void ReviewDialog::leaving() {
  if (!closeEditor(true)) return;
  if (report(review_.leaving())) done_ = true;
}

void ReviewDialog::customDraw(NMLVCUSTOMDRAW& draw, LRESULT& result) {
  switch (draw.nmcd.dwDrawStage) {
    // Asks for per-row notices and one after painting.
    case CDDS_PREPAINT: result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT; return;
    case CDDS_POSTPAINT: {
      // Below the last row the grid is empty, as the Qt grid: no lines of
      // rows that do not exist.
      RECT client, below;
      ::GetClientRect(grid_, &client);
      below = client;
      RECT header{};
      ::GetWindowRect(titleRow_, &header);
      // The empty area starts under the header, or under the last row when there are rows.
      below.top = header.bottom - header.top;
      const int rows = review_.rowCount();
      RECT last{};
      if (rows > 0 && ListView_GetItemRect(grid_, rows - 1, &last, LVIR_BOUNDS))
        below.top = std::max(below.top, last.bottom);
      // Painted over in the list's background colour, grid lines included.
      if (below.top < below.bottom) {
        HBRUSH fill = ::CreateSolidBrush(ListView_GetBkColor(grid_));
        ::FillRect(draw.nmcd.hdc, &below, fill);
        ::DeleteObject(fill);
      }
      result = CDRF_DODEFAULT;
      return;
    }
    case CDDS_ITEMPREPAINT:
      // The list's own selection is not used: the cursor is the table's.
      draw.nmcd.uItemState &= ~(CDIS_SELECTED | CDIS_FOCUS);
      result = CDRF_NOTIFYSUBITEMDRAW;
      return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const int row = static_cast<int>(draw.nmcd.dwItemSpec);
      // Only the cell at the controller's row and column_ is highlighted. Other rows alternate:
      // row 0 kCells, row 1 kOtherRows, and so on.
      const bool current = row == review_.currentRow() && draw.iSubItem == column_;
      draw.clrTextBk = current ? ::GetSysColor(COLOR_HIGHLIGHT) : (row % 2 == 1 ? kOtherRows : kCells);
      draw.clrText = current ? ::GetSysColor(COLOR_HIGHLIGHTTEXT) : RGB(0, 0, 0);
      result = CDRF_DODEFAULT;
      // Numbers to the right: drawn here, as a list view keeps its first
      // column's text to the left.
      if (draw.iSubItem == 0 && review_.numeric(0)) {
        // A numeric first column is painted here: the cell filled, its text right-aligned 6 pixels
        // in from the edges, and default drawing skipped.
        RECT cell{};
        ListView_GetSubItemRect(grid_, row, 0, LVIR_BOUNDS, &cell);
        cell.right = cell.left + ListView_GetColumnWidth(grid_, 0);
        HBRUSH fill = ::CreateSolidBrush(draw.clrTextBk);
        ::FillRect(draw.nmcd.hdc, &cell, fill);
        ::DeleteObject(fill);
        const std::wstring text = wide(review_.cell(row, 0));
        RECT inside = cell;
        ::InflateRect(&inside, -6, 0);
        ::SetBkMode(draw.nmcd.hdc, TRANSPARENT);
        ::SetTextColor(draw.nmcd.hdc, draw.clrText);
        HGDIOBJ old = ::SelectObject(draw.nmcd.hdc, cells_);
        ::DrawTextW(draw.nmcd.hdc, text.c_str(), -1, &inside, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        ::SelectObject(draw.nmcd.hdc, old);
        result = CDRF_SKIPDEFAULT;
      }
      return;
    }
    default: result = CDRF_DODEFAULT; return;
  }
}

LRESULT CALLBACK ReviewDialog::dialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before the property is set get default handling.
  if (ReviewDialog* self = dialogOf(hwnd)) return self->onDialog(message, wParam, lParam);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK ReviewDialog::gridProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The grid is subclassed only after its property is set, so the pointer is there for every
  // message reaching this procedure.
  return dialogOf(hwnd)->onGrid(message, wParam, lParam);
}

LRESULT CALLBACK ReviewDialog::titleRowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ReviewDialog* self = dialogOf(hwnd);
  const LRESULT result = ::CallWindowProcW(self->titleRowDefault_, hwnd, message, wParam, lParam);
  // After the header's own layout, its window height becomes titleRowHeight_, and the rows' area
  // starts directly beneath it.
  if (message == HDM_LAYOUT && result != 0) {
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    layout->pwpos->cy = self->titleRowHeight_;
    layout->prc->top = layout->pwpos->y + self->titleRowHeight_;
  }
  return result;
}

LRESULT CALLBACK ReviewDialog::editorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  ReviewDialog* self = dialogOf(hwnd);
  if (message == WM_NCDESTROY) {
    // Read before the property goes, as the editor's last message must still reach its own
    // procedure.
    WNDPROC original = self->editorDefault_;
    ::RemovePropW(hwnd, L"THReviewDialog");
    return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
  }
  return self->onEditor(hwnd, message, wParam, lParam);
}

LRESULT ReviewDialog::onDialog(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id == kIdSalir && HIWORD(wParam) == BN_CLICKED) {
        salir();
      } else if (id >= kIdNavigator && id < kIdNavigator + shell::ReviewController::kActions) {
        // A navigator press first stores the open editor; if the text is refused, the action is
        // not taken.
        if (!closeEditor(true)) return 0;
        report(review_.press(static_cast<Action>(id - kIdNavigator)));
      } else if (id == IDCANCEL) {
        leaving();
      }
      return 0;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      if (header->hwndFrom != grid_) break;
      if (header->code == LVN_GETDISPINFOW) {
        auto& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
        // Text only for the controller's columns; lstrcpynW cuts it to the list view's buffer
        // size.
        if ((item.mask & LVIF_TEXT) != 0 && item.iSubItem < static_cast<int>(review_.columns().size())) {
          cellText_ = wide(review_.cell(item.iItem, item.iSubItem));
          lstrcpynW(item.pszText, cellText_.c_str(), item.cchTextMax);
        }
        return 0;
      }
      if (header->code == NM_CUSTOMDRAW) {
        LRESULT result = CDRF_DODEFAULT;
        customDraw(*reinterpret_cast<NMLVCUSTOMDRAW*>(lParam), result);
        return result;
      }
      break;
    }
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType == ODT_BUTTON) {
        drawButton(item, false);
        return TRUE;
      }
      break;
    }
    case kShowRefusal:
      if (refusal_) {
        // While the modal box runs its own message loop refusal_ is still set, so refusals arising
        // meanwhile are dropped rather than queued.
        const std::string text = *refusal_;
        showError(hwnd_, text);
        refusal_.reset();
        // Back to the text that was refused.
        if (editor_ != nullptr) ::SetFocus(editor_);
      }
      return 0;
    case kEditorLeft:
      // Runs after the focus has settled. The editor is stored only if it still exists and lost
      // the focus; the grid is then reported left only if the focus did not land on the grid.
      if (editor_ != nullptr && ::GetFocus() != editor_) {
        if (closeEditor(true) && ::GetFocus() != grid_) report(review_.gridLeft());
      }
      return 0;
    // The close box only asks; the window is destroyed at the end of run, once leaving is
    // accepted.
    case WM_CLOSE: leaving(); return 0;
    default: break;
  }
  return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT ReviewDialog::onGrid(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NOTIFY: {
      // The title row: bold titles on the grid's title colour.
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // The header sends its custom-draw notices to its parent, the grid, so they arrive here
      // rather than at the dialog.
      if (header->hwndFrom == ListView_GetHeader(grid_) && header->code == NM_CUSTOMDRAW) {
        auto& draw = *reinterpret_cast<NMCUSTOMDRAW*>(lParam);
        if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
        if (draw.dwDrawStage == CDDS_ITEMPREPAINT) {
          HBRUSH fill = ::CreateSolidBrush(kTitles);
          ::FillRect(draw.hdc, &draw.rc, fill);
          ::DeleteObject(fill);
          RECT edge = draw.rc;
          ::DrawEdge(draw.hdc, &edge, BDR_RAISEDINNER, BF_RECT);
          // The header item number is the column number.
          const auto column = static_cast<std::size_t>(draw.dwItemSpec);
          if (column < review_.columns().size()) {
            const std::wstring title = wide(review_.columns()[column].title);
            RECT text = draw.rc;
            ::InflateRect(&text, -4, -1);
            HGDIOBJ old = ::SelectObject(draw.hdc, bold_);
            ::SetBkMode(draw.hdc, TRANSPARENT);
            ::SetTextColor(draw.hdc, RGB(0, 0, 0));
            // Wrapped at word ends onto the two lines, the lines centred; a word
            // wider than its column cut short with an ellipsis.
            constexpr UINT format = DT_LEFT | DT_WORDBREAK | DT_WORD_ELLIPSIS | DT_NOPREFIX;
            RECT needed = text;
            ::DrawTextW(draw.hdc, title.c_str(), -1, &needed, format | DT_CALCRECT);
            // Centres the wrapped text: a 30-pixel area with 13 pixels of text moves the top down
            // by 8.
            text.top += std::max(0L, ((text.bottom - text.top) - (needed.bottom - needed.top)) / 2);
            ::DrawTextW(draw.hdc, title.c_str(), -1, &text, format);
            // When drawsBoldTwice says so for this context, the title is drawn again one pixel to
            // the right.
            if (drawsBoldTwice(draw.hdc)) {
              ::OffsetRect(&text, 1, 0);
              ::DrawTextW(draw.hdc, title.c_str(), -1, &text, format);
            }
            ::SelectObject(draw.hdc, old);
          }
          return CDRF_SKIPDEFAULT;
        }
        return CDRF_DODEFAULT;
      }
      break;
    }
    // The grid keeps Tab, Enter, Escape and the arrows from the dialog navigation.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      // Entering counts only when the focus comes from outside the grid, not from its editor or
      // another of its children.
      if (reinterpret_cast<HWND>(wParam) != editor_ && !::IsChild(grid_, reinterpret_cast<HWND>(wParam)))
        report(review_.gridEntered());
      break;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wParam);
      // Leaving counts only when the focus goes to another control of the dialog; moving to the
      // editor, to a child of the grid or out of the window is not reported.
      if (to != nullptr && to != editor_ && ::IsChild(hwnd_, to) && !::IsChild(grid_, to)) report(review_.gridLeft());
      break;
    }
    case WM_KEYDOWN: {
      const bool shift = ::GetKeyState(VK_SHIFT) < 0, control = ::GetKeyState(VK_CONTROL) < 0;
      const int row = review_.currentRow();
      // Page Up and Page Down move by the number of visible rows; rows beyond the ends are passed
      // to the controller as they are.
      const int page = ListView_GetCountPerPage(grid_);
      switch (wParam) {
        case VK_UP: moveTo(row - 1, column_); return 0;
        case VK_DOWN: moveTo(row + 1, column_); return 0;
        case VK_PRIOR: moveTo(row - page, column_); return 0;
        case VK_NEXT: moveTo(row + page, column_); return 0;
        // Home goes to the first column and, with Ctrl, also to the first row; End goes to the
        // last column and, with Ctrl, also to the last row.
        case VK_HOME: moveTo(control ? 0 : row, 0); return 0;
        case VK_END:
          moveTo(control ? review_.rowCount() - 1 : row, static_cast<int>(review_.columns().size()) - 1);
          return 0;
        case VK_LEFT: moveTo(row, column_ - 1); return 0;
        case VK_RIGHT: moveTo(row, column_ + 1); return 0;
        // Tab moves cell by cell, and Ctrl+Tab leaves the grid; Shift reverses either.
        case VK_TAB:
          if (control) {
            leaveGrid(!shift);
          } else {
            step(!shift);
          }
          return 0;
        case VK_RETURN: step(true); return 0;
        case VK_F2: openEditor(nullptr); return 0;
        // Escape in the grid presses the Cancel action.
        case VK_ESCAPE: report(review_.press(Action::Cancel)); return 0;
        case VK_F1:
          if (help_) help_();
          return 0;
        default: break;
      }
      break;
    }
    case WM_CHAR:
      // A printable character opens the editor starting with it; control characters and DEL are
      // ignored.
      if (wParam >= 32 && wParam != 127) {
        const std::wstring typed(1, static_cast<wchar_t>(wParam));
        openEditor(&typed);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      LVHITTESTINFO hit{};
      // Signed coordinates, as in navigatorProc.
      hit.pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      ListView_SubItemHitTest(grid_, &hit);
      // The cell being typed into is stored before the cursor moves.
      if (editor_ != nullptr && !closeEditor(true)) return 0;
      // Open text is stored before the cursor moves, and a click gives the grid the focus.
      if (::GetFocus() != grid_) ::SetFocus(grid_);
      // A click below the rows only gives the focus; a double click on a cell also opens its
      // editor.
      if (hit.iItem >= 0) {
        moveTo(hit.iItem, hit.iSubItem);
        if (message == WM_LBUTTONDBLCLK) openEditor(nullptr);
      }
      return 0;
    }
    default: break;
  }
  return ::CallWindowProcW(gridDefault_, grid_, message, wParam, lParam);
}

LRESULT ReviewDialog::onEditor(HWND editor, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The editor takes every key, so Enter, Tab and Escape reach it instead of the dialog.
    case WM_GETDLGCODE: return DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_HASSETSEL;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_RETURN:
        case VK_TAB: {
          const bool shift = ::GetKeyState(VK_SHIFT) < 0;
          // Enter always steps forward; Tab steps forward unless Shift is held. A refused text
          // keeps the editor open.
          if (closeEditor(true)) step(wParam == VK_RETURN || !shift);
          return 0;
        }
        case VK_UP:
        case VK_DOWN: {
          // The target row is taken before closeEditor, which refreshes the view.
          const int row = review_.currentRow() + (wParam == VK_DOWN ? 1 : -1);
          if (closeEditor(true)) moveTo(row, column_);
          return 0;
        }
        case VK_ESCAPE: closeEditor(false); return 0;
        case VK_F1:
          if (help_) help_();
          return 0;
        default: break;
      }
      break;
    case WM_CHAR:
      // The characters of Enter, Tab and Escape are swallowed so the edit control neither inserts
      // nor beeps.
      if (wParam == L'\r' || wParam == L'\t' || wParam == 27) return 0;
      break;
    case WM_KILLFOCUS: {
      HWND to = reinterpret_cast<HWND>(wParam);
      // Another control of the dialog took the focus: the text goes in, once
      // the editor has finished with this message.
      if (!editorClosing_ && to != nullptr && ::IsChild(hwnd_, to))
        ::PostMessageW(hwnd_, kEditorLeft, 0, reinterpret_cast<LPARAM>(to));
      break;
    }
    default: break;
  }
  return ::CallWindowProcW(editorDefault_, editor, message, wParam, lParam);
}

void ReviewDialog::run() {
  build();
  // The owner is disabled, which makes the dialog modal, only if it was enabled, and only then
  // enabled again afterwards.
  HWND disabled = owner_ != nullptr && ::IsWindowEnabled(owner_) ? owner_ : nullptr;
  if (disabled != nullptr) ::EnableWindow(disabled, FALSE);
  ::ShowWindow(hwnd_, SW_SHOW);
  ::SetFocus(grid_);
  // Scrolls the current row and the first column into view.
  moveTo(review_.currentRow(), 0);
  MSG msg;
  bool quit = false;
  while (!done_) {
    // On WM_QUIT the loop ends; its exit code is posted again after cleanup so the outer loop ends
    // too.
    if (::GetMessageW(&msg, nullptr, 0, 0) <= 0) {
      quit = true;
      break;
    }
    // F1 and Alt+S work wherever the focus is, so they are handled before IsDialogMessageW.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F1) {
      if (help_) help_();
      continue;
    }
    if (msg.message == WM_SYSCHAR && (msg.wParam == L's' || msg.wParam == L'S')) {
      salir();
      continue;
    }
    // Tab moves between the grid and Salir; Escape sends IDCANCEL.
    if (::IsDialogMessageW(hwnd_, &msg)) continue;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  if (disabled != nullptr) ::EnableWindow(disabled, TRUE);
  if (editor_ != nullptr) {
    // Set so that the editor's loss of the focus posts nothing while it is destroyed.
    editorClosing_ = true;
    ::DestroyWindow(editor_);
    editor_ = nullptr;
  }
  ::RemovePropW(grid_, L"THReviewDialog");
  ::SetWindowLongPtrW(grid_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(gridDefault_));
  ::SetWindowLongPtrW(titleRow_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(titleRowDefault_));
  ::RemovePropW(titleRow_, L"THReviewDialog");
  ::RemovePropW(hwnd_, L"THReviewDialog");
  ::DestroyWindow(hwnd_);
  // The fonts are deleted only after the controls using them are gone.
  for (HFONT f : {font_, bold_, title_, heading_, cells_}) ::DeleteObject(f);
  ImageList_Destroy(rowHeight_);
  if (quit) ::PostQuitMessage(static_cast<int>(msg.wParam));
}

}  // namespace

void runReviewDialog(HWND owner, shell::ReviewController& review, const std::function<void()>& help) {
  // Owned by and disabling the top-level window that contains owner; returns when the dialog is
  // done.
  ReviewDialog dialog(owner != nullptr ? ::GetAncestor(owner, GA_ROOT) : nullptr, review, help);
  dialog.run();
}

}  // namespace th::win32
