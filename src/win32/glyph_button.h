// Buttons with a glyph beside their text, drawn by their window (owner
// drawn): the OK kind with a green check mark, the close kind with the close
// glyph, and plain push buttons. The text's "&" marks the access key.
#pragma once

#include <windows.h>

namespace th::win32 {

enum class Glyph { None, Check, Close };

HWND createButton(HWND parent, int id, const wchar_t* text, const RECT& box, Glyph glyph, HFONT font);
// Draws a button of createButton (WM_DRAWITEM); isDefault draws the frame of
// the button that Enter presses.
void drawButton(const DRAWITEMSTRUCT& item, bool isDefault);
// The glyph alone at (x, y), 16 by 16 pixels.
void drawGlyph(HDC dc, int x, int y, Glyph glyph, bool enabled);

}  // namespace th::win32
