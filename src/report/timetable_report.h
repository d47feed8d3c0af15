// The report as the commands and the window ask for it: the school's current
// timetable, or the timetable an import rebuilt compared with the one it
// replaces, written as one HTML file.
#pragma once

#include <optional>
#include <string>

#include "platform/files/file_system.h"
#include "report/html_report.h"

namespace th::report {

struct ReportOptions {
  std::string language = "VALENCI\xC1";  // the language box's text
  std::optional<std::string> centre;     // default: the centre of most sessions
  std::optional<Focus> focus;            // only that timetable
  std::string date;                      // as shown; default: today
};

// The school's current horgrup and horprof, named with the school folder's own
// tables (read only, never changed) and the last export's PROFT.
std::string currentTimetableReport(files::FileSystem& fs, const std::string& schoolFolder,
                                   const ReportOptions& options);

// The timetable rebuilt in the working copy (C:\HXTEMP\VALENCIA) compared with
// the horgrup and horprof in `previousFolder`: the school data folder before
// a write-back (a dry run), the backup folder after it. Names come from the
// working copy and from PROFT as the teacher review left it.
std::string importReport(files::FileSystem& fs, const std::string& previousFolder, const ReportOptions& options);

// Writes the page (UTF-8) to `path`, replacing a file of that name.
void writeReportFile(files::FileSystem& fs, const std::string& path, const std::string& page);

// Where the window puts the report of an import: beside its backup folder,
// with the folder's name ("C:\HXTEMP\COPIAS\20261212-143005.html").
std::string reportPathBeside(const std::string& backupFolder);

// Today as the report shows it, dd/mm/yyyy.
std::string today();

}  // namespace th::report
