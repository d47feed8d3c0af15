#include "export/export_run.h"

#include "export/export_messages.h"
#include "export/export_summary.h"
#include "platform/error.h"

namespace th::exporting {

void Exportador::BExportarClick() {
  ui_.notice(msg::kExportDurationNotice);
  // Rows the engine would skip, or a count it doubts, are said before
  // anything is written: the tables written from them would lack those rows.
  if (const std::string doubts = data::rowDoubtsNotice(outer_, schoolFolder_); !doubts.empty()) ui_.notice(doubts);
  ui_.busy(true);
  try {
    startAside();
    ui_.progress("ASIGVALT, ASIGNOMT");
    ExportarAsignaturas();
    ui_.progress("PROFT");
    ExportarProfesores();
    ui_.progress("AULAT");
    ExportarAulas();
    ui_.progress("ALUMNOST");
    ExportarAlumnos();
    ui_.progress("ASIGCURT");
    ExportarAsignaturasCurso();
    ui_.progress("GRUPOST, CURSOST");
    ExportarGruposCursos();
    ui_.progress("ASIGT");
    ExportarAsignaciones();
    publishAside();
  } catch (const Error& e) {
    // The error box comes next: it shows with the normal cursor.
    ui_.busy(false);
    abandonAside();
    throw previousTablesKept(e);
  } catch (...) {
    ui_.busy(false);
    abandonAside();
    throw;
  }
  // The generator reads the flag as "the nine tables are complete": raised
  // only once every step has finished.
  state_.Transformado = 1;
  ui_.busy(false);
  ui_.notice(completionText(fs_, schoolFolder_));
  if (state_.NumParametros == 2) ui_.closeMainWindow();
}

}  // namespace th::exporting
