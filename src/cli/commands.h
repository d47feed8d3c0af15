// The batch command's subcommands, each taking what the command line gave.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/files/file_system.h"

namespace th::cli {

// Stages the working copy from the school folder, as start-up does.
void stageWorkingCopy(files::FileSystem& fs, const std::string& schoolFolder, std::ostream& out);
// Stages the working copy, runs the export, and lists the tables it wrote
// with their row counts.
void exportSchool(files::FileSystem& fs, const std::string& schoolFolder, const std::string& language,
                  std::ostream& out);

}  // namespace th::cli
