// The texts of the boxes as every window shows them, whatever draws them.
#pragma once

#include <string>
#include <string_view>

namespace th::text {

// The error text as the error box shows it: a full stop is added when the
// last character sorts after "." (as a byte of the code page, so "á" gets one
// and ")" or "!" do not), then the detail on a line of its own if there is one.
std::string errorBoxText(std::string_view text, std::string_view detail = {});

}  // namespace th::text
