// Shows one of the import's two review dialogs of the Windows program over a
// small invented table, for screenshots only (scripts/win32-screenshots.sh).
// The tables live in memory; nothing is written to disk. The dialog stays up
// until it is closed.
//
//   review_dialog_demo_win32 profesores|plantilla
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "review_demo_tables.h"
#include "shell/review_controller.h"
#include "win32/review_dialog.h"

int wmain(int argc, wchar_t** argv) {
  const std::wstring which = argc > 1 ? argv[1] : L"";
  th::files::MemoryFileSystem fs;
  if (which == L"profesores") {
    th::table::Table proft(fs, "wwTableProft");
    th::tools::makeDemoProft(fs, proft);
    th::shell::ReviewController review(th::shell::ReviewKind::Teachers, proft);
    th::win32::runReviewDialog(nullptr, review, {});
  } else if (which == L"plantilla") {
    th::table::Table plantilla(fs, "wwTablePlantilla");
    th::tools::makeDemoPlantilla(fs, plantilla);
    th::shell::ReviewController review(th::shell::ReviewKind::Hours, plantilla);
    th::win32::runReviewDialog(nullptr, review, {});
  } else {
    std::fprintf(stderr, "usage: review_dialog_demo_win32 profesores|plantilla\n");
    return 2;
  }
  return 0;
}
