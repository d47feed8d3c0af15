// The teacher ID review of the import run: MIRSAL places a teacher in its
// timetables by DNI, the generator's solution names teachers only by their
// abbreviation, so no timetable row may be written while PROFT holds a
// teacher whose DNI is 0.
#include "import/import_messages.h"
#include "import/import_run.h"
#include "import/teacher_review.h"

namespace th::importing {

bool Importador::RevisarDNIProfesores() {
  SeguirControl = true;
  for (;;) {
    // A fresh table object for every check: the dialog changed PROFT.
    proft_.Close();
    proft_.setDatabaseName({});
    proft_.setTableName(kProftPath);
    proft_.Open();
    // None found: PROFT stays open for the run's lookups.
    if (!findTeacherWithoutDni(proft_)) return true;
    if (!SeguirControl) {
      // The run ends here: the hourglass goes before the message, which
      // shows with the normal cursor.
      ui_.busy(false);
      ui_.notice(msg::kTeachersWithoutDni);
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

}  // namespace th::importing
