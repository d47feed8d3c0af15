// ExportarAlumnos: ALUMNOST, one row per student with a usable group code:
// record code, name, the shift of the student's group, level, course and group
// letter cut from the group code, the repeat flag and up to 50 subjects as
// ASIGVALT's short codes.
//
// The student walk looks up, per student, the first grupos row that matches
// the student's group (or course), the asigalum rows that the filter
// "Codigo= '<code>'" lets through and, per subject, the ASIGVALT row FindKey
// lands on. Done row by row that is a walk of grupos and a reopened, filtered
// asigalum for every student; a real school has thousands of students, so
// each lookup is built once from a single walk of its table and answers
// exactly what the row-by-row walk would:
//   - grupos: first row number per exact code and per four-character prefix;
//     the smaller of the two candidates wins, as an earlier course match ends
//     the walk before a later exact group;
//   - asigalum: rows grouped by the text the filter compares (the stored code
//     without trailing blanks; leading blanks and case count), in stored order;
//   - ASIGVALT: the first row in CODVALEN order for every key, keys compared
//     as the index stores them (the field's bytes, blank padded).
// Fields that a table may lack are looked up where the walk would first read
// them, so a broken table fails at the same student with the engine's error.
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "export/codes.h"
#include "export/export_run.h"
#include "platform/table/lazy_field.h"
#include "platform/text/cp1252.h"

namespace th::exporting {
namespace {

using table::Field;
using table::FieldDef;
using table::FieldKind;
using table::Table;

constexpr int kSubjectColumns = 50;
// The width of MIRSAL's student code: the filter pads the code to it.
constexpr std::size_t kFilterCodeWidth = 10;
constexpr std::size_t kExpedSize = 20;

// Codes are a few bytes long: FNV-1a hashes them faster than the general
// string hash, and the maps are hit once or twice per subject row.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return std::size_t(h);
  }
};
template <class Value>
using TextMap = std::unordered_map<std::string, Value, TextHash, std::equal_to<>>;

std::vector<FieldDef> alumnostFields() {
  std::vector<FieldDef> defs = {
      {"EXPED", FieldKind::String, int(kExpedSize)},
      {"NOMBRE", FieldKind::String, 50},
      {"TURNO", FieldKind::String, 1},
      {"NIVEL", FieldKind::String, 5},
      {"CURSO", FieldKind::String, 3},
      {"GRUPO", FieldKind::String, 2},
      {"OPCION", FieldKind::String, 1},
      {"REPITE", FieldKind::Boolean, 0},
  };
  for (int n = 1; n <= kSubjectColumns; ++n) {
    defs.push_back({fmt::format("ASIG{}", n), FieldKind::String, 4});
    defs.push_back({fmt::format("DIV{}", n), FieldKind::String, 1});
  }
  return defs;
}

// A field looked up on first use, so that a missing one fails where the walk
// first reads it.
Field& lazyField(Table& t, Field*& cached, std::string_view name) {
  if (!cached) cached = &t.FieldByName(name);
  return *cached;
}

// "Codigo= '<code padded with blanks to 10>'", quotes inside doubled.
void makeFilterText(std::string_view code, std::string& out) {
  out.assign("Codigo= '");
  for (char c : code) {
    out += c;
    if (c == '\'') out += '\'';
  }
  if (code.size() < kFilterCodeWidth) out.append(kFilterCodeWidth - code.size(), ' ');
  out += '\'';
}

// ASIGVALT's COD for a subject code, as FindKey on CODVALEN finds it.
class SubjectCodes {
 public:
  static constexpr std::int32_t kNone = -1;

  // asigvalt is open with CODVALEN selected; it is walked in that order, so
  // the first row of every key is the one FindKey lands on.
  explicit SubjectCodes(Table& asigvalt) : table_(asigvalt) {
    const Field* key = nullptr;
    for (const table::TagInfo& tag : asigvalt.tags())
      if (text::equalsNoCase(tag.name, asigvalt.IndexName())) key = asigvalt.FindField(tag.expression);
    const Field* cod = asigvalt.FindField("COD");
    keyLength_ = key ? std::size_t(key->size()) : 0;
    std::string scratch;
    for (asigvalt.First(); key && !asigvalt.Eof(); asigvalt.Next()) {
      const auto* bytes = reinterpret_cast<const char*>(asigvalt.rowBytes() + key->info().offset);
      const auto [it, added] = byKey_.try_emplace(std::string(bytes, keyLength_), std::int32_t(cods_.size()));
      if (added) cods_.emplace_back(cod ? cod->AsStringView(scratch) : std::string_view());
    }
    codMissing_ = cod == nullptr;
  }

