// Line breaks as the program's texts carry them (some messages break their
// lines with LF CR, others CR LF) turned into the single LF of Qt labels and
// terminals.
#pragma once

#include <string>
#include <string_view>

namespace th::text {

// LF CR, CR LF, or either alone: one LF each.
std::string singleLineBreaks(std::string_view text);

}  // namespace th::text
