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

// Before a command reads the school's tables in `folder` (`show`,
// `horario`): a write-back of that folder that was interrupted (or is
// running) is finished or undone first under the run lock, as every run does,
// and said on `err`; a run that holds the lock, or a write-back that cannot
// be finished, refuses the command with the reason. Nothing happens when no
// journal concerns the folder.
void recoverBeforeReading(files::FileSystem& fs, const std::string& folder, std::ostream& err);
// The folder a file path (DOS or host) lies in; "." for a bare name.
std::string folderOf(const std::string& path);

}  // namespace th::cli
