// `transhorvex horario`: the school's timetable as one HTML page (a
// timetable per group, teacher and room), and the report that `import
// --report` writes after an import (the rebuilt timetable and its changes).
#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>

#include "platform/files/host_file_system.h"

namespace th::cli {

inline constexpr const char* kDefaultReportPath = "C:\\HXTEMP\\horario.html";

// `horario`'s command line.
struct HorarioArguments {
  std::string school, out = kDefaultReportPath, group, teacher, room, centre, language = "VALENCI\u00c1";
  CLI::Option *groupOption = nullptr, *teacherOption = nullptr, *roomOption = nullptr, *centreOption = nullptr;

  CLI::App* add(CLI::App& app);
  // Writes the report; returns the exit code.
  int run(files::HostFileSystem& fs, std::ostream& out, std::ostream& err) const;
};

// The output file as the program names it: a DOS path as it is (code page
// 1252), a host path made absolute. `given` is UTF-8.
std::string reportPath(const std::string& given);

// After an import: the rebuilt timetable compared with the previous one (in
// the school folder for a dry run, in the backup folder otherwise), written
// to `path` through the run's view of the file system `fs`; says where on
// `out`, with the host path that `host` maps it to.
void writeImportReport(files::FileSystem& fs, files::FileSystem& host, const std::string& path,
                       const std::string& previousFolder, const std::string& centre, std::ostream& out);

}  // namespace th::cli
