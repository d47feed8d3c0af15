// Putting the rebuilt timetable tables back into the school data folder
// without ever leaving it half written.
//
//   1. the school's current files are copied into a dated backup folder under
//      the exchange folder (the last few backups are kept);
//   2. each new file is copied beside its target under a temporary name and
//      flushed to disk;
//   3. the targets are replaced by renames, and the folder is flushed.
// At every instant each school file is wholly old or wholly new. On any
// failure the temporary files are removed, a target already replaced is put
// back from the backup, and the error goes to the caller: the school data
// folder holds its old files.
#pragma once

#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::importing {

inline constexpr const char* kBackupRoot = "C:\\HXTEMP\\COPIAS";
inline constexpr int kBackupsKept = 5;

struct WriteBackFile {
  std::string source;  // the rebuilt table, e.g. C:\HXTEMP\VALENCIA\horgrup.dbf
  std::string name;    // its name in the school data folder, e.g. horgrup.dbf
};

// Returns the backup folder used. `stamp` names it (e.g. "20261212-143005");
// a folder of that name that exists already gets a suffix.
std::string writeBack(files::FileSystem& fs, const std::string& schoolFolder, const std::vector<WriteBackFile>& files,
                      const std::string& stamp);

// The stamp for now, local time.
std::string backupStamp();

}  // namespace th::importing
