// The gradient panels that colour the windows: a vertical gradient from the
// end colour at the top edge through the middle colour at half height to the
// start colour at the bottom edge, painted through an off-screen buffer with
// GradientFill. The panel draws its labels itself (transparent text over the
// gradient) and hands its controls' notifications to the window it belongs to.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace th::win32 {

struct PanelColours {
  COLORREF start, middle, end, plain;
};

struct PanelLabel {
  RECT box;  // left, top, right, bottom in the panel
  std::wstring text;
  HFONT font;
  COLORREF colour;
  bool wrap;
  bool centred = false;
  // Painted behind the text when set; transparent otherwise.
  bool filled = false;
  COLORREF background = 0;
};

// Registers the panel's window class (once per program).
void registerGradientPanel(HINSTANCE instance);
// A panel at box inside parent; notifications of its controls go to owner.
HWND createGradientPanel(HWND parent, HWND owner, const RECT& box, const PanelColours& colours);
// Adds a label painted by the panel.
void addPanelLabel(HWND panel, PanelLabel label);
// Changes the text of the panel's label number index and paints it at once.
void setPanelLabelText(HWND panel, std::size_t index, std::wstring text);
// The panel's labels, for tests and for windows that read them.
const std::vector<PanelLabel>& panelLabels(HWND panel);

}  // namespace th::win32
