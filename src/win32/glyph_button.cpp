/*
 * Creates owner-drawn push buttons that keep their Glyph in the window's user data, and paints
 * them when the parent passes on WM_DRAWITEM. The painting draws a frame, an optional 16-pixel
 * glyph made of GDI lines, and the caption through drawLine, so bold follows the Wine rule.
 * drawButton finds the glyph only on buttons made by createButton; the parent also says whether
 * the button is the default.
 */
#include "win32/glyph_button.h"

#include <string>

#include "win32/drawn_text.h"

namespace th::win32 {

HWND createButton(HWND parent, int id, const wchar_t* text, const RECT& box, Glyph glyph, HFONT font) {
  // The id travels as the control ID so WM_COMMAND and WM_DRAWITEM name the button; the instance
  // is taken from the parent.
  HWND button = ::CreateWindowExW(0, L"BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, box.left,
                                  box.top, box.right - box.left, box.bottom - box.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  reinterpret_cast<HINSTANCE>(::GetWindowLongPtrW(parent, GWLP_HINSTANCE)), nullptr);
  ::SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  ::SetWindowLongPtrW(button, GWLP_USERDATA, static_cast<LONG_PTR>(glyph));
  return button;
}

void drawGlyph(HDC dc, int x, int y, Glyph glyph, bool enabled) {
  if (glyph == Glyph::None) return;
  // Grey when disabled, green for the check, dark red for any other glyph.
  const COLORREF colour = !enabled                ? ::GetSysColor(COLOR_GRAYTEXT)
                          : glyph == Glyph::Check ? RGB(0, 128, 0)
                                                  : RGB(128, 0, 0);
  // The pen is made per call and deleted only after the old object is selected back.
  HPEN pen = ::CreatePen(PS_SOLID, 2, colour);
  HGDIOBJ old = ::SelectObject(dc, pen);
  if (glyph == Glyph::Check) {
    const POINT mark[] = {{x + 2, y + 8}, {x + 6, y + 12}, {x + 14, y + 3}};
    ::Polyline(dc, mark, 3);
  } else {
    // A door ajar with an arrow leaving through it.
    ::MoveToEx(dc, x + 2, y + 1, nullptr);
    ::LineTo(dc, x + 9, y + 1);
    ::LineTo(dc, x + 9, y + 15);
    ::LineTo(dc, x + 2, y + 15);
    ::LineTo(dc, x + 2, y + 1);
    ::MoveToEx(dc, x + 6, y + 8, nullptr);
    ::LineTo(dc, x + 15, y + 8);
    ::MoveToEx(dc, x + 12, y + 5, nullptr);
    ::LineTo(dc, x + 15, y + 8);
    ::LineTo(dc, x + 12, y + 11);
  }
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

void drawButton(const DRAWITEMSTRUCT& item, bool isDefault) {
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  // The default or focused button gets an extra black frame, and everything inside is inset by one
  // pixel.
  if (isDefault || focused) {
    ::FrameRect(dc, &box, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
    ::InflateRect(&box, -1, -1);
  }
  ::DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED | DFCS_FLAT : 0));

  // Captions longer than 63 characters are cut.
  wchar_t text[64] = {};
  ::GetWindowTextW(item.hwndItem, text, 64);
  const auto glyph = static_cast<Glyph>(::GetWindowLongPtrW(item.hwndItem, GWLP_USERDATA));
  HGDIOBJ oldFont = ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  RECT measure{0, 0, 0, 0};
  ::DrawTextW(dc, text, -1, &measure, DT_CALCRECT | DT_SINGLELINE);
  // For example, a 40-pixel caption with a glyph in a 100-pixel box gives width 60 and x = left +
  // 20.
  const int glyphWidth = glyph == Glyph::None ? 0 : 16 + 4;
  const int width = glyphWidth + (measure.right - measure.left);
  // A pushed button moves its content one pixel right and down.
  const int shift = pushed ? 1 : 0;
  int x = box.left + ((box.right - box.left) - width) / 2 + shift;
  const int middle = (box.top + box.bottom) / 2 + shift;
  drawGlyph(dc, x, middle - 8, glyph, enabled);
  x += glyphWidth;
  RECT textBox{x, box.top + shift, box.right, box.bottom + shift};
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // Without DT_NOPREFIX, so "&Salir" shows its access key underlined.
  drawLine(dc, text, textBox, DT_VCENTER | DT_LEFT);
  ::SelectObject(dc, oldFont);
  if (focused) {
    // The focus rectangle sits four pixels inside the frame.
    RECT focus = box;
    ::InflateRect(&focus, -4, -4);
    ::DrawFocusRect(dc, &focus);
  }
}

}  // namespace th::win32
