/*
 * Implements the batch command's console face of the runs. Every text is converted from code page
 * 1252 to UTF-8, with its line breaks reduced, before it goes to stderr. Whether stderr is a
 * terminal decides which notices and progress steps are shown. The reviews are passed to the
 * callbacks the command sets.
 */
#include "cli/console_ui.h"

#include <unistd.h>

#include "export/export_messages.h"
#include "import/import_messages.h"
#include "platform/text/cp1252.h"
#include "platform/text/line_breaks.h"

namespace th::cli {
namespace {

bool routine(const std::string& text) {
  // "Proceso finalizado" comes with what the run wrote, which the commands
  // print on stdout themselves.
  return text == msg::kExportDurationNotice || text == msg::kImportDurationNotice ||
         text.starts_with(msg::kProcessFinished);
}

}  // namespace

// terminal_ is decided once, from the process's stderr descriptor and not from the stream passed
// in.
ConsoleUi::ConsoleUi(std::ostream& err) : err_(err), terminal_(::isatty(STDERR_FILENO) == 1) {}

void ConsoleUi::notice(const std::string& text) {
  if (terminal_ || !routine(text)) err_ << text::cp1252ToUtf8(text::singleLineBreaks(text)) << '\n';
}

bool ConsoleUi::confirm(const std::string& text) {
  err_ << text::cp1252ToUtf8(text::singleLineBreaks(text)) << '\n';
  // The question and the decision taken from force are both written, so a log shows what was
  // decided without anyone being asked.
  err_ << (force ? "--force: se contin\u00faa" : "No, sin --force: la carpeta de datos del centro no se modifica")
       << '\n';
  return force;
}

void ConsoleUi::progress(const std::string& step) {
  if (terminal_) err_ << "... " << text::cp1252ToUtf8(step) << '\n';
}

// With no answerTeachers callback set, the review answers false.
bool ConsoleUi::reviewTeachers(table::Table& proft) { return answerTeachers ? answerTeachers(proft) : false; }

void ConsoleUi::reviewHours(table::Table& plantilla) {
  if (answerHours) answerHours(plantilla);
}

}  // namespace th::cli
