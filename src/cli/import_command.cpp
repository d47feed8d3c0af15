#include "cli/import_command.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <charconv>
#include <ostream>

#include "cli/console_ui.h"
#include "cli/horario_command.h"
#include "data/centres.h"
#include "data/run_lock.h"
#include "data/school_privacy.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "import/hour_text.h"
#include "import/import_run.h"
#include "import/teacher_review.h"
#include "platform/error.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

// Texts of the command (code page 1252).
constexpr const char* kUnknownCentre = "transhorvex: --centre: el centro '{}' no est\xE1 en la lista de centros ({})";
constexpr const char* kNoCentres = "ninguno";
constexpr const char* kUnknownTeacher =
    "transhorvex: aviso: --dni {}: ning\xFAn profesor de PROFT tiene esa abreviatura";
constexpr const char* kDniHint =
    "transhorvex: d\xE9 el DNI de cada profesor con --dni ABREV=NUMERO (por ejemplo --dni '{}=12345678')";
constexpr const char* kReportNotWritten =
    "transhorvex: aviso: el horario se ha grabado, pero no se ha podido escribir el informe {}: {}";
constexpr const char* kReportFailed =
    "transhorvex: aviso: el horario se ha grabado, pero no se ha podido leer {} para contar sus filas: {}";
constexpr const char* kRowsLine = "{:<34} {:>8} filas";
constexpr const char* kBackupLine = "Copia de seguridad del horario anterior: {}";
constexpr const char* kDryRunLine = "Tablas reconstruidas (sin copiarlas a la carpeta del centro):";

constexpr int kPeriods = 20;
constexpr const char* kPeriodShape = "se espera N=INICIO-FINAL";
constexpr const char* kPeriodTimeFmt = "hora de clase {}: {}";

template <typename Int>
std::optional<Int> wholeNumber(std::string_view text) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::size_t countRows(files::FileSystem& fs, const std::string& path) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  std::size_t rows = 0;
  for (t.First(); !t.Eof(); t.Next()) ++rows;
  return rows;
}

void rowsLine(files::FileSystem& fs, const std::string& path, std::ostream& out) {
  out << text::cp1252ToUtf8(fmt::format(kRowsLine, path, countRows(fs, path))) << '\n';
}

// After the write-back the school holds the new timetable whatever happens
// here: a table that cannot be read back (a damaged index of MIRSAL's) is
// said on stderr and the command still ends as done.
void rowsLineAfterWriteBack(files::FileSystem& fs, const std::string& path, std::ostream& out, std::ostream& err) {
  try {
    rowsLine(fs, path, out);
  } catch (const Error& e) {
    err << text::cp1252ToUtf8(fmt::format(kReportFailed, path, describe(e))) << '\n';
  }
}

std::string joined(const std::vector<std::string>& items) { return fmt::format("{}", fmt::join(items, ", ")); }

// The DNIs typed on the command line go into every PROFT row of that
// abbreviation, before the teacher ID review's first check.
void answerTeachers(const std::vector<TeacherDni>& dnis, table::Table& proft, std::ostream& err) {
  table::Field& abrev = proft.FieldByName("ABREV");
  for (const TeacherDni& answer : dnis) {
    bool found = false;
    for (proft.First(); !proft.Eof(); proft.Next()) {
      if (abrev.AsString() != answer.abrev) continue;
      proft.Edit();
      proft.FieldByName("DNI").SetAsInteger(answer.dni);
      proft.Post();
      found = true;
    }
    if (!found) err << text::cp1252ToUtf8(fmt::format(kUnknownTeacher, answer.abrev)) << '\n';
  }
}

// The hour template's answers: each period named on the command line gets the
// times typed for it.
void answerHours(const std::vector<PeriodTimes>& hours, importing::Importador::HourSlots& start,
                 importing::Importador::HourSlots& end) {
  for (const PeriodTimes& answer : hours) {
    start[std::size_t(answer.hora)] = answer.start;
    end[std::size_t(answer.hora)] = answer.end;
  }
}

// What the run wrote. Its notice about SOLUC rows whose teacher or subject was
// not found has already gone to stderr through the console face.
void reportDone(files::FileSystem& fs, const ImportOptions& options, const importing::Importador& run,
                std::ostream& out, std::ostream& err) {
  if (options.dryRun) {
    out << text::cp1252ToUtf8(kDryRunLine) << '\n';
    rowsLine(fs, std::string(data::kWorkingFolder) + "\\horgrup.dbf", out);
    rowsLine(fs, std::string(data::kWorkingFolder) + "\\horprof.dbf", out);
  } else {
    rowsLineAfterWriteBack(fs, options.schoolFolder + "\\horgrup.dbf", out, err);
    rowsLineAfterWriteBack(fs, options.schoolFolder + "\\horprof.dbf", out, err);
    out << text::cp1252ToUtf8(fmt::format(kBackupLine, run.backupFolder())) << '\n';
  }
}

}  // namespace

