/*
 * Runs `generar`. Under the run lock it stages the working copy, picks the centre (the first
 * listed, or --centre if that code is listed), runs the export and hands the result to FET through
 * generateTimetable. The UI, the private run files and the lock live only in the inner block, so
 * they are released before the outcome is reported and before an optional import, which takes the
 * lock again itself in importSchool. The result's status becomes the exit code, and only a
 * finished timetable goes on to the import. warnDemand gives the demand check's findings after a
 * plain export and turns a failed check into a warning.
 */
#include "cli/generar_command.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "cli/console_ui.h"
#include "cli/horario_command.h"
#include "cli/import_command.h"
#include "cli/school_folder.h"
#include "data/centres.h"
#include "data/run_lock.h"
#include "data/school_privacy.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "export/export_run.h"
#include "fet/demand.h"
#include "fet/exchange_school.h"
#include "fet/fet_texts.h"
#include "fet/generator.h"
#include "platform/error.h"
#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

// Texts of the command (code page 1252).
constexpr const char* kUnknownCentre = "transhorvex: --centre: el centro '{}' no est\xE1 en la lista de centros ({})";
constexpr const char* kLine = "transhorvex: {}";
constexpr const char* kFinding = "  {}";
constexpr const char* kDemandUnchecked = "no se ha podido comparar la demanda con la plantilla horaria: {}";
constexpr const char* kFetReason = "  FET: \xAB{}\xBB";

// Messages are built in code page 1252 and converted to UTF-8 only when written, one per line.
void say(std::ostream& err, const std::string& cp1252) { err << text::cp1252ToUtf8(cp1252) << '\n'; }

// Joins with ", ": {"A","B"} gives "A, B", and an empty list gives "ninguno", so the
// unknown-centre message always names something.
std::string joined(const std::vector<std::string>& items) {
  std::string out;
  for (const std::string& i : items) out += (out.empty() ? "" : ", ") + i;
  return out.empty() ? std::string("ninguno") : out;
}

}  // namespace

CLI::App* GenerarArguments::add(CLI::App& app) {
  auto* command = app.add_subcommand(
      "generar", "Exporta, genera el horario con FET (C:\\HXTEMP\\HORARIO.fet) y escribe C:\\HXTEMP\\SOLUC.DBF");
  command->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  centreOption = command->add_option(
      "--centre", centre, "C\u00f3digo del centro cuya plantilla horaria se usa (por omisi\u00f3n, el primero)");
  command->add_option("--lang", language, "Texto del idioma: CASTELLANO o VALENCI\u00c1");
  // The time limit is accepted from 1 to 86400 seconds; other values are refused while the command
  // line is parsed.
  command->add_option("--time-limit", timeLimit, "Segundos que FET puede buscar (300 por omisi\u00f3n)")
      ->check(CLI::Range(1, 86400));
  command->add_option("--fet", fet, "Programa fet-cl que se usa (por omisi\u00f3n, fet-cl del PATH)");
  seedOption = command->add_option("--seed", seed, "Semilla de FET, para repetir un mismo horario");
  CLI::Option* importOption =
      command->add_flag("--import", import, "Importa el horario generado, como la orden import");
  // --report is refused without --import, because the report belongs to the import.
  command->add_option("--report", report, "Con --import: escribe el informe del horario nuevo (HTML)")
      ->needs(importOption);
  return command;
}

