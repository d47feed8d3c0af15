// `transhorvex generar`: the timetable generated with FET. The export as
// `export` runs it, the demand check, FET on HORARIO.fet, SOLUC.DBF from its
// timetable; with --import, the import as `import` runs it.
#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <string>

#include "platform/files/host_file_system.h"

namespace th::cli {

// `generar`'s command line.
struct GenerarArguments {
  std::string school, centre, language = "VALENCI\u00c1", fet, report;
  int timeLimit = 300;
  unsigned seed = 0;
  bool import = false;
  CLI::Option *centreOption = nullptr, *seedOption = nullptr;

  CLI::App* add(CLI::App& app);
  // Throws UsageError for a school folder that cannot be used, th::Error for
  // errors of the runs; returns the exit code.
  int run(files::HostFileSystem& fs, std::ostream& out, std::ostream& err) const;
};

// After a plain export: the demand check's findings for the first centre
// listed, as warnings on `err`.
void warnDemand(files::FileSystem& fs, std::ostream& err);

}  // namespace th::cli
