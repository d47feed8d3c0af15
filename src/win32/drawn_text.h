// Text the windows draw themselves, laid out as the Qt windows lay it out.
//
// Wrapping: lines break at blanks and the blanks at a break are dropped, so a
// run of blanks (the main title's sixteen) never pushes a word down a line nor
// leaves a gap inside one. Bold: under Wine the bold faces that stand in for
// Arial and MS Sans Serif are hinted nearly as thin as the regular ones at 11
// to 13 pixels, so there a bold font's text is drawn twice, one pixel apart
// (the system's own way of making a font bold that has no bold face).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace th::win32 {

// The lines of text as they fit width pixels in the font selected into dc; a
// line break in the text always breaks. A word wider than width has a line
// of its own.
std::vector<std::wstring> wrapLines(HDC dc, std::wstring_view text, int width);

// Whether text in the font selected into dc is drawn twice to show bold.
bool drawsBoldTwice(HDC dc);

// One line of text in box with DrawTextW's format (DT_SINGLELINE is added;
// "&" marks an access key unless the format has DT_NOPREFIX), bold as
// described above.
void drawLine(HDC dc, std::wstring_view text, RECT box, UINT format);

// Text wrapped to box's width from its top, each line left-aligned or
// centred, clipped to box.
void drawWrapped(HDC dc, std::wstring_view text, const RECT& box, bool centred);

}  // namespace th::win32
