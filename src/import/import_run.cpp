#include "import/import_run.h"

#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "data/working_copy.h"
#include "import/import_messages.h"
#include "import/solution_check.h"
#include "import/write_back.h"
#include "platform/error.h"
#include "platform/files/block_copy.h"
#include "platform/table/lazy_field.h"
#include "platform/text/messages.h"

namespace th::importing {
namespace {

constexpr int kFirstPeriod = 1, kLastPeriod = 20;

using table::LazyField;

// The rebuilt working copies into the school folder. Every failure of the
// write-back but one leaves the school's files wholly old: the user is told
// so, below the error.
std::string writeBackTimetable(files::FileSystem& fs, const std::string& school) {
  try {
    return writeBack(
        fs, school,
        {{"C:\\HXTEMP\\VALENCIA\\horgrup.dbf", "horgrup.dbf"}, {"C:\\HXTEMP\\VALENCIA\\horprof.dbf", "horprof.dbf"}},
        backupStamp());
  } catch (const Error& e) {
    const std::string_view notRestored(msg::kWriteBackNotRestoredFmt);
    if (std::string_view(e.what()).starts_with(notRestored.substr(0, notRestored.find("{}")))) throw;
    throw Error(e.what(),
                e.detail().empty() ? std::string(msg::kTimetableKept) : e.detail() + "\n" + msg::kTimetableKept);
  }
}

// PROFT as the lookup sees it: ABREV -> DNI of the first row in natural order
// that has it. Built once instead of walking PROFT for every SOLUC row.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using TeacherLookup = std::unordered_map<std::string, std::int32_t, TextHash, std::equal_to<>>;

TeacherLookup teacherLookup(table::Table& proft) {
  TeacherLookup dnis;
  LazyField abrev(proft, "ABREV"), dni(proft, "DNI");
  for (proft.First(); !proft.Eof(); proft.Next()) {
    auto [it, added] = dnis.try_emplace(abrev->AsString(), 0);
    // Only the first row of an abbreviation can ever be found.
    if (added) it->second = dni->AsInteger();
  }
  return dnis;
}

struct SubjectKey {
  std::string nivel, curso, cod;
  bool operator==(const SubjectKey&) const = default;
};
struct SubjectKeyHash {
  std::size_t operator()(const SubjectKey& k) const {
    const std::hash<std::string> h;
    std::size_t seed = h(k.nivel);
    for (const std::string* part : {&k.curso, &k.cod})
      seed ^= h(*part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
  }
};

// ASIGVALT as the lookup sees it: (NIVEL, CURSO, COD) -> CODVALEN of the first
// row in CODVALEN order. A walk that finds nothing stops on the last row of
// that order, whose CODVALEN is then used (none when the table is empty).
struct SubjectLookup {
  std::unordered_map<SubjectKey, std::string, SubjectKeyHash> codes;
  std::string notFound;
};

SubjectLookup subjectLookup(table::Table& asigvalt) {
  SubjectLookup lookup;
  LazyField nivel(asigvalt, "NIVEL"), curso(asigvalt, "CURSO"), cod(asigvalt, "COD"), codvalen(asigvalt, "CODVALEN");
  for (asigvalt.First(); !asigvalt.Eof(); asigvalt.Next()) {
    std::string code = codvalen->AsString();
    lookup.codes.try_emplace(SubjectKey{nivel->AsString(), curso->AsString(), cod->AsString()}, code);
    lookup.notFound = std::move(code);
  }
  return lookup;
}

// The fields a scheduled SOLUC row is read from and its two timetable rows
// are written to, by the names MIRSAL and the generator use.
struct TimetableFields {
  TimetableFields(table::Table& soluc, table::Table& horprof, table::Table& horgrup)
      : dia(soluc, "DIA"),
        hora(soluc, "HORA"),
        aula(soluc, "AULA"),
        prof(soluc, "PROF"),
        nivel(soluc, "NIVEL"),
        curso(soluc, "CURSO"),
        asig(soluc, "ASIG"),
        grupo(soluc, "GRUPO"),
        pDiasem(horprof, "Diasem"),
        pNumhora(horprof, "Numhora"),
        pHorad(horprof, "Horad"),
        pHorah(horprof, "Horah"),
        pOcupa(horprof, "Ocupa"),
        pCodcen(horprof, "Codcen"),
        pDni(horprof, "dni"),
        gDiasem(horgrup, "Diasem"),
        gNumhora(horgrup, "Numhora"),
        gHordiades(horgrup, "Hordiades"),
        gHordiahas(horgrup, "Hordiahas"),
        gCodcen(horgrup, "Codcen"),
        gDni(horgrup, "dni"),
        gCodgrup(horgrup, "codgrup"),
        gCodasig(horgrup, "codasig") {}
  LazyField dia, hora, aula, prof, nivel, curso, asig, grupo;
  LazyField pDiasem, pNumhora, pHorad, pHorah, pOcupa, pCodcen, pDni;
  LazyField gDiasem, gNumhora, gHordiades, gHordiahas, gCodcen, gDni, gCodgrup, gCodasig;
};

// Records a value once, in first-seen order.
void remember(std::vector<std::string>& values, std::unordered_set<std::string>& seen, const std::string& value) {
  if (seen.insert(value).second) values.push_back(value);
}

// "Proceso finalizado" and what the run wrote where.
// Sessions without a teacher or a subject are said plainly, with what was
// written for them.
struct PlainSessions {
  int withoutTeacher = 0, withoutSubject = 0;
  std::string subjectWritten;
};

std::string completionText(const std::string& folder, bool dryRun, int rows, const PlainSessions& plain,
                           const std::string& backup) {
  std::string text = msg::kImportFinished;
  text += "\n\n";
  text += fmt::format(fmt::runtime(dryRun ? msg::kTimetablesRebuiltFmt : msg::kTimetablesWrittenFmt), folder);
  for (const char* name : {"horgrup.dbf", "horprof.dbf"})
    text += fmt::format(fmt::runtime(msg::kTimetableRowsFmt), folder + "\\" + name, rows);
  if (plain.withoutTeacher > 0)
    text += fmt::format(fmt::runtime(msg::kSessionsWithoutTeacherFmt), plain.withoutTeacher);
  if (plain.withoutSubject > 0)
    text += fmt::format(fmt::runtime(msg::kSessionsWithoutSubjectFmt), plain.withoutSubject, plain.subjectWritten);
  if (!dryRun) text += fmt::format(fmt::runtime(msg::kPreviousTimetableFmt), backup);
  return text;
}

// The school's tables whose rows the engine skips or doubts, said before the
// run goes on (with the normal cursor, as every box).
void sayRowDoubts(files::FileSystem& fs, data::UserInterface& ui, const std::string& school) {
  const std::string doubts = data::rowDoubtsNotice(fs, school);
  if (doubts.empty()) return;
  ui.busy(false);
  ui.notice(doubts);
  ui.busy(true);
}

}  // namespace

ImportOutcome Importador::BImportarClick() {
  missingTeachers_.clear();
  missingSubjects_.clear();
  rowsWithoutTeacher_ = rowsWithoutSubject_ = 0;
  sessionsWritten_ = sessionsWithoutTeacher_ = sessionsWithoutSubject_ = 0;
  subjectWritten_.clear();
  templateReady_ = false;
  backupFolder_.clear();
  teachersWithoutDni_.clear();

  ui_.notice(msg::kImportDurationNotice);
  data::BusyGuard busy(ui_);
  if (!fs_.directoryExists(data::kWorkingFolder)) fs_.createDirectories(data::kWorkingFolder);
  // Taken once: a review dialog must not move the run to another folder.
  const std::string school = schoolFolder_;
  if (!fs_.fileExists(kSolucPath)) {
    ui_.busy(false);
    ui_.notice(msg::kSolucMissing);
    if (state_.NumParametros == 2) {
      state_.Transformado = 0;
      ui_.closeMainWindow();
    }
    return ImportOutcome::SolucMissing;
  }
  // The refresh below deletes each working file before copying the school's
  // file onto it; were both the same file, the school's table would be lost.
  // The same holds for the copy back.
  if (data::sameFolder(fs_, school, data::kWorkingFolder)) throw Error(msg::kSchoolFolderIsWorkingFolder, school);
  ui_.progress(msg::kPhaseWorkingCopy);
  refreshWorkingCopy(tables_.wwTableHorGrup, school, "horgrup.dbf");
  refreshWorkingCopy(tables_.wwTableHorProf, school, "horprof.dbf");
  sayRowDoubts(fs_, ui_, school);

  // The solution is checked before anything is asked of the user: a
  // solution of another school or of an older export is said before any
  // DNI or time is typed, and after a No nothing else is asked.
  ui_.progress(msg::kPhaseCheck);
  collectHourTemplate();
  if (!checkSolution(school)) return ImportOutcome::Refused;

  ui_.progress(msg::kPhaseTeachers);
  if (!RevisarDNIProfesores()) return ImportOutcome::StoppedAtTeacherReview;

  table::Table asigvalt(fs_);
  asigvalt.setTableName(kAsigvaltPath);
  asigvalt.setIndexName("CODVALEN");
  asigvalt.Open();

  ui_.progress(msg::kPhaseHours);
  RevisarPlantillaHoraria();

  tables_.wwTableHorProf.Close();
  tables_.wwTableHorGrup.Close();
  tables_.wwTableHorProf.EmptyTable();
  tables_.wwTableHorGrup.EmptyTable();

  ui_.progress(msg::kPhaseTimetables);
  writeTimetables(asigvalt);

  if (dryRun_) {
    ui_.notice(msg::kDryRunNotice);
  } else {
    ui_.progress(msg::kPhaseWriteBack);
    backupFolder_ = writeBackTimetable(fs_, school);
  }
  ui_.busy(false);
  state_.Transformado = 1;
  const std::string finished =
      completionText(dryRun_ ? std::string(data::kWorkingFolder) : school, dryRun_, sessionsWritten_,
                     {sessionsWithoutTeacher_, sessionsWithoutSubject_, subjectWritten_}, backupFolder_);
  if (standaloneFinish && state_.NumParametros != 2)
    standaloneFinish(finished);
  else
    ui_.notice(finished);
  if (state_.NumParametros == 2) ui_.closeMainWindow();
  return dryRun_ ? ImportOutcome::DryRun : ImportOutcome::Done;
}

void Importador::refreshWorkingCopy(table::Table& component, const std::string& schoolFolder, const char* fileName) {
  component.Close();
  const std::string working = std::string(data::kWorkingFolder) + "\\" + fileName;
  // A delete that fails is not reported: the copy then fails on creating
  // the file, with the reason.
  if (fs_.fileExists(working)) fs_.remove(working);
  files::CopiarArchivo(fs_, working, schoolFolder + "\\" + fileName);
}

bool Importador::checkSolution(const std::string& school) {
  SolutionCheck check(fs_);
  {
    table::Table soluc(fs_), proft(fs_), asigvalt(fs_);
    const auto open = [](table::Table& t, const char* path) {
      t.setTableName(path);
      t.setReadOnly(true);
      t.Open();
    };
    open(soluc, kSolucPath);
    open(proft, kProftPath);
    open(asigvalt, kAsigvaltPath);
    // Built on the first scheduled row, as the rebuild builds them.
    std::optional<TeacherLookup> dnis;
    std::optional<SubjectLookup> subjects;
    LazyField dia(soluc, "DIA"), hora(soluc, "HORA"), prof(soluc, "PROF"), nivel(soluc, "NIVEL"), curso(soluc, "CURSO"),
        asig(soluc, "ASIG"), grupo(soluc, "GRUPO");
    SubjectKey key;
    for (soluc.First(); !soluc.Eof(); soluc.Next()) {
      if (dia->AsInteger() == 0) continue;
      if (!dnis) dnis = teacherLookup(proft);
      if (!subjects) subjects = subjectLookup(asigvalt);
      const std::string teacher = prof->AsString();
      key = {nivel->AsString(), curso->AsString(), asig->AsString()};
      check.session(teacher, dnis->contains(teacher), key.nivel, key.curso, key.cod, subjects->codes.contains(key),
                    grupo->AsString(), hora->AsInteger());
    }
  }
  const std::string findings = check.findings(HoraInicio, HoraFin, centre_, school);
  if (findings.empty()) return true;
  ui_.busy(false);
  if (!ui_.confirm(findings)) {
    ui_.notice(msg::kSolutionRefused);
    return false;
  }
  ui_.busy(true);
  return true;
}

void Importador::writeTimetables(table::Table& asigvalt) {
  table::Table& horprof = tables_.wwTableHorProf;
  table::Table& horgrup = tables_.wwTableHorGrup;
  table::Table& soluc = tables_.wwTableSoluc;
  horprof.Open();
  horgrup.Open();
  soluc.Open();
  TimetableFields f(soluc, horprof, horgrup);
  // Built on the first scheduled row: a SOLUC with none reads neither table.
  std::optional<TeacherLookup> dnis;
  std::optional<SubjectLookup> subjects;
  std::unordered_set<std::string> seenTeachers, seenSubjects;
  // Buffers kept from row to row: a SOLUC row reads and writes without
  // allocating.
  std::string scratch, teacher, codgrup;
  SubjectKey key;

  for (soluc.First(); !soluc.Eof(); soluc.Next()) {
    const std::int32_t day = f.dia->AsInteger();
    if (day == 0) continue;
    const std::int32_t period = f.hora->AsInteger();
    const bool hasSlot = period >= kFirstPeriod && period <= kLastPeriod;

    horprof.Append();
    f.pDiasem->SetAsInteger(day);
    f.pNumhora->SetAsInteger(period);
    if (hasSlot) {
      f.pHorad->SetAsString(HoraInicio[std::size_t(period)]);
      f.pHorah->SetAsString(HoraFin[std::size_t(period)]);
    }
    f.pOcupa->SetAsString(f.aula->AsStringView(scratch));
    f.pCodcen->SetAsString(centre_);
    teacher.assign(f.prof->AsStringView(scratch));
    if (!dnis) dnis = teacherLookup(proft_);
    const auto foundTeacher = dnis->find(teacher);
    const std::int32_t dni = foundTeacher == dnis->end() ? 0 : foundTeacher->second;
    if (foundTeacher == dnis->end()) {
      ++rowsWithoutTeacher_;
      if (teacher.empty()) ++sessionsWithoutTeacher_;
      remember(missingTeachers_, seenTeachers, teacher);
    }
    f.pDni->SetAsInteger(dni);
    horprof.Post();

    horgrup.Append();
    f.gDiasem->SetAsInteger(day);
    f.gNumhora->SetAsInteger(period);
    if (hasSlot) {
      f.gHordiades->SetAsString(HoraInicio[std::size_t(period)]);
      f.gHordiahas->SetAsString(HoraFin[std::size_t(period)]);
    }
    f.gCodcen->SetAsString(centre_);
    f.gDni->SetAsInteger(dni);
    key.nivel.assign(f.nivel->AsStringView(scratch));
    key.curso.assign(f.curso->AsStringView(scratch));
    key.cod.assign(f.asig->AsStringView(scratch));
    if (!subjects) subjects = subjectLookup(asigvalt);
    const auto foundSubject = subjects->codes.find(key);
    const std::string& codvalen = foundSubject == subjects->codes.end() ? subjects->notFound : foundSubject->second;
    if (foundSubject == subjects->codes.end()) {
      ++rowsWithoutSubject_;
      if (key.cod.empty()) ++sessionsWithoutSubject_;
      remember(missingSubjects_, seenSubjects, key.nivel + "/" + key.curso + "/" + key.cod);
    }
    const std::string grupo(f.grupo->AsStringView(scratch));
    codgrup.assign(codvalen, 0, 4);
    codgrup.append(grupo);
    f.gCodgrup->SetAsString(codgrup);
    f.gCodasig->SetAsString(codvalen);
    horgrup.Post();
    ++sessionsWritten_;
  }
  // What a session without a subject was written with.
  if (subjects) subjectWritten_ = subjects->notFound;

  horprof.Close();
  soluc.Close();
  horgrup.Close();
  proft_.Close();
  asigvalt.Close();
}

}  // namespace th::importing
