// ASIGT: one row per distinct (subject, teacher, group) of MIRSAL's current
// group timetable horgrup, in the generator's codes: the subject from
// ASIGVALT, the teacher from PROFT and the group abbreviation.
//
// horgrup repeats a combination on every period it is taught, so the table is
// long; ASIGVALT and PROFT are each read once into a hash map that keeps the
// first row of every key in record order (the row a walk from the top would
// find), and the written combinations are kept in a hash set in the form the
// fields give them back. A school then costs one pass over each table.
//
// The maps are made when the first timetable row needs them: an empty
// horgrup reads nothing from ASIGVALT and PROFT beyond opening them.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "export/codes.h"
#include "export/export_run.h"
#include "platform/table/lazy_field.h"

namespace th::exporting {
namespace {

using table::Field;
using table::FieldKind;

constexpr std::size_t kCodeSize = 4, kSesionesSize = 20;

struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// What the first ASIGVALT row of a CODVALEN gives an assignment.
struct Subject {
  std::string cod;
  double horas = 1.0;
  std::int32_t hourCount = 1;
};

class SubjectLookup {
 public:
  explicit SubjectLookup(table::Table& asigvalt) : asigvalt_(asigvalt) {}

  // The subject of a trimmed subject code, or nullptr.
  const Subject* find(std::string_view codvalen) {
    if (!built_) build();
    const auto it = subjects_.find(codvalen);
    return it == subjects_.end() ? nullptr : &it->second;
  }

 private:
  void build() {
    built_ = true;
    const Field *codvalen = nullptr, *cod = nullptr, *nhoras = nullptr;
    for (asigvalt_.First(); !asigvalt_.Eof(); asigvalt_.Next()) {
      if (!codvalen) codvalen = &asigvalt_.FieldByName("CODVALEN");
      const auto [it, first] = subjects_.try_emplace(codvalen->AsString());
      if (!first) continue;
      if (!cod) {
        cod = &asigvalt_.FieldByName("COD");
        nhoras = &asigvalt_.FieldByName("NHORAS");
      }
      it->second = {cod->AsString(), nhoras->AsFloat(), nhoras->AsInteger()};
    }
  }

  table::Table& asigvalt_;
  bool built_ = false;
  std::unordered_map<std::string, Subject, TextHash, std::equal_to<>> subjects_;
};

class TeacherLookup {
 public:
  explicit TeacherLookup(table::Table& proft) : proft_(proft) {}

  // The ABREV of the first PROFT row with that DNI (an empty DNI is 0), or
  // the empty text.
  std::string_view find(std::int32_t dni) {
    if (!built_) build();
    const auto it = abbreviations_.find(dni);
    // "" rather than a null view: the engine copies the text's bytes.
    return it == abbreviations_.end() ? std::string_view("") : std::string_view(it->second);
  }

 private:
  void build() {
    built_ = true;
    const Field *dni = nullptr, *abrev = nullptr;
    for (proft_.First(); !proft_.Eof(); proft_.Next()) {
      if (!dni) dni = &proft_.FieldByName("DNI");
      const auto [it, first] = abbreviations_.try_emplace(dni->AsInteger());
      if (!first) continue;
      if (!abrev) abrev = &proft_.FieldByName("ABREV");
      it->second = abrev->AsString();
    }
  }

  table::Table& proft_;
  bool built_ = false;
  std::unordered_map<std::int32_t, std::string> abbreviations_;
};

// The (CASIG, CPROF, CGRUP) of the rows written so far, as ASIGT gives them
// back: each text cut to 4 characters without trailing blanks, preceded by
// its length so that no two combinations share a key.
class WrittenCombinations {
 public:
  // Computed texts are compared whole: one longer than its field equals no
  // stored value.
  bool contains(std::string_view casig, std::string_view cprof, std::string_view cgrup) {
    return makeKey({casig, cprof, cgrup}, false) && keys_.contains(key_);
  }
  void add(std::string_view casig, std::string_view cprof, std::string_view cgrup) {
    makeKey({casig, cprof, cgrup}, true);
    keys_.insert(key_);
  }

 private:
  bool makeKey(std::initializer_list<std::string_view> parts, bool asStored) {
    key_.clear();
    for (std::string_view text : parts) {
      const std::string_view value = asStored ? storedForm(text, kCodeSize) : text;
      if (value.size() > kCodeSize) return false;
      key_.push_back(static_cast<char>(value.size()));
      key_.append(value);
    }
    return true;
  }

