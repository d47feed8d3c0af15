#include "platform/text/box_text.h"

namespace th::text {

std::string errorBoxText(std::string_view text, std::string_view detail) {
  std::string out(text);
  // Compared as unsigned bytes: letters of the upper half of the code page
  // sort after "." too.
  if (!out.empty() && static_cast<unsigned char>(out.back()) > static_cast<unsigned char>('.')) out += '.';
  if (!detail.empty()) {
    out += '\n';
    out += detail;
  }
  return out;
}

}  // namespace th::text
