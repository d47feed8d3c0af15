// Which program shows the compiled help file. Windows has its HTML Help
// viewer built in; here the first installed of a few CHM viewers is used,
// then the desktop's opener, which hands the file to whatever is registered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace th::app {

struct HelpCommand {
  std::string program;  // full path
  std::vector<std::string> arguments;
};

// The notice when none of them is installed (code page 1252).
inline constexpr const char* kNoHelpViewerFmt =
    "No hay ning\xFAn visor de ayuda instalado para abrir {} (instale xchm, kchmviewer o un programa para "
    "xdg-open)";

// The viewers tried, in order.
inline const std::vector<std::string> kHelpViewers{"xchm", "kchmviewer", "xdg-open"};

// The command that opens hostFile (UTF-8), or nullopt when none of the
// viewers is installed. findExecutable returns a program's full path or an
// empty text.
std::optional<HelpCommand> helpCommand(const std::string& hostFile,
                                       const std::function<std::string(const std::string&)>& findExecutable);

}  // namespace th::app
