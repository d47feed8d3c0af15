// The room step: AULAT, one generator room per MIRSAL room. MIRSAL keeps no
// building or capacity the generator could use, so every room goes into
// building "1" with no capacity limit (0).
#include <string>

#include "export/export_run.h"
#include "platform/table/table.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;
using table::Table;

void createAulat(Table& t) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName("AULAT.DBF");
  t.FieldDefs = {
      FieldDef{"ABREV", FieldKind::String, 4},
      FieldDef{"NOMBRE", FieldKind::String, 40},
      FieldDef{"EDIFICIO", FieldKind::String, 1},
      FieldDef{"MAXALUM", FieldKind::Integer, 0},
  };
  t.IndexDefs.clear();
  t.CreateTable();
}

// The source field as text into a character field; a character field is
// copied without an intermediate string.
void copyText(const table::Field& from, table::Field& to) {
  if (from.type() == 'C') {
    to.SetAsString(from.text());
  } else {
    to.SetAsString(from.AsString());
  }
}

}  // namespace

void Exportador::ExportarAulas() {
  deleteOldTable("AULAT");
  Table aulat(fs_);
  createAulat(aulat);
  aulat.Open();
  Table& aulas = tables_.wwTableAulas;
  aulas.Open();
  aulas.First();
  if (!aulas.Eof()) {
    // Looked up in the order a row is written, so the first missing field is
    // the one named in the error.
    const table::Field& codaula = aulas.FieldByName("Codaula");
    const table::Field& litaula = aulas.FieldByName("Litaula");
    table::Field& abrev = aulat.FieldByName("ABREV");
    table::Field& nombre = aulat.FieldByName("NOMBRE");
    table::Field& edificio = aulat.FieldByName("EDIFICIO");
    table::Field& maxalum = aulat.FieldByName("MAXALUM");
    for (; !aulas.Eof(); aulas.Next()) {
      aulat.Append();
      copyText(codaula, abrev);
      copyText(litaula, nombre);
      edificio.SetAsString("1");
      maxalum.SetAsInteger(0);
      aulat.Post();
    }
  }
  aulas.Close();
  aulat.Close();
}

}  // namespace th::exporting
