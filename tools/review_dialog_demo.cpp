// Shows one of the import's two review dialogs over a small invented table,
// for screenshots only: the teacher ID review over a PROFT where some
// teachers lack their DNI, or the hour template review over a PLANTILLA of
// twenty periods. The tables live in memory; nothing is written to disk. The
// dialog stays up until it is closed (or the program is killed).
//
//   review_dialog_demo profesores|plantilla
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "app/control_plantilla.h"
#include "app/control_profesores.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "review_demo_tables.h"

namespace {

void showTeacherReview(th::files::FileSystem& fs) {
  th::table::Table proft(fs, "wwTableProft");
  th::tools::makeDemoProft(fs, proft);
  th::app::TControlProfesores::review(proft, nullptr);
}

void showHourReview(th::files::FileSystem& fs) {
  th::table::Table plantilla(fs, "wwTablePlantilla");
  th::tools::makeDemoPlantilla(fs, plantilla);
  th::app::TControlPlantilla::review(plantilla, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string which = argc > 1 ? argv[1] : "";
  th::files::MemoryFileSystem fs;
  if (which == "profesores") {
    showTeacherReview(fs);
  } else if (which == "plantilla") {
    showHourReview(fs);
  } else {
    std::fprintf(stderr, "usage: review_dialog_demo profesores|plantilla\n");
    return 2;
  }
  return 0;
}
