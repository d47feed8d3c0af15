// The export run: MIRSAL's tables in the working copy become the timetable
// generator's nine input tables in the exchange folder C:\HXTEMP.
//
// BExportarClick runs the seven steps in their fixed order; later steps read
// what earlier ones wrote (ASIGVALT by the students, subject hours and
// assignments; PROFT by the assignments). Each step lives in the file named
// after the table it writes. The run catches no error: an error of the table
// engine, the file layer or a conversion ends it where it happens and goes to
// the caller's error box.
#pragma once

#include <string>

#include "data/school_tables.h"
#include "data/user_interface.h"
#include "data/working_copy.h"
#include "platform/error.h"
#include "platform/files/file_system.h"
#include "platform/files/redirect_file_system.h"

namespace th::exporting {

inline constexpr const char* kExchangeFolder = "C:\\HXTEMP";

class Exportador {
 public:
  Exportador(files::FileSystem& fs, data::SchoolTables& tables, data::UserInterface& ui, data::RunState& state)
      : outer_(fs), aside_(fs), fs_(aside_), tables_(tables), ui_(ui), state_(state) {}
  // fs_ refers to the object's own view of the file system.
  Exportador(const Exportador&) = delete;
  Exportador& operator=(const Exportador&) = delete;

  // The text of the language box: "CASTELLANO" picks the Castilian subject
  // names, anything else the Valencian ones. Code page 1252.
  void setLanguage(std::string text) { language_ = std::move(text); }
  // The school data folder the working copy was made from (code page 1252):
  // recorded beside the tables (data/export_origin.h) with the centres of
  // the working copy, so that the import can tell another school's solution;
  // what the run says about the school's tables names their files there, and
  // the completion message names it.
  void setSchoolFolder(std::string folder) { schoolFolder_ = std::move(folder); }

  // The whole run: the notice, a notice naming the school's tables whose rows
  // are read with a doubt (rows skipped, a count the file contradicts), the
  // seven steps, "Proceso finalizado", and in
  // embedded mode the window closed. The steps write their tables aside
  // (export_aside.cpp); they replace the previous ones together once all are
  // written. On an error the previous tables stay, and the error says so.
  void BExportarClick();

  void ExportarAsignaturas();       // ASIGVALT (tags COD, CODVALEN) and ASIGNOMT
  void ExportarProfesores();        // PROFT
  void ExportarAulas();             // AULAT
  void ExportarAlumnos();           // ALUMNOST
  void ExportarAsignaturasCurso();  // ASIGCURT
  void ExportarGruposCursos();      // GRUPOST and CURSOST
  void ExportarAsignaciones();      // ASIGT

 private:
  // Deletes C:\HXTEMP\<name>.DBF and .MDX when they exist; failures are ignored.
  void deleteOldTable(const std::string& name);

  // The export aside: the tables redirected into C:\HXTEMP\EXPORTANDO; then
  // put in place together; or the folder removed after a failure.
  void startAside();
  void publishAside();
  void abandonAside() noexcept;
  // The error with a line saying the previous tables are still there.
  static Error previousTablesKept(const Error& e);

  files::FileSystem& outer_;
  files::RedirectFileSystem aside_;  // the steps' view: their tables aside
  files::FileSystem& fs_;
  data::SchoolTables& tables_;
  data::UserInterface& ui_;
  data::RunState& state_;
  std::string language_ = "VALENCI\xC1";
  std::string schoolFolder_ = "C:\\MIRSAL";
};

}  // namespace th::exporting
