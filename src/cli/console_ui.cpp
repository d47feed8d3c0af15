#include "cli/console_ui.h"

#include <unistd.h>

#include "platform/text/cp1252.h"

namespace th::cli {

ConsoleUi::ConsoleUi(std::ostream& err) : err_(err), terminal_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleUi::notice(const std::string& text) {
  if (terminal_) err_ << text::cp1252ToUtf8(text) << '\n';
}

void ConsoleUi::progress(const std::string& step) {
  if (terminal_) err_ << "... " << text::cp1252ToUtf8(step) << '\n';
}

bool ConsoleUi::reviewTeachers(table::Table& proft) { return answerTeachers ? answerTeachers(proft) : false; }

void ConsoleUi::reviewHours(table::Table& plantilla) {
  if (answerHours) answerHours(plantilla);
}

}  // namespace th::cli