std::optional<TeacherDni> parseTeacherDni(std::string_view utf8) {
  const auto eq = utf8.rfind('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto dni = wholeNumber<std::int32_t>(utf8.substr(eq + 1));
  if (!dni) return std::nullopt;
  return TeacherDni{text::utf8ToCp1252(utf8.substr(0, eq)), *dni};
}

namespace {

// The period and its two times as typed, before the times are checked.
std::optional<PeriodTimes> splitPeriodTimes(std::string_view utf8) {
  const auto eq = utf8.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const auto hora = wholeNumber<int>(utf8.substr(0, eq));
  if (!hora || *hora < 1 || *hora > kPeriods) return std::nullopt;
  const std::string_view times = utf8.substr(eq + 1);
  const auto dash = times.find('-');
  if (dash == std::string_view::npos) return std::nullopt;
  return PeriodTimes{*hora, text::utf8ToCp1252(times.substr(0, dash)), text::utf8ToCp1252(times.substr(dash + 1))};
}

}  // namespace

std::string periodTimesProblem(std::string_view utf8) {
  const std::optional<PeriodTimes> p = splitPeriodTimes(utf8);
  if (!p) return kPeriodShape;
  for (const std::string* time : {&p->start, &p->end})
    if (const auto problem = importing::hourTextProblem(*time))
      return text::cp1252ToUtf8(fmt::format(kPeriodTimeFmt, p->hora, *problem));
  return {};
}

std::optional<PeriodTimes> parsePeriodTimes(std::string_view utf8) {
  if (!periodTimesProblem(utf8).empty()) return std::nullopt;
  return splitPeriodTimes(utf8);
}

int importSchool(files::FileSystem& schoolFs, const ImportOptions& options, std::ostream& out, std::ostream& err) {
  data::PrivateRunFiles fs(schoolFs, options.schoolFolder);
  ConsoleUi ui(err);
  const data::RunLock lock(fs, ui, options.schoolFolder);  // held from the staging to the end of the write-back
  data::SchoolTables tables(fs);
  data::PrepararCopiaTrabajo(fs, options.schoolFolder, [&](std::string_view component) {
    if (table::Table* t = tables.byName(component)) t->Close();
  });
  const std::vector<std::string> centres = data::centreCodes(tables);
  std::string centre = centres.empty() ? std::string() : centres.front();
  if (options.centre) {
    if (std::find(centres.begin(), centres.end(), *options.centre) == centres.end()) {
      err << text::cp1252ToUtf8(
                 fmt::format(kUnknownCentre, *options.centre, centres.empty() ? kNoCentres : joined(centres)))
          << '\n';
      return kExitUsage;
    }
    centre = *options.centre;
  }

  // The answers are in PROFT before the review: all that is left to decide
  // is whether every teacher now has a DNI.
  ui.answerTeachers = [](table::Table& proft) { return importing::TodosConDNI(proft); };
  ui.force = options.force;
  data::RunState state;
  importing::Importador run(fs, tables, ui, state);
  run.setTeacherAnswers([&](table::Table& proft) { answerTeachers(options.dnis, proft, err); });
  // The --hour times are in the template before the solution check: the
  // review that follows has nothing left to answer.
  run.setHourAnswers([&](importing::Importador::HourSlots& start, importing::Importador::HourSlots& end) {
    answerHours(options.hours, start, end);
  });
  run.setSchoolFolder(options.schoolFolder);
  run.setCentre(centre);
  run.setDryRun(options.dryRun);
  switch (run.BImportarClick()) {
    case importing::ImportOutcome::SolucMissing: return kExitSolucMissing;
    case importing::ImportOutcome::StoppedAtTeacherReview: {
      const auto& missing = run.teachersWithoutDni();
      err << text::cp1252ToUtf8(fmt::format(kDniHint, missing.empty() ? "ABREV" : missing.front().first)) << '\n';
      return kExitTeacherStop;
    }
    case importing::ImportOutcome::Refused: return kExitRefused;
    case importing::ImportOutcome::Done:
    case importing::ImportOutcome::DryRun: break;
  }
  reportDone(fs, options, run, out, err);
  if (options.reportPath) {
    const std::string previous = options.dryRun ? options.schoolFolder : run.backupFolder();
    try {
      writeImportReport(fs, schoolFs, *options.reportPath, previous, centre, out);
    } catch (const Error& e) {
      // After a real write-back the school holds the new timetable: a report
      // that cannot be written does not make the import a failure.
      if (options.dryRun) throw;
      err << text::cp1252ToUtf8(fmt::format(kReportNotWritten, *options.reportPath, describe(e))) << '\n';
    }
  }
  return kExitDone;
}

}  // namespace th::cli
