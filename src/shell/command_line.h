// The program's start-up parameters.
//
// The timetable generator starts this program with two parameters, the mode
// word and the handle of the window to appear inside (hexadecimal digits);
// any other count of parameters means a standalone window. The mode word only
// chooses the visible panel: an unknown word still embeds the window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th::shell {

enum class Panels { Both, ImportOnly, ExportOnly };

struct StartMode {
  bool embedded = false;
  std::uint32_t parentWindow = 0;
  Panels panels = Panels::Both;
};

// The start mode for the parameters (without the program name; code page
// 1252). Throws th::Error "'$<parameter 2>' no es un valor entero válido"
// when the handle is not a hexadecimal number: start-up then ends there and
// the window stays standalone.
StartMode parseCommandLine(const std::vector<std::string>& parameters);

// "$" followed by hexadecimal digits (either case, leading zeros allowed) as
// a 32-bit value, as the runtime converts a handle; larger values and any
// other text throw the conversion error above.
std::uint32_t parseHandle(const std::string& dollarText);

}  // namespace th::shell
