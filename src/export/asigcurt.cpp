// ExportarAsignaturasCurso: ASIGCURT, the hours of every subject per level and
// course, one row per ASIGVALT row in CODVALEN order. Nothing is merged: the
// generator gets ASIGVALT's rows as they are, and the hours as stored there
// (the default of one hour was applied when ASIGVALT was written).
#include <string>

#include "export/export_run.h"

namespace th::exporting {

void Exportador::ExportarAsignaturasCurso() {
  deleteOldTable("ASIGCURT");
  table::Table asigcurt(fs_);
  asigcurt.setDatabaseName(kExchangeFolder);
  asigcurt.setTableName("ASIGCURT.DBF");
  asigcurt.FieldDefs = {
      {"NIVEL", table::FieldKind::String, 5},
      {"CURSO", table::FieldKind::String, 3},
      {"ASIG", table::FieldKind::String, 4},
      {"HORAS", table::FieldKind::Float, 0},
  };
  asigcurt.CreateTable();

  table::Table asigvalt(fs_);
  asigvalt.setDatabaseName("");
  asigvalt.setTableName(std::string(kExchangeFolder) + "\\ASIGVALT.DBF");
  asigvalt.setIndexName("CODVALEN");
  asigvalt.Open();
  asigcurt.Open();

  table::Field& nivel = asigcurt.FieldByName("NIVEL");
  table::Field& curso = asigcurt.FieldByName("CURSO");
  table::Field& asig = asigcurt.FieldByName("ASIG");
  table::Field& horas = asigcurt.FieldByName("HORAS");
  // ASIGVALT's fields are looked up on its first row, as the walk reads them;
  // an empty ASIGVALT reads none.
  table::Field *fromNivel = nullptr, *fromCurso = nullptr, *fromCod = nullptr, *fromHoras = nullptr;
  for (asigvalt.First(); !asigvalt.Eof(); asigvalt.Next()) {
    if (!fromNivel) {
      fromNivel = &asigvalt.FieldByName("NIVEL");
      fromCurso = &asigvalt.FieldByName("CURSO");
      fromCod = &asigvalt.FieldByName("COD");
      fromHoras = &asigvalt.FieldByName("NHORAS");
    }
    asigcurt.Append();
    nivel.SetAsString(fromNivel->AsString());
    curso.SetAsString(fromCurso->AsString());
    asig.SetAsString(fromCod->AsString());
    horas.SetAsFloat(fromHoras->AsFloat());
    asigcurt.Post();
  }

  asigcurt.Close();
  asigvalt.Close();
}

}  // namespace th::exporting