  // The subject code as FindKey takes it: padded with blanks or cut to the key.
  std::int32_t find(std::string_view codasig) {
    std::string_view key = codasig.substr(0, keyLength_);
    if (key.size() < keyLength_) {
      key_.assign(key);
      key_.resize(keyLength_, ' ');
      key = key_;
    }
    const auto it = byKey_.find(key);
    return it == byKey_.end() ? kNone : it->second;
  }

  std::string_view cod(std::int32_t subject) {
    if (codMissing_) table_.FieldByName("COD");  // raises the engine's error
    return cods_[std::size_t(subject)];
  }

 private:
  Table& table_;
  std::size_t keyLength_ = 0;
  TextMap<std::int32_t> byKey_;
  std::vector<std::string> cods_;
  bool codMissing_ = false;
  std::string key_;
};

// The shift of the first grupos row matching a student's group or course.
class ShiftLookup {
 public:
  explicit ShiftLookup(Table& grupos) : grupos_(grupos) {}

  // Built when the first student reaches the lookup: that is when the walk
  // first reads grupos.
  void build() {
    built_ = true;
    Field* codgrup = nullptr;
    const Field* turno = grupos_.FindField("Turno");
    turnoMissing_ = turno == nullptr;
    std::string codeScratch, turnoScratch;
    std::int32_t row = 0;
    for (grupos_.First(); !grupos_.Eof(); grupos_.Next(), ++row) {
      const std::string_view code = lazyField(grupos_, codgrup, "Codgrup").AsStringView(codeScratch);
      exact_.try_emplace(std::string(code), row);
      course_.try_emplace(std::string(code.substr(0, 4)), row);
      turnos_.emplace_back(turno ? turno->AsStringView(turnoScratch) : std::string_view());
    }
  }
  bool built() const { return built_; }
  bool empty() const { return turnos_.empty(); }

  // First row whose code equals codgrup, or -1.
  std::int32_t exactRow(std::string_view codgrup) const { return rowOf(exact_, codgrup); }
  // First row whose first four characters equal codcur, or -1.
  std::int32_t courseRow(std::string_view codcur) const { return rowOf(course_, codcur); }

  std::string_view turno(std::int32_t row) {
    if (turnoMissing_) grupos_.FieldByName("Turno");  // raises the engine's error
    return turnos_[std::size_t(row)];
  }

 private:
  static std::int32_t rowOf(const TextMap<std::int32_t>& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? -1 : it->second;
  }

  Table& grupos_;
  bool built_ = false, turnoMissing_ = false;
  TextMap<std::int32_t> exact_, course_;
  std::vector<std::string> turnos_;
};

// Subjects by the stored bytes of a short character field (up to 8 bytes, as
// one number): open addressing, grown at half full.
class SubjectMemo {
 public:
  static constexpr std::int32_t kUnknown = -3;

  static std::uint64_t load(const std::uint8_t* p, int size) {
    std::uint64_t v = 0;
    std::memcpy(&v, p, std::size_t(size));
    return v;
  }

  // The slot of `bytes`, kUnknown when new.
  std::int32_t& at(std::uint64_t bytes) {
    if (2 * (used_ + 1) > slots_.size()) grow();
    std::size_t i = slotOf(bytes);
    while (slots_[i].used && slots_[i].bytes != bytes) i = (i + 1) & (slots_.size() - 1);
    if (!slots_[i].used) {
      slots_[i] = {bytes, kUnknown, true};
      ++used_;
    }
    return slots_[i].subject;
  }

 private:
  struct Slot {
    std::uint64_t bytes = 0;
    std::int32_t subject = kUnknown;
    bool used = false;
  };

  std::size_t slotOf(std::uint64_t bytes) const {
    return std::size_t((bytes * 0x9E3779B97F4A7C15ull) >> shift_) & (slots_.size() - 1);
  }

  void grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, Slot{});
    shift_ = 64 - std::countr_zero(slots_.size());
    for (const Slot& s : old) {
      if (!s.used) continue;
      std::size_t i = slotOf(s.bytes);
      while (slots_[i].used) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  int shift_ = 64;
};

// The asigalum rows of one student, as the filter "Codigo= '<code>'" on the
// component lets them through, each resolved to a subject of ASIGVALT.
class StudentSubjects {
 public:
  static constexpr std::int32_t kFieldMissing = -2;

  StudentSubjects(Table& asigalum, SubjectCodes& codes) : asigalum_(asigalum), codes_(codes) {}

