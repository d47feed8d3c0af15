// The folders the batch command is given, checked before anything is touched:
// staging deletes each working file before it copies the school's, so a
// school folder that is not there would leave the working copy (and then the
// export tables) emptied for nothing.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"

namespace th::cli {

// A bad command line: what() is the Spanish text (UTF-8), exit code 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The machine is not set up to run the command (no drive C:): exit code 1.
class SetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws SetupError when drive C: (the exchange and working folders) has no
// mapping, saying where it is looked for.
void requireDriveC(const files::DriveMap& drives);

// Why `path` (UTF-8, host or DOS) cannot name a file on this system: longer
// than the system takes, or a name in it too long; said with the lengths and
// the start of the path. Nothing when it can.
std::optional<std::string> pathTooLong(const std::string& path);

// The school folder as the runs use it: a DOS path (code page 1252). The
// argument (UTF-8) is a DOS path ("C:\MIRSAL") or a host path on a mapped
// drive. Throws UsageError for a path longer than the system takes, a UNC
// path, a drive without a mapping, a host path on no drive, or a folder that
// does not exist; each names the argument (its start, when it is long).
std::string checkedSchoolFolder(files::FileSystem& fs, const files::DriveMap& drives, const std::string& argument);

// Throws SetupError when `path` (UTF-8) is a DOS path on a drive without a
// mapping; other paths pass.
void requireMappedDrive(const files::DriveMap& drives, const std::string& path);

}  // namespace th::cli