int GenerarArguments::run(files::HostFileSystem& fs, std::ostream& out, std::ostream& err) const {
  const std::string schoolFolder = checkedSchoolFolder(fs, fs.drives(), school);
  std::string chosen;
  fet::GenerateResult result;
  {
    ConsoleUi ui(err);
    // What is written from the school's data is as private as the school's tables.
    data::PrivateRunFiles runFiles(fs, schoolFolder);
    const data::RunLock lock(runFiles, ui, schoolFolder);  // held from the staging to SOLUC written
    data::SchoolTables tables(runFiles);
    // For each component name the staging passes back, the table of that name that tables holds,
    // if any, is closed.
    data::PrepararCopiaTrabajo(runFiles, schoolFolder, [&](std::string_view component) {
      if (table::Table* t = tables.byName(component)) t->Close();
    });
    const std::vector<std::string> centres = data::centreCodes(tables);
    // With no centres, chosen stays empty unless --centre is given, and then the lookup below
    // always fails.
    chosen = centres.empty() ? std::string() : centres.front();
    if (*centreOption) {
      // The option arrives as UTF-8, while the centre codes are compared in code page 1252.
      const std::string wanted = text::utf8ToCp1252(centre);
      if (std::find(centres.begin(), centres.end(), wanted) == centres.end()) {
        say(err, fmt::format(kUnknownCentre, wanted, joined(centres)));
        // Returning here leaves the block, so the lock is released before the exit code reaches
        // the caller.
        return kExitUsage;
      }
      chosen = wanted;
    }
    data::RunState state;
    exporting::Exportador exporter(runFiles, tables, ui, state);
    exporter.setLanguage(text::utf8ToCp1252(language));
    exporter.setSchoolFolder(schoolFolder);
    exporter.BExportarClick();

    fet::GenerateOptions options;
    options.centre = chosen;
    options.timeLimit = timeLimit;
    options.fetProgram = fet;
    // A seed is set only when --seed was given, so an explicit --seed 0 is not the same as no
    // seed.
    if (*seedOption) options.seed = seed;
    // The lambda holds fs by reference and is called only during generateTimetable, while fs is
    // still alive.
    options.hostPath = [&fs](const std::string& path) { return fs.hostPath(path); };
    result = fet::generateTimetable(runFiles, ui, options);
  }
  // The notes are printed whatever the status is, before the outcome itself.
  for (const std::string& note : result.notes) say(err, fmt::format(kLine, fmt::format(msg::kDemandWarningFmt, note)));
  switch (result.status) {
    case fet::GenerateResult::Status::DoesNotFit:
      say(err, fmt::format(kLine, msg::kDemandHeader));
      for (const std::string& f : result.findings) say(err, fmt::format(kFinding, f));
      // FET's own reason is added only when it gave one.
      if (!result.fetReason.empty()) say(err, fmt::format(kFetReason, result.fetReason));
      return kExitDoesNotFit;
    case fet::GenerateResult::Status::TimeExceeded:
      // The message gets the limit, the number of activities left unplaced and the total number of
      // activities.
      say(err,
          fmt::format(kLine, fmt::format(msg::kFetTimeExceededFmt, timeLimit, result.unplaced, result.activities)));
      return kExitTimeExceeded;
    case fet::GenerateResult::Status::Done: break;
  }
  out << text::cp1252ToUtf8(fmt::format(msg::kFetSolvedFmt, result.activities, result.solucRows, fet::kSolucPath))
      << '\n';
  if (!import) return kExitDone;
  ImportOptions options;
  options.schoolFolder = schoolFolder;
  options.centre = chosen;
  // The report path is normalised here, as horario does it: a DOS path is re-encoded and a host
  // path is made absolute.
  if (!report.empty()) options.reportPath = reportPath(report);
  // The import's own exit code becomes the command's.
  return importSchool(fs, options, out, err);
}

void warnDemand(files::FileSystem& fs, std::ostream& err) {
  // The export is done whatever happens here: a check that cannot read its
  // tables is a warning too.
  try {
    data::SchoolTables tables(fs);
    const std::vector<std::string> centres = data::centreCodes(tables);
    // The check reads the tables through fs as it is, for the first centre listed, or with an
    // empty code when the list is empty.
    const fet::ExchangeSchool school = fet::readExchangeSchool(fs, centres.empty() ? std::string() : centres.front());
    for (const std::string& finding : fet::checkDemand(school))
      say(err, fmt::format(kLine, fmt::format(msg::kDemandWarningFmt, finding)));
  } catch (const Error& e) {
    // Any th::Error from reading or checking becomes one warning line, so the export still ends as
    // done.
    say(err, fmt::format(kLine, fmt::format(msg::kDemandWarningFmt, fmt::format(kDemandUnchecked, describe(e)))));
  }
}

}  // namespace th::cli
