// What a run killed half way leaves under C:\HXTEMP, and how the next run
// finds it: the import's backup folders (each with the journal of its
// write-back while that runs) and the export's folder aside (the new tables
// and the journal of their swap).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::data {

// The import's backups of the school's timetable tables, one dated folder
// per write-back. A backup counts only once its marker file is there: it is
// written after every saved table is whole and flushed.
inline constexpr const char* kBackupRoot = "C:\\HXTEMP\\COPIAS";
inline constexpr const char* kBackupCompleteName = "COMPLETA.TXT";
// The report of an import lies beside its backup folder, named after it
// (COPIAS\20261212-143005.html), and goes when the backup goes.
inline constexpr const char* kBackupReportExtension = ".html";
// Where the export builds its nine tables before they replace the previous
// ones together; the previous ones are saved in its ANTERIOR folder while
// they are replaced. Nothing else ever lives there.
inline constexpr const char* kExportAside = "C:\\HXTEMP\\EXPORTANDO";
inline constexpr const char* kExportPrevious = "C:\\HXTEMP\\EXPORTANDO\\ANTERIOR";

// "YYYYMMDD-HHMMSS", optionally followed by "-N": the backup folders this
// program makes. Anything else under the backup root is somebody else's.
struct BackupName {
  std::string stamp;
  long suffix = 1;
};
std::optional<BackupName> parseBackupName(const std::string& name);

// Carries every interrupted replacement to an end (replacement.h), removes
// the export's folder aside and every backup folder of ours without its
// marker, and returns one sentence (code page 1252) for each thing done.
// Must run under the run lock, before the run touches anything: nobody else
// may be writing what it finishes or removes.
//
// An import's write-back that cannot be finished now (its school folder is
// on a drive that is not mapped, a file of it is held, its journal is
// damaged) is kept whole, journal and backup, for a later run; the sentence
// says which run it is, where its journal and backup are and what to do.
// Runs on other folders go on.
std::vector<std::string> recoverInterruptedRuns(files::FileSystem& fs);
// The same for a run on schoolFolder, telling each sentence as it goes. When
// a write-back that waits is schoolFolder's own, throws, once everything
// else is done, msg::kInterruptedSameFolderFmt: that folder is half written.
void recoverInterruptedRuns(files::FileSystem& fs, const std::string& schoolFolder,
                            const std::function<void(const std::string&)>& tell);

// True when an interrupted or running replacement's journal (a damaged one
// that names no folder included) concerns the files of `folder`.
bool interruptedRunConcerns(files::FileSystem& fs, const std::string& folder);

}  // namespace th::data
