/*
 * Wraps text by measuring words in the font selected into the device context, and draws lines with
 * DrawTextW. Under Wine, text in a bold font is drawn twice, one pixel apart. drawWrapped ties
 * these together: it narrows the wrap width by that extra pixel, clips to the box and stops at the
 * box's bottom.
 */
#include "win32/drawn_text.h"

#include "win32/wine.h"

namespace th::win32 {

namespace {

int widthOf(HDC dc, std::wstring_view text) {
  SIZE size{};
  ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// Greedy wrap: a word joins the line when the line plus its leading blanks and the word still
// fits; otherwise the line is closed and the word starts the next one without those blanks.
// Trailing blanks never reach a line. For "A  B", where only "A" fits, the lines are "A" and "B".
void wrapParagraph(HDC dc, std::wstring_view text, int width, std::vector<std::wstring>& lines) {
  std::wstring line;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t wordStart = text.find_first_not_of(L' ', at);
    if (wordStart == std::wstring_view::npos) break;
    const std::size_t wordEnd = std::min(text.find(L' ', wordStart), text.size());
    // The blanks before the word count only when the word joins the line.
    const std::wstring_view gap = text.substr(at, wordStart - at), word = text.substr(wordStart, wordEnd - wordStart);
    std::wstring joined = line.empty() ? std::wstring(word) : line + std::wstring(gap) + std::wstring(word);
    // An empty line takes the word whatever its width, so a word wider than width gets a line of
    // its own instead of looping.
    if (line.empty() || widthOf(dc, joined) <= width) {
      line = std::move(joined);
    } else {
      lines.push_back(std::move(line));
      line = std::wstring(word);
    }
    at = wordEnd;
  }
  // An empty paragraph still pushes one empty line, so a blank line in the text keeps its height.
  lines.push_back(std::move(line));
}

}  // namespace

std::vector<std::wstring> wrapLines(HDC dc, std::wstring_view text, int width) {
  std::vector<std::wstring> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(L'\n', start);
    std::wstring_view paragraph = text.substr(start, end == std::wstring_view::npos ? text.npos : end - start);
    // Drops the carriage return of a "\r\n" break so it is neither measured nor drawn.
    if (!paragraph.empty() && paragraph.back() == L'\r') paragraph.remove_suffix(1);
    wrapParagraph(dc, paragraph, width, lines);
    if (end == std::wstring_view::npos) break;
    start = end + 1;
  }
  return lines;
}

bool drawsBoldTwice(HDC dc) {
  if (!runningUnderWine()) return false;
  TEXTMETRICW metrics{};
  // If the metrics cannot be read, the text is drawn once.
  return ::GetTextMetricsW(dc, &metrics) && metrics.tmWeight >= FW_BOLD;
}

void drawLine(HDC dc, std::wstring_view text, RECT box, UINT format) {
  format |= DT_SINGLELINE;
  const int length = static_cast<int>(text.size());
  if (drawsBoldTwice(dc)) {
    const int oldMode = ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, text.data(), length, &box, format);
    ::OffsetRect(&box, 1, 0);
    ::DrawTextW(dc, text.data(), length, &box, format);
    ::SetBkMode(dc, oldMode);
    return;
  }
  ::DrawTextW(dc, text.data(), length, &box, format);
}

void drawWrapped(HDC dc, std::wstring_view text, const RECT& box, bool centred) {
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  // One pixel less to wrap in when bold is drawn twice (the second copy).
  const int width = (box.right - box.left) - (drawsBoldTwice(dc) ? 1 : 0);
  // The clip region set next is undone by RestoreDC, leaving the caller's context as it was.
  const int saved = ::SaveDC(dc);
  ::IntersectClipRect(dc, box.left, box.top, box.right, box.bottom);
  int top = box.top;
  for (const std::wstring& line : wrapLines(dc, text, width)) {
    // Stops once a line would start at or below the bottom; a last line that fits only partly is
    // clipped.
    if (top >= box.bottom) break;
    drawLine(dc, line, RECT{box.left, top, box.right, top + metrics.tmHeight},
             (centred ? DT_CENTER : DT_LEFT) | DT_NOPREFIX);
    top += metrics.tmHeight;
  }
  ::RestoreDC(dc, saved);
}

}  // namespace th::win32
