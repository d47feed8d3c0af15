// The subject step: ASIGVALT, one row per MIRSAL subject, and ASIGNOMT, one
// name per short code. ASIGVALT is read again by later steps and by the
// import, through its tags COD and CODVALEN.
#include <string>
#include <string_view>

#include "export/codes.h"
#include "export/export_run.h"
#include "export/hours.h"
#include "platform/table/table.h"
#include "platform/text/number_text.h"

namespace th::exporting {
namespace {

using table::Field;
using table::FieldDef;
using table::FieldKind;
using table::Table;

const char* kCastilian = "CASTELLANO";
const char* kNoPreviousCode = "@#$";

void createAsigvalt(Table& t) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName("ASIGVALT.DBF");
  t.FieldDefs = {
      FieldDef{"COD", FieldKind::String, 4},     FieldDef{"CODLARGO", FieldKind::String, 8},
      FieldDef{"NOMBRE", FieldKind::String, 40}, FieldDef{"CODVALEN", FieldKind::String, 10},
      FieldDef{"NHORAS", FieldKind::Float, 0},   FieldDef{"NIVEL", FieldKind::String, 5},
      FieldDef{"CURSO", FieldKind::String, 3},
  };
  t.IndexDefs = {table::IndexDef{"COD", "COD"}, table::IndexDef{"CODVALEN", "CODVALEN"}};
  t.CreateTable();
}

void createAsignomt(Table& t) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName("ASIGNOMT.DBF");
  t.FieldDefs = {
      FieldDef{"COD", FieldKind::String, 4},
      FieldDef{"CODLARGO", FieldKind::String, 8},
      FieldDef{"NOMBRE", FieldKind::String, 40},
  };
  t.IndexDefs.clear();
  t.CreateTable();
}

// One ASIGVALT row per asignat row, in asignat's stored order.
void writeSubjects(Table& asignat, Table& asigvalt, bool castilian) {
  asignat.First();
  if (asignat.Eof()) return;
  // Looked up in the order the row's fields are written, so a missing field
  // fails with the name that is missed first; only the chosen language's
  // name field is needed.
  const Field& litresv = asignat.FieldByName("Litresv");
  const Field& nombre = asignat.FieldByName(castilian ? "Cliteasig" : "Vliteasig");
  const Field& codasig = asignat.FieldByName("Codasig");
  const Field& horsemte = asignat.FieldByName("Horsemte");
  Field& cod = asigvalt.FieldByName("COD");
  Field& codlargo = asigvalt.FieldByName("CODLARGO");
  Field& outNombre = asigvalt.FieldByName("NOMBRE");
  Field& codvalen = asigvalt.FieldByName("CODVALEN");
  Field& nhoras = asigvalt.FieldByName("NHORAS");
  Field& nivel = asigvalt.FieldByName("NIVEL");
  Field& curso = asigvalt.FieldByName("CURSO");
  const char separator = text::localeDecimalSeparator();
  std::string codeBuffer, nameBuffer, subjectBuffer, hoursBuffer;
  for (; !asignat.Eof(); asignat.Next()) {
    asigvalt.Append();
    const std::string_view code = litresv.AsStringView(codeBuffer);
    cod.SetAsString(code);
    codlargo.SetAsString(code);
    outNombre.SetAsString(nombre.AsStringView(nameBuffer));
    const std::string_view subject = codasig.AsStringView(subjectBuffer);
    codvalen.SetAsString(subject);
    const GroupCode cut = cutGroupCode(subject);
    nhoras.SetAsFloat(subjectHours(horsemte.AsStringView(hoursBuffer), separator));
    nivel.SetAsString(cut.nivel);
    curso.SetAsString(cut.curso);
    asigvalt.Post();
  }
}

// ASIGNOMT: the first ASIGVALT row of each code in COD order. Equal codes
// come in the order they were appended, so each name is that of the first
// subject with the code in asignat.
void writeSubjectNames(Table& asigvalt, Table& asignomt) {
  asigvalt.First();
  if (asigvalt.Eof()) return;
  const Field& cod = asigvalt.FieldByName("COD");
  const Field& codlargo = asigvalt.FieldByName("CODLARGO");
  const Field& nombre = asigvalt.FieldByName("NOMBRE");
  Field& outCod = asignomt.FieldByName("COD");
  Field& outCodlargo = asignomt.FieldByName("CODLARGO");
  Field& outNombre = asignomt.FieldByName("NOMBRE");
  std::string previous = kNoPreviousCode;
  for (; !asigvalt.Eof(); asigvalt.Next()) {
    const std::string_view code = cod.text();
    if (code == previous) continue;
    previous.assign(code);
    asignomt.Append();
    outCod.SetAsString(code);
    outCodlargo.SetAsString(codlargo.text());
    outNombre.SetAsString(nombre.text());
    asignomt.Post();
  }
}

}  // namespace

double subjectHours(std::string_view horsemte, char decimalSeparator) {
  const std::string_view two = horsemte.substr(0, 2);
  if (trimControl(two).empty()) return 1;
  const double hours = text::strToFloat(two, decimalSeparator);
  return hours > 0 ? hours : 1;
}

void Exportador::ExportarAsignaturas() {
  // ASIGVALT is not deleted: creating it replaces it, index included.
  deleteOldTable("ASIGNOMT");
  Table asigvalt(fs_);
  createAsigvalt(asigvalt);
  Table asignomt(fs_);
  createAsignomt(asignomt);

  asignomt.Open();
  asigvalt.Open();
  table::Table& asignat = tables_.wwTableAsignat;
  asignat.Open();
  writeSubjects(asignat, asigvalt, language_ == kCastilian);
  asignat.Close();

  asigvalt.Close();
  asigvalt.Open();
  asigvalt.setIndexName("COD");
  writeSubjectNames(asigvalt, asignomt);
  asignomt.Close();
  asigvalt.Close();
}

}  // namespace th::exporting
