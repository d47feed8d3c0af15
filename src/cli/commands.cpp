/*
 * Runs the batch stage and export commands on a school folder. Each run takes the run lock through
 * the school's privacy layer, then has the working copy prepared, with any open table of the same
 * name closed as the staging reaches it. stage prints the working folder's files; export runs the
 * export with the chosen language and then counts the rows of each exchange table.
 * recoverBeforeReading only takes the lock when an interrupted run concerns the folder.
 */
#include "cli/commands.h"

#include <fmt/format.h>

#include <ostream>

#include "cli/console_ui.h"
#include "data/interrupted_runs.h"
#include "data/run_lock.h"
#include "data/school_privacy.h"
#include "data/school_tables.h"
#include "data/working_copy.h"
#include "export/export_run.h"
#include "export/export_summary.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

void stage(files::FileSystem& fs, data::SchoolTables& tables, const std::string& schoolFolder) {
  // For each component name the staging passes back, the matching table is closed if tables has
  // one by that name.
  data::PrepararCopiaTrabajo(fs, schoolFolder, [&](std::string_view component) {
    if (table::Table* t = tables.byName(component)) t->Close();
  });
}

}  // namespace

void recoverBeforeReading(files::FileSystem& fs, const std::string& folder, std::ostream& err) {
  if (!data::interruptedRunConcerns(fs, folder)) return;
  ConsoleUi ui(err);
  // Through the school's privacy, as a run: the recovery may copy back
  // saved tables.
  data::PrivateRunFiles runFiles(fs, folder);
  // The lock is taken and dropped at the end of this scope; its messages go to err through
  // ConsoleUi.
  const data::RunLock lock(runFiles, ui, folder);
}

// Cuts at the last backslash or slash: "C:\A\B.DBF" gives "C:\A", "B.DBF" gives ".", and "/x"
// gives "/" so the root is kept.
std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  if (cut == std::string::npos) return ".";
  return cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
}

void stageWorkingCopy(files::FileSystem& schoolFs, const std::string& schoolFolder, std::ostream& out) {
  data::PrivateRunFiles fs(schoolFs, schoolFolder);
  ConsoleUi ui;
  const data::RunLock lock(fs, ui, schoolFolder);
  data::SchoolTables tables(fs);
  stage(fs, tables, schoolFolder);
  for (const auto& entry : fs.list(data::kWorkingFolder))
    out << text::cp1252ToUtf8(std::string(data::kWorkingFolder) + "\\" + entry.name) << '\n';
}

void exportSchool(files::FileSystem& schoolFs, const std::string& schoolFolder, const std::string& language,
                  std::ostream& out) {
  data::PrivateRunFiles fs(schoolFs, schoolFolder);
  ConsoleUi ui;
  const data::RunLock lock(fs, ui, schoolFolder);  // held from the staging to the last table counted
  data::SchoolTables tables(fs);
  stage(fs, tables, schoolFolder);
  data::RunState state;
  exporting::Exportador run(fs, tables, ui, state);
  run.setLanguage(language);
  run.setSchoolFolder(schoolFolder);
  run.BExportarClick();
  // Each exchange table is opened read-only and walked from first to last to count rows; the path
  // is printed left-aligned in 26 columns, the count right-aligned in 8.
  for (const char* name : exporting::kExportTables) {
    table::Table t(fs);
    t.setTableName(fmt::format("{}\\{}.DBF", exporting::kExchangeFolder, name));
    t.setReadOnly(true);
    t.Open();
    std::size_t rows = 0;
    for (t.First(); !t.Eof(); t.Next()) ++rows;
    out << fmt::format("{:<26} {:>8} filas\n", text::cp1252ToUtf8(t.path()), rows);
  }
}

}  // namespace th::cli