  // code: the student's code as EXPED gives it back.
  std::span<const std::int32_t> of(std::string_view code) {
    makeFilterText(code, filter_);
    if (!built_) {
      built_ = true;
      applyFilter();  // the filter's own errors arise here, at the first student
      const Field& codigo = asigalum_.FieldByName("Codigo");
      // A numeric code is compared by value: only the engine's filter says which
      // rows that lets through.
      byFilter_ = codigo.type() == 'N' || codigo.type() == 'F';
      if (!byFilter_) build();
    } else if (byFilter_) {
      applyFilter();
    }
    if (byFilter_) return filtered();
    const auto it = studentOf_.find(code);
    if (it == studentOf_.end()) return {};
    const std::span<const std::int32_t> rows(subjects_.data() + first_[std::size_t(it->second)],
                                             subjects_.data() + first_[std::size_t(it->second) + 1]);
    if (!rows.empty() && rows.front() == kFieldMissing) {
      // asigalum has no Codasig: reading the student's rows raises the error.
      syncFilter();
      return filtered();
    }
    return rows;
  }

  // Puts the current student's filter on the component, as the walk leaves it
  // while that student is written (for an error that ends the step there).
  void syncFilter() { asigalum_.setFilter(filter_); }

  // The component keeps the filter of the last student.
  void close() {
    asigalum_.Close();
    if (!built_) return;
    asigalum_.setFilter(filter_);
    asigalum_.setFiltered(true);
  }

 private:
  void applyFilter() {
    asigalum_.Close();
    asigalum_.setFiltered(false);
    asigalum_.setFilter(filter_);
    asigalum_.setFiltered(true);
    asigalum_.Open();
  }

  // One walk of the whole table with the filter off, grouping the rows by the
  // text the filter compares: every row's student and subject first, then the
  // subjects laid out student after student, each student's in stored order.
  void build() {
    asigalum_.setFiltered(false);
    const Field& codigo = asigalum_.FieldByName("Codigo");
    const Field* codasig = asigalum_.FindField("Codasig");
    std::string scratch;
    std::vector<std::int32_t> rowStudent, rowSubject;
    const std::uint32_t rows = asigalum_.RecordCount();
    rowStudent.reserve(rows);
    rowSubject.reserve(rows);
    // The subject depends on the field's stored bytes alone: a plain character
    // field of up to 8 bytes is resolved once per distinct value.
    const bool byBytes = codasig && codasig->type() == 'C' && codasig->info().nullBit < 0 && codasig->size() <= 8;
    SubjectMemo memo;
    // A student's rows usually follow each other: look the code up only when
    // it changes.
    auto it = studentOf_.end();
    for (asigalum_.First(); !asigalum_.Eof(); asigalum_.Next()) {
      const std::string_view code = codigo.text();
      if (it == studentOf_.end() || it->first != code)
        it = studentOf_.try_emplace(std::string(code), std::int32_t(studentOf_.size())).first;
      rowStudent.push_back(it->second);
      if (byBytes) {
        const std::uint64_t bytes = memo.load(asigalum_.rowBytes() + codasig->info().offset, codasig->size());
        std::int32_t& subject = memo.at(bytes);
        if (subject == SubjectMemo::kUnknown) subject = codes_.find(codasig->text());
        rowSubject.push_back(subject);
      } else {
        rowSubject.push_back(codasig ? codes_.find(codasig->AsStringView(scratch)) : kFieldMissing);
      }
    }
    asigalum_.setFiltered(true);

    first_.assign(studentOf_.size() + 1, 0);
    for (const std::int32_t student : rowStudent) ++first_[std::size_t(student) + 1];
    for (std::size_t i = 1; i < first_.size(); ++i) first_[i] += first_[i - 1];
    std::vector<std::uint32_t> next(first_.begin(), first_.end() - 1);
    subjects_.resize(rowSubject.size());
    for (std::size_t row = 0; row < rowSubject.size(); ++row)
      subjects_[next[std::size_t(rowStudent[row])]++] = rowSubject[row];
  }

  std::span<const std::int32_t> filtered() {
    Field* codasig = nullptr;
    std::string scratch;
    rows_.clear();
    for (asigalum_.First(); !asigalum_.Eof(); asigalum_.Next())
      rows_.push_back(codes_.find(lazyField(asigalum_, codasig, "Codasig").AsStringView(scratch)));
    return rows_;
  }

  Table& asigalum_;
  SubjectCodes& codes_;
  std::string filter_;
  bool built_ = false, byFilter_ = false;
  TextMap<std::int32_t> studentOf_;     // the filter's text -> student number
  std::vector<std::uint32_t> first_;    // student n's subjects: [first_[n], first_[n + 1])
  std::vector<std::int32_t> subjects_;  // every row's subject, student after student
  std::vector<std::int32_t> rows_;
};

