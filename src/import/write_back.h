// Putting the rebuilt timetable tables back into the school data folder
// without ever leaving it half written.
//
//   1. a dated backup folder under the exchange folder gets the journal of
//      the write-back (data/replacement.h), then a copy of the school's
//      current files, then its marker COMPLETA.TXT (the last few complete
//      backups are kept);
//   2. each new file is copied beside its target under a temporary name and
//      flushed to disk;
//   3. every target is tried (one held by another program stops it here),
//      the journal records the commit, the targets are replaced by renames
//      that keep their mode and owner, and the folder is flushed.
// At every instant each school file is wholly old or wholly new. On any
// failure the temporary files are removed, a target already replaced is put
// back from the backup, and the error goes to the caller: the school data
// folder holds its old files. When the process dies instead, the next start
// of either program finishes or undoes the write-back from its journal
// (data/interrupted_runs.h): both tables old, or both new.
#pragma once

#include <string>
#include <vector>

#include "data/interrupted_runs.h"
#include "platform/files/file_system.h"

namespace th::importing {

inline constexpr const char* kBackupRoot = data::kBackupRoot;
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
// - Refuses the working copy folder as school folder, a missing source
//   (FileError 2 naming it) and a school file that is a symbolic link
//   (kSchoolTableIsLinkFmt: replacing the link would break it) before
//   anything is written.
// - A school file that exists under another letter case (HORGRUP.DBF) is the
//   one replaced, and keeps its spelling; a school file that did not exist is
//   created with `name`.
// - The files are replaced in the order given.
// - After a successful write-back only the newest kBackupsKept complete
//   backups are kept; older ones, and folders of ours without their marker,
//   are removed, each with the report beside it (data::kBackupReportExtension);
//   a report whose backup is gone goes too.
// - When a replaced file cannot be put back, throws kWriteBackNotRestoredFmt
//   naming the backup folder, with the file concerned as detail.
std::string writeBack(files::FileSystem& fs, const std::string& schoolFolder, const std::vector<WriteBackFile>& files,
                      const std::string& stamp);

// The stamp for now, local time: "YYYYMMDD-HHMMSS".
std::string backupStamp();

}  // namespace th::importing
