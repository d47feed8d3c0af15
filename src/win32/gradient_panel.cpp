/*
 * Paints the coloured panels of the main window. Each panel is a window of its own class, and its
 * Panel state (owner, colours, labels) is held on GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY.
 * addPanelLabel and setPanelLabelText change the labels and ask for a repaint. paint draws the
 * gradient and the labels into a memory bitmap and copies it to the screen in one step.
 * Notifications from the panel's child controls go on to the owner window.
 */
#include "win32/gradient_panel.h"

#include <memory>

#include "win32/drawn_text.h"

namespace th::win32 {

namespace {

constexpr const wchar_t* kClassName = L"THGradientPanel";

struct Panel {
  HWND owner;
  PanelColours colours;
  std::vector<PanelLabel> labels;
};

Panel* panelOf(HWND hwnd) { return reinterpret_cast<Panel*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// GradientFill takes 16-bit colour channels, so each 8-bit channel moves to the high byte: 0xC2
// becomes 0xC200 and 255 becomes 0xFF00.
TRIVERTEX vertex(LONG x, LONG y, COLORREF colour) {
  TRIVERTEX v{};
  v.x = x;
  v.y = y;
  v.Red = static_cast<COLOR16>(GetRValue(colour) << 8);
  v.Green = static_cast<COLOR16>(GetGValue(colour) << 8);
  v.Blue = static_cast<COLOR16>(GetBValue(colour) << 8);
  v.Alpha = 0;
  return v;
}

void paint(HWND hwnd, Panel& panel) {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(hwnd, &ps);
  RECT client;
  ::GetClientRect(hwnd, &client);
  const int width = client.right, height = client.bottom;
  HDC buffer = ::CreateCompatibleDC(dc);
  // Everything is drawn into this bitmap and copied with one BitBlt, so no half-painted state
  // shows. A zero width or height still gets a bitmap of one pixel.
  HBITMAP bitmap = ::CreateCompatibleBitmap(dc, width > 0 ? width : 1, height > 0 ? height : 1);
  HGDIOBJ oldBitmap = ::SelectObject(buffer, bitmap);

  HBRUSH plain = ::CreateSolidBrush(panel.colours.plain);
  ::FillRect(buffer, &client, plain);
  ::DeleteObject(plain);
  // Two bands: end (top) to middle, middle to start (bottom).
  const LONG half = height / 2;
  // For a panel 181 pixels high, half is 90. The first band runs from row 0 to row 90, from end to
  // middle. The second runs from row 90 to row 181, from middle to start.
  TRIVERTEX vertices[4] = {vertex(0, 0, panel.colours.end), vertex(width, half, panel.colours.middle),
                           vertex(0, half, panel.colours.middle), vertex(width, height, panel.colours.start)};
  GRADIENT_RECT bands[2] = {{0, 1}, {2, 3}};
  ::GradientFill(buffer, vertices, 4, bands, 2, GRADIENT_FILL_RECT_V);

  ::SetBkMode(buffer, TRANSPARENT);
  // Labels are drawn in the order they were added, so later ones lie over earlier ones. Each
  // label's font is put back after it is drawn.
  for (const PanelLabel& label : panel.labels) {
    HGDIOBJ oldFont = ::SelectObject(buffer, label.font);
    ::SetTextColor(buffer, label.colour);
    RECT box = label.box;
    if (label.filled) {
      HBRUSH fill = ::CreateSolidBrush(label.background);
      ::FillRect(buffer, &box, fill);
      ::DeleteObject(fill);
    }
    if (label.wrap) {
      drawWrapped(buffer, label.text, box, label.centred);
    } else {
      drawLine(buffer, label.text, box, (label.centred ? DT_CENTER : DT_LEFT) | DT_TOP | DT_NOCLIP | DT_NOPREFIX);
    }
    ::SelectObject(buffer, oldFont);
  }

  ::BitBlt(dc, 0, 0, width, height, buffer, 0, 0, SRCCOPY);
  ::SelectObject(buffer, oldBitmap);
  ::DeleteObject(bitmap);
  ::DeleteDC(buffer);
  ::EndPaint(hwnd, &ps);
}

LRESULT CALLBACK panelProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Panel* panel = panelOf(hwnd);
  switch (message) {
    case WM_NCCREATE: {
      auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
      break;
    }
    case WM_NCDESTROY:
      // The window owns the Panel from WM_NCCREATE on. Clearing the slot makes any later message
      // see no panel.
      delete panel;
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    case WM_ERASEBKGND: return 1;  // all painted in WM_PAINT, without flicker
    case WM_PAINT:
      if (panel != nullptr) {
        paint(hwnd, *panel);
        return 0;
      }
      break;
    case WM_SIZE: ::InvalidateRect(hwnd, nullptr, FALSE); break;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Child controls send these messages to their parent, the panel. Passing on the owner's
      // answer lets it handle commands and return colour brushes.
      if (panel != nullptr && panel->owner != nullptr) return ::SendMessageW(panel->owner, message, wParam, lParam);
      break;
    default: break;
  }
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

void registerGradientPanel(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  if (::GetClassInfoExW(instance, kClassName, &wc)) return;
  wc.lpfnWndProc = panelProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  ::RegisterClassExW(&wc);
}

HWND createGradientPanel(HWND parent, HWND owner, const RECT& box, const PanelColours& colours) {
  auto panel = std::make_unique<Panel>(Panel{owner, colours, {}});
  HWND hwnd =
      ::CreateWindowExW(WS_EX_CONTROLPARENT, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                        box.left, box.top, box.right - box.left, box.bottom - box.top, parent, nullptr,
                        reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), panel.get());
  // Until the window exists, the unique_ptr owns the Panel and deletes it if creation fails. After
  // that, the window deletes it in WM_NCDESTROY.
  if (hwnd != nullptr) panel.release();
  return hwnd;
}

void addPanelLabel(HWND panel, PanelLabel label) {
  if (Panel* p = panelOf(panel)) {
    p->labels.push_back(std::move(label));
    ::InvalidateRect(panel, nullptr, FALSE);
  }
}

void setPanelLabelText(HWND panel, std::size_t index, std::wstring text) {
  Panel* p = panelOf(panel);
  // The index counts labels in the order addPanelLabel added them. An index out of range, or a
  // handle that is not a panel, is ignored.
  if (p == nullptr || index >= p->labels.size()) return;
  p->labels[index].text = std::move(text);
  ::InvalidateRect(panel, &p->labels[index].box, FALSE);
  ::UpdateWindow(panel);
}

const std::vector<PanelLabel>& panelLabels(HWND panel) {
  // A handle without a panel gets this static empty vector, so the returned reference stays valid.
  static const std::vector<PanelLabel> none;
  const Panel* p = panelOf(panel);
  return p != nullptr ? p->labels : none;
}

}  // namespace th::win32
