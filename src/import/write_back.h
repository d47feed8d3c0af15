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
// Appended to a school file's name for the copy that is about to replace it
// (new bytes, or old ones while a failed write-back is undone). No MIRSAL
// table is ever called that; one left behind by a crash is simply overwritten.
inline constexpr const char* kReplacementSuffix = ".reemplazo~";

struct WriteBackFile {
  std::string source;  // the rebuilt table, e.g. C:\HXTEMP\VALENCIA\horgrup.dbf
  std::string name;    // its name in the school data folder, e.g. horgrup.dbf
};

// Returns the backup folder used. `stamp` names it (e.g. "20261212-143005");
// a folder of that name that exists already gets a suffix ("-2", "-3", ...).
//
// - Refuses the working copy folder as school folder and a missing source
//   (FileError 2 naming it) before anything is written.
// - A school file that exists under another letter case (HORGRUP.DBF) is the
//   one replaced, and keeps its spelling; a school file that did not exist is
//   created with `name`.
// - The files are replaced in the order given.
// - After a successful write-back only the newest kBackupsKept backups keep
//   their files; the file layer cannot delete folders, so older backup
//   folders are emptied and left in place (an empty one is no backup).
// - When a replaced file cannot be put back, throws kWriteBackNotRestoredFmt
//   naming the backup folder, with the file concerned as detail.
std::string writeBack(files::FileSystem& fs, const std::string& schoolFolder, const std::vector<WriteBackFile>& files,
                      const std::string& stamp);

// The stamp for now, local time: "YYYYMMDD-HHMMSS".
std::string backupStamp();

}  // namespace th::importing
