/*
 * Scans once, writing one LF for each CR or LF and swallowing the opposite character right after
 * it. CR LF and LF CR collapse to one LF, while CR CR stays two.
 */
#include "platform/text/line_breaks.h"

namespace th::text {

std::string singleLineBreaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      out += c;
      continue;
    }
    out += '\n';
    const char other = c == '\n' ? '\r' : '\n';
    if (i + 1 < text.size() && text[i + 1] == other) ++i;
  }
  return out;
}

}  // namespace th::text
