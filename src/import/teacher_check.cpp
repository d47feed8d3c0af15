// The teacher ID review of the import run: MIRSAL places a teacher in its
// timetables by DNI, the generator's solution names teachers only by their
// abbreviation, so no timetable row may be written while PROFT holds a
// teacher whose DNI is 0.
#include "import/import_messages.h"
#include "import/import_run.h"
#include "import/teacher_review.h"

#include <fmt/format.h>

namespace th::importing {

bool Importador::RevisarDNIProfesores() {
  SeguirControl = true;
  for (bool first = true;; first = false) {
    // A fresh table object for every check: the dialog changed PROFT.
    proft_.Close();
    proft_.setDatabaseName({});
    proft_.setTableName(kProftPath);
    proft_.Open();
    if (first && teacherAnswers_) teacherAnswers_(proft_);
    // None found: PROFT stays open for the run's lookups.
    if (!findTeacherWithoutDni(proft_)) return true;
    if (!SeguirControl) {
      // The run ends here: the hourglass goes before the message, which
      // shows with the normal cursor.
      ui_.busy(false);
      ui_.notice(teacherStopMessage());
      ui_.closeMainWindow();
      proft_.Close();
      return false;
    }
    // The dialog opens PROFT itself; the check's object must not hold it.
    proft_.Close();
    table::Table review(fs_, "wwTableProft");
    review.setDatabaseName(kExchangeFolder);
    review.setTableName("proft.dbf");
    review.setExclusive(false);
    review.Open();
    SeguirControl = ui_.reviewTeachers(review);
    review.Close();
    ui_.busy(true);
  }
}

std::string Importador::teacherStopMessage() {
  // Who is meant, so that the user knows whose DNI to look up.
  constexpr std::size_t kListed = 20;
  table::Field& abrev = proft_.FieldByName("ABREV");
  table::Field& nombre = proft_.FieldByName("NOMBRE");
  table::Field& dni = proft_.FieldByName("DNI");
  for (proft_.First(); !proft_.Eof(); proft_.Next())
    if (dni.AsInteger() == 0) teachersWithoutDni_.emplace_back(abrev.AsString(), nombre.AsString());
  std::string text = msg::kTeachersWithoutDni;
  text += "\n\r";
  text += msg::kTeachersWithoutDniList;
  for (std::size_t i = 0; i < teachersWithoutDni_.size() && i < kListed; ++i) {
    const auto& [a, n] = teachersWithoutDni_[i];
    text += "\n\r";
    text += (a.empty() ? std::string(msg::kTeacherWithoutAbbreviation) : a) + " - " + n;
  }
  if (teachersWithoutDni_.size() > kListed)
    text += "\n\r" + fmt::format(fmt::runtime(msg::kUnmatchedMoreFmt), teachersWithoutDni_.size() - kListed);
  return text;
}

}  // namespace th::importing