  std::unordered_set<std::string> keys_;
  std::string key_;
};

void openExchangeTable(table::Table& t, const char* name) {
  t.setDatabaseName(kExchangeFolder);
  t.setTableName(name);
  t.Open();
}

void createAsigt(table::Table& asigt) {
  asigt.setDatabaseName(kExchangeFolder);
  asigt.setTableName("ASIGT.DBF");
  asigt.FieldDefs = {{"CASIG", FieldKind::String, 4}, {"CPROF", FieldKind::String, 4},
                     {"CGRUP", FieldKind::String, 4}, {"CAULA", FieldKind::String, 4},
                     {"TURNO", FieldKind::String, 1}, {"NIVEL", FieldKind::String, 5},
                     {"CURSO", FieldKind::String, 3}, {"GRUPO", FieldKind::String, 2},
                     {"HORAS", FieldKind::Float},     {"SESIONES", FieldKind::String, int(kSesionesSize)}};
  asigt.CreateTable();
  asigt.Open();
}

// One "1" per hour; the field holds no more than 20 of them.
std::string_view onePerHour(std::int32_t hourCount) {
  static const std::string ones(kSesionesSize, '1');
  return std::string_view(ones).substr(0, std::size_t(std::clamp<std::int32_t>(hourCount, 0, kSesionesSize)));
}

}  // namespace

void Exportador::ExportarAsignaciones() {
  deleteOldTable("ASIGT");
  table::Table asigt(fs_), asigvalt(fs_), proft(fs_);
  createAsigt(asigt);
  openExchangeTable(asigvalt, "ASIGVALT.DBF");
  openExchangeTable(proft, "PROFT.DBF");
  SubjectLookup subjects(asigvalt);
  TeacherLookup teachers(proft);
  WrittenCombinations written;

  table::Table& horgrup = tables_.wwTableHorGrup;
  horgrup.Open();
  horgrup.First();
  const Subject notFound;
  const Field *codgrup = nullptr, *codasig = nullptr, *dni = nullptr;
  table::LazyField casig(asigt, "CASIG"), cprofOut(asigt, "CPROF"), caula(asigt, "CAULA"), cgrupOut(asigt, "CGRUP"),
      turno(asigt, "TURNO"), nivel(asigt, "NIVEL"), curso(asigt, "CURSO"), grupo(asigt, "GRUPO"), horas(asigt, "HORAS"),
      sesiones(asigt, "SESIONES");
  std::string codeScratch, subjectScratch;
  // horgrup repeats a (Codgrup, Codasig, Dni) on every period it is taught.
  // What a row adds depends on those stored bytes alone (the lookups are
  // built once), and a row whose bytes came before adds nothing: its
  // combination was written then. Such rows are skipped before any lookup;
  // the first row, which looks the fields up, is never skipped. A table
  // with NULL flags reads the same bytes differently, and is walked whole.
  const bool skipRepeats = horgrup.header().nullFlagsField < 0;
  std::unordered_set<std::string, TextHash, std::equal_to<>> seenRows;
  std::string rowKey;
  for (; !horgrup.Eof(); horgrup.Next()) {
    if (dni && skipRepeats) {
      const auto* row = reinterpret_cast<const char*>(horgrup.rowBytes());
      rowKey.clear();
      for (const Field* f : {codgrup, codasig, dni}) rowKey.append(row + f->info().offset, std::size_t(f->size()));
      if (seenRows.contains(rowKey)) continue;
      seenRows.insert(rowKey);
    }
    if (!codgrup) {
      codgrup = &horgrup.FieldByName("Codgrup");
      codasig = &horgrup.FieldByName("Codasig");
    }
    const GroupCode g = cutGroupCode(codgrup->AsStringView(codeScratch));
    const std::string cgrup = groupAbbreviation(g);
    const Subject* found = subjects.find(trimControl(codasig->AsStringView(subjectScratch)));
    const Subject& subject = found ? *found : notFound;
    if (!dni) dni = &horgrup.FieldByName("Dni");
    const std::string_view cprof = teachers.find(dni->AsInteger());
    if (written.contains(subject.cod, cprof, cgrup)) continue;

    asigt.Append();
    casig().SetAsString(subject.cod);
    cprofOut().SetAsString(cprof);
    caula().SetAsString("");
    cgrupOut().SetAsString(cgrup);
    turno().SetAsString("");
    nivel().SetAsString(g.nivel);
    curso().SetAsString(g.curso);
    grupo().SetAsString(g.grupo);
    horas().SetAsFloat(subject.horas);
    sesiones().SetAsString(onePerHour(subject.hourCount));
    asigt.Post();
    written.add(subject.cod, cprof, cgrup);
  }
  horgrup.Close();
  asigt.Close();
  asigvalt.Close();
  proft.Close();
}

}  // namespace th::exporting
