// `transhorvex import`: the import run without windows. The two reviews are
// answered from the command line (--dni, --hour), the run's outcome becomes
// the exit code.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"

namespace th::cli {

// Exit codes of the batch command.
enum ExitCode : int {
  kExitDone = 0,
  kExitError = 1,         // an error of the table or file layer or a conversion
  kExitUsage = 2,         // a bad command line
  kExitTeacherStop = 3,   // a teacher still without DNI after the review
  kExitSolucMissing = 4,  // no C:\HXTEMP\SOLUC.DBF
  kExitRefused = 5,       // a solution that does not match the export, without --force
  kExitTimeExceeded = 6,  // generar: no complete timetable in the time limit
  kExitDoesNotFit = 7,    // generar: the data cannot fit the hour template
};

// --dni ABREV=NUMBER: the DNI typed for the PROFT rows of that abbreviation.
struct TeacherDni {
  std::string abrev;  // code page 1252
  std::int32_t dni = 0;
};
// --hour N=START-END: the times of class period N (1 to 20) in PLANTILLA;
// an empty START or END clears that time.
struct PeriodTimes {
  int hora = 0;
  std::string start, end;  // code page 1252
};

// Parse the command-line texts (UTF-8); nullopt when malformed: no "=", a
// number that is no 32-bit whole number (an empty abbreviation is a teacher's
// whose ABREV is empty, as PROFT can hold); a period outside 1 to 20, no "-",
// a time that is neither empty, H:MM nor HH:MM.
std::optional<TeacherDni> parseTeacherDni(std::string_view utf8);
std::optional<PeriodTimes> parsePeriodTimes(std::string_view utf8);
// Why an --hour value is refused (UTF-8), empty when it is taken: its shape,
// or a time that is neither empty, H:MM nor HH:MM from 0:00 to 23:59, naming
// the period. Times are stored as written ("8:30" stays "8:30").
std::string periodTimesProblem(std::string_view utf8);

struct ImportOptions {
  std::string schoolFolder;           // program path, code page 1252
  std::optional<std::string> centre;  // code page 1252; default: the first centre listed
  std::vector<TeacherDni> dnis;
  std::vector<PeriodTimes> hours;
  bool dryRun = false;
  std::optional<std::string> reportPath;  // the timetable report with the changes (HTML)
  bool force = false;                     // import a solution that does not match the export
};

// Stages the working copy from the school folder, fills the centre list, runs
// the import and reports on `out` what it wrote (or, for a dry run, where the
// rebuilt tables are). The --dni answers go into PROFT before its check in
// every case. Returns the exit code; errors of the table and file layers
// before the write-back propagate as th::Error (exit code 1 for the caller);
// once the school's files are replaced, a failing report is only a warning.
int importSchool(files::FileSystem& fs, const ImportOptions& options, std::ostream& out, std::ostream& err);

}  // namespace th::cli
