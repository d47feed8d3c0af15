// GRUPOST and CURSOST: one row per distinct group and per distinct course of
// MIRSAL's grupos, with the generator's group and course abbreviations.
//
// A row is added only when no stored row equals the texts computed from the
// group row. The stored values are what the fields give back (cut to their
// size, without trailing blanks), so the comparison is made against those
// forms: a shift longer than its one-character field never equals a stored
// shift, and each such group row adds a row to both tables. The stored forms
// are kept in hash sets, so a school costs one pass over grupos.
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "export/codes.h"
#include "export/export_run.h"
#include "platform/table/lazy_field.h"

namespace th::exporting {
namespace {

using table::FieldDef;
using table::FieldKind;

constexpr std::size_t kAbrevGrupoSize = 4, kAbrevCursoSize = 3, kTurnoSize = 1, kNivelSize = 5, kCursoSize = 3,
                      kGrupoSize = 2;

// The key of several field values: each text preceded by its length, so no
// two lists of texts share a key. As a stored row the texts are taken in the
// form their fields give back; as computed texts they are taken whole, and a
// text longer than its field can equal no stored value (returns false).
using Part = std::pair<std::string_view, std::size_t>;  // text, field size
bool makeKey(std::string& key, std::initializer_list<Part> parts, bool asStored) {
  key.clear();
  for (const auto& [text, size] : parts) {
    const std::string_view value = asStored ? storedForm(text, size) : text;
    if (value.size() > size) return false;
    key.push_back(static_cast<char>(value.size()));
    key.append(value);
  }
  return true;
}

void createExchangeTable(table::Table& t, const char* name, std::vector<FieldDef> fields) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName(name);
  t.FieldDefs = std::move(fields);
  t.CreateTable();
  t.Open();
}

// The stored rows of GRUPOST and CURSOST, as their fields give them back.
class StoredRows {
 public:
  bool hasGroup(std::string_view turno, const GroupCode& g) {
    return groupKey(turno, g, false) && groups_.contains(key_);
  }
  void addGroup(std::string_view turno, const GroupCode& g) {
    groupKey(turno, g, true);
    groups_.insert(key_);
  }
  bool hasCourse(std::string_view turno, const GroupCode& g) {
    return courseKey(turno, g, false) && courses_.contains(key_);
  }
  void addCourse(std::string_view turno, const GroupCode& g) {
    courseKey(turno, g, true);
    courses_.insert(key_);
  }

 private:
  bool groupKey(std::string_view turno, const GroupCode& g, bool asStored) {
    return makeKey(key_, {{turno, kTurnoSize}, {g.nivel, kNivelSize}, {g.curso, kCursoSize}, {g.grupo, kGrupoSize}},
                   asStored);
  }
  bool courseKey(std::string_view turno, const GroupCode& g, bool asStored) {
    return makeKey(key_, {{turno, kTurnoSize}, {g.nivel, kNivelSize}, {g.curso, kCursoSize}}, asStored);
  }

  std::unordered_set<std::string> groups_, courses_;
  std::string key_;
};

}  // namespace

void Exportador::ExportarGruposCursos() {
  deleteOldTable("GRUPOST");
  table::Table grupost(fs_);
  createExchangeTable(grupost, "GRUPOST.DBF",
                      {{"ABREV", FieldKind::String, int(kAbrevGrupoSize)},
                       {"TURNO", FieldKind::String, int(kTurnoSize)},
                       {"NIVEL", FieldKind::String, int(kNivelSize)},
                       {"CURSO", FieldKind::String, int(kCursoSize)},
                       {"GRUPO", FieldKind::String, int(kGrupoSize)}});
  deleteOldTable("CURSOST");
  table::Table cursost(fs_);
  createExchangeTable(cursost, "CURSOST.DBF",
                      {{"ABREV", FieldKind::String, int(kAbrevCursoSize)},
                       {"TURNO", FieldKind::String, int(kTurnoSize)},
                       {"NIVEL", FieldKind::String, int(kNivelSize)},
                       {"CURSO", FieldKind::String, int(kCursoSize)}});

  table::Table& grupos = tables_.wwTableGrupos;
  grupos.Open();
  grupos.First();
  StoredRows stored;
  table::LazyField groupAbrev(grupost, "ABREV"), groupTurno(grupost, "TURNO"), groupNivel(grupost, "NIVEL"),
      groupCurso(grupost, "CURSO"), groupGrupo(grupost, "GRUPO");
  table::LazyField courseAbrev(cursost, "ABREV"), courseTurno(cursost, "TURNO"), courseNivel(cursost, "NIVEL"),
      courseCurso(cursost, "CURSO");
  std::string turnoScratch, codeScratch;
  const table::Field *turnoField = nullptr, *codeField = nullptr;
  for (; !grupos.Eof(); grupos.Next()) {
    if (!turnoField) {
      turnoField = &grupos.FieldByName("Turno");
      codeField = &grupos.FieldByName("Codgrup");
    }
    const std::string_view turno = turnoField->AsStringView(turnoScratch);
    const GroupCode g = cutGroupCode(codeField->AsStringView(codeScratch));
    if (g.nivel.empty() || g.curso.empty()) continue;

    if (!stored.hasGroup(turno, g)) {
      grupost.Append();
      groupAbrev().SetAsString(groupAbbreviation(g));
      groupTurno().SetAsString(turno);
      groupNivel().SetAsString(g.nivel);
      groupCurso().SetAsString(g.curso);
      groupGrupo().SetAsString(g.grupo);
      grupost.Post();
      stored.addGroup(turno, g);
    }
    if (!stored.hasCourse(turno, g)) {
      cursost.Append();
      courseAbrev().SetAsString(courseAbbreviation(turno, g));
      courseTurno().SetAsString(turno);
      courseNivel().SetAsString(g.nivel);
      courseCurso().SetAsString(g.curso);
      cursost.Post();
      stored.addCourse(turno, g);
    }
  }
  grupos.Close();
  grupost.Close();
  cursost.Close();
}

}  // namespace th::exporting
