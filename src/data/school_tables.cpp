/*
 * Binds each table component of the main window to its file: ten tables in the working folder,
 * SOLUC in the exchange folder, all but lhortipo opened exclusively. byName finds a component by
 * its component name, and closeAll closes all eleven.
 */
#include "data/school_tables.h"

#include "data/working_copy.h"

namespace th::data {
namespace {

void bind(table::Table& t, const char* folder, const char* name, bool exclusive) {
  t.setDatabaseName(folder);
  t.setTableName(name);
  t.setExclusive(exclusive);
}

}  // namespace

SchoolTables::SchoolTables(files::FileSystem& fs)
    : wwTableAsignat(fs, "wwTableAsignat"),
      wwTableCentro(fs, "wwTableCentro"),
      wwTableProfesor(fs, "wwTableProfesor"),
      wwTableAsigAlum(fs, "wwTableAsigAlum"),
      wwTableAulas(fs, "wwTableAulas"),
      wwTableGrupos(fs, "wwTableGrupos"),
      wwTableAlumnos(fs, "wwTableAlumnos"),
      wwTableHorGrup(fs, "wwTableHorGrup"),
      wwTableHorProf(fs, "wwTableHorProf"),
      wwTableLhortipo(fs, "wwTableLhortipo"),
      wwTableSoluc(fs, "wwTableSoluc") {
  // This is the working folder in lower case; schoolSourceOf compares path names without regard to
  // case, so errors on these files still name the school's files.
  const char* working = "c:\\hxtemp\\valencia";
  bind(wwTableAsignat, working, "asignat.dbf", true);
  bind(wwTableCentro, working, "centro", true);
  bind(wwTableProfesor, working, "profesor", true);
  bind(wwTableAsigAlum, working, "asigalum", true);
  bind(wwTableAulas, working, "aulas", true);
  bind(wwTableGrupos, working, "grupos", true);
  bind(wwTableAlumnos, working, "alumnos", true);
  bind(wwTableHorGrup, working, "horgrup", true);
  bind(wwTableHorProf, working, "horprof", true);
  // lhortipo is the only component not opened exclusively.
  bind(wwTableLhortipo, working, "lhortipo", false);
  bind(wwTableSoluc, "c:\\hxtemp", "SOLUC", true);
}

// Checks the eleven components in order by component name; returns nullptr when none matches.
table::Table* SchoolTables::byName(std::string_view name) {
  for (table::Table* t :
       {&wwTableAsignat, &wwTableCentro, &wwTableProfesor, &wwTableAsigAlum, &wwTableAulas, &wwTableGrupos,
        &wwTableAlumnos, &wwTableHorGrup, &wwTableHorProf, &wwTableLhortipo, &wwTableSoluc})
    if (t->componentName() == name) return t;
  return nullptr;
}

void SchoolTables::closeAll() {
  for (table::Table* t :
       {&wwTableAsignat, &wwTableCentro, &wwTableProfesor, &wwTableAsigAlum, &wwTableAulas, &wwTableGrupos,
        &wwTableAlumnos, &wwTableHorGrup, &wwTableHorProf, &wwTableLhortipo, &wwTableSoluc})
    t->Close();
}

}  // namespace th::data
