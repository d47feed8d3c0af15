/*
 * Tries the viewers in kHelpViewers' order and returns the first one findExecutable finds, with
 * the help file as its only argument.
 */
#include "app/help_viewer.h"

namespace th::app {

std::optional<HelpCommand> helpCommand(const std::string& hostFile,
                                       const std::function<std::string(const std::string&)>& findExecutable) {
  for (const std::string& viewer : kHelpViewers) {
    const std::string program = findExecutable(viewer);
    if (!program.empty()) return HelpCommand{program, {hostFile}};
  }
  return std::nullopt;
}

}  // namespace th::app