// The walk of alumnos writing ALUMNOST.
class StudentWriter {
 public:
  StudentWriter(Table& alumnos, Table& alumnost, ShiftLookup& shifts, StudentSubjects& subjects, SubjectCodes& codes)
      : alumnos_(alumnos), out_(alumnost), shifts_(shifts), subjects_(subjects), codes_(codes) {
    for (int n = 1; n <= kSubjectColumns; ++n) asig_[std::size_t(n - 1)] = &out_.FieldByName(fmt::format("ASIG{}", n));
  }

  void write() {
    const std::string_view codgrup = lazyField(alumnos_, codgrup_, "Codgrup").AsStringView(scratch_);
    const GroupCode g = cutGroupCode(codgrup);
    if (g.nivel.empty() || g.curso.empty()) return;
    turno_.assign(shiftOf(codgrup));
    out_.Append();
    outExped_().SetAsString(lazyField(alumnos_, codigo_, "Codigo").AsStringView(scratch_));
    outNombre_().SetAsString(lazyField(alumnos_, apenom_, "Apenom").AsStringView(scratch_));
    outTurno_().SetAsString(turno_);
    outNivel_().SetAsString(g.nivel);
    outCurso_().SetAsString(g.curso);
    outGrupo_().SetAsString(g.grupo);
    outOpcion_().SetAsString("");
    outRepite_().SetAsBoolean(lazyField(alumnos_, repite_, "Repite").AsInteger() == 1);
    writeSubjects(outExped_().text());
    out_.Post();
  }

 private:
  std::string_view shiftOf(std::string_view codgrup) {
    if (!shifts_.built()) shifts_.build();
    if (shifts_.empty()) return {};
    const std::int32_t exact = shifts_.exactRow(codgrup);
    // The course test is only reached on a row that is not the student's group.
    std::int32_t course = -1;
    if (exact != 0) course = shifts_.courseRow(lazyField(alumnos_, codcur_, "Codcur").AsStringView(scratch_));
    std::int32_t row = exact;
    if (row < 0 || (course >= 0 && course < row)) row = course;
    return row < 0 ? std::string_view() : shifts_.turno(row);
  }

  void writeSubjects(std::string_view code) {
    std::size_t n = 0;
    for (const std::int32_t subject : subjects_.of(code)) {
      if (subject == SubjectCodes::kNone) continue;
      const std::string_view cod = codes_.cod(subject);
      // Past the 50th column the field lookup fails, as it does for the walk.
      if (n == asig_.size()) subjects_.syncFilter();
      Field& asig = n < asig_.size() ? *asig_[n] : out_.FieldByName(fmt::format("ASIG{}", n + 1));
      asig.SetAsString(cod);
      // DIVn is written empty: it stays as Append left it, blank.
      ++n;
    }
  }

  Table& alumnos_;
  Table& out_;
  ShiftLookup& shifts_;
  StudentSubjects& subjects_;
  SubjectCodes& codes_;
  Field *codgrup_ = nullptr, *codcur_ = nullptr, *codigo_ = nullptr, *apenom_ = nullptr, *repite_ = nullptr;
  table::LazyField outExped_{out_, "EXPED"}, outNombre_{out_, "NOMBRE"}, outTurno_{out_, "TURNO"},
      outNivel_{out_, "NIVEL"}, outCurso_{out_, "CURSO"}, outGrupo_{out_, "GRUPO"}, outOpcion_{out_, "OPCION"},
      outRepite_{out_, "REPITE"};
  std::array<Field*, kSubjectColumns> asig_{};
  std::string scratch_, turno_;
};

}  // namespace

void Exportador::ExportarAlumnos() {
  deleteOldTable("ALUMNOST");
  Table alumnost(fs_);
  alumnost.setDatabaseName(kExchangeFolder);
  alumnost.setTableName("ALUMNOST.DBF");
  alumnost.FieldDefs = alumnostFields();
  alumnost.CreateTable();

  Table asigvalt(fs_);
  asigvalt.setDatabaseName("");
  asigvalt.setTableName(std::string(kExchangeFolder) + "\\ASIGVALT.DBF");
  asigvalt.setIndexName("CODVALEN");
  asigvalt.Open();
  SubjectCodes codes(asigvalt);

  Table& alumnos = tables_.wwTableAlumnos;
  tables_.wwTableGrupos.Open();
  alumnost.Open();
  alumnos.Open();
  tables_.wwTableAsigAlum.Open();
  alumnos.First();

  ShiftLookup shifts(tables_.wwTableGrupos);
  StudentSubjects subjects(tables_.wwTableAsigAlum, codes);
  StudentWriter writer(alumnos, alumnost, shifts, subjects, codes);
  for (; !alumnos.Eof(); alumnos.Next()) writer.write();

  alumnos.Close();
  subjects.close();
  tables_.wwTableGrupos.Close();
  alumnost.Close();
  asigvalt.Close();
}

}  // namespace th::exporting
