// The main window's table components: MIRSAL's tables in the working copy
// (and SOLUC in the exchange folder), each with its component name, folder,
// table name and access, as the runs reach them.
#pragma once

#include <string_view>

#include "platform/files/file_system.h"
#include "platform/table/table.h"

namespace th::data {

class SchoolTables {
 public:
  explicit SchoolTables(files::FileSystem& fs);

  table::Table wwTableAsignat, wwTableCentro, wwTableProfesor, wwTableAsigAlum, wwTableAulas, wwTableGrupos,
      wwTableAlumnos, wwTableHorGrup, wwTableHorProf, wwTableLhortipo, wwTableSoluc;

  // The component of that name, or nullptr.
  table::Table* byName(std::string_view componentName);
  void closeAll();
};

// Run-wide values of the main window: the embedded-mode marker (2 when the
// generator started the program with its two parameters) and the completion
// flag the generator reads back.
struct RunState {
  int NumParametros = 0;
  int Transformado = 0;
};

}  // namespace th::data
