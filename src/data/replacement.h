// Replacing a set of files as one change that survives a kill.
//
// The import's write-back (the school's horgrup and horprof) and the export
// (the generator's nine tables in C:\HXTEMP) both put several new files in
// place of old ones, and a process can die between any two system calls.
// A Replacement keeps a small journal, DIARIO.TXT in a folder of its own
// (the backup folder, the export's folder aside), saying what is replaced
// by what, where the old bytes are saved, and how far it got:
//
//   PREPARANDO    the journal is written before any new file exists beside
//                 its target; nothing is replaced yet. Interrupted: the new
//                 files are removed, the targets were never touched.
//   REEMPLAZANDO  every new file is whole and flushed and every existing
//                 target saved; the targets are being replaced one by one.
//                 Interrupted: the remaining replacements are made.
//   DESHACIENDO   a replacement failed; the targets already replaced are
//                 being put back from their saved copies. Interrupted: they
//                 are put back again.
//
// The journal itself changes by writing a new one aside and renaming it over
// the old, so it is always one whole version. recoverReplacement() carries an
// interrupted replacement to one of its two ends; the programs call it for
// every journal before a run touches anything (run_start.h).
#pragma once

#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::data {

inline constexpr const char* kJournalName = "DIARIO.TXT";

struct ReplacementEntry {
  std::string target;       // the file replaced, or removed
  std::string replacement;  // its new bytes, whole before the commit; empty: the target is removed
  std::string backup;       // where its old bytes are saved; empty when it does not exist
};

class Replacement {
 public:
  // Writes the journal (PREPARANDO) into journalFolder, which must exist.
  // targetFolder is flushed after the targets are replaced. notRestored is
  // the text of the error thrown when a failed replacement cannot be undone.
  Replacement(files::FileSystem& fs, std::string journalFolder, std::string targetFolder,
              std::vector<ReplacementEntry> entries, std::string notRestored);

  const std::vector<ReplacementEntry>& entries() const { return entries_; }

  // Copies every target that has a backup into it, each flushed, and then
  // the backup folders.
  void backUp();
  // Replaces the targets. First every existing target is opened exclusively,
  // so that one held by another program (or read-only) refuses the whole
  // replacement before anything is replaced. Then the journal records the
  // commit and the targets are replaced in order; on a failure the ones
  // already replaced are put back from their backups and the error goes on
  // (notRestored, naming the file, when that fails too). The journal is
  // removed once the targets are all new or all old again.
  void commit();
  // Before commit(), after a failure: removes the new files and the journal.
  // Failures are ignored; what is left is removed at the next start.
  void abandon();

 private:
  files::FileSystem& fs_;
  std::string journalFolder_;
  std::string targetFolder_;
  std::vector<ReplacementEntry> entries_;
  std::string notRestored_;
};

// Finishes or undoes the replacement whose journal lies in journalFolder, and
// removes the journal and the new files it leaves over. Returns a sentence
// saying what was done (code page 1252), or an empty text when there was no
// journal. A file error goes to the caller, naming the file: the next start
// tries again. A journal that cannot be read throws msg::kJournalDamagedFmt.
std::string recoverReplacement(files::FileSystem& fs, const std::string& journalFolder);

// What the journal in a folder says before anything is done by it.
struct JournalInfo {
  bool present = false;      // there is a journal
  bool readable = false;     // it can be read whole, and so recovered from
  std::string targetFolder;  // the folder whose files it replaces; also read
                             // from a damaged journal that still names it
};
JournalInfo inspectJournal(files::FileSystem& fs, const std::string& journalFolder);

// Copies source over destination and forces the bytes to disk. The copy
// allows others at most what the source allows them. A short write
// is a full disk (101): a truncated table is never acceptable here.
void copySynced(files::FileSystem& fs, const std::string& destination, const std::string& source);

// Removes a folder with the files and folders in it, as far as it can.
void removeFolder(files::FileSystem& fs, const std::string& folder);

}  // namespace th::data
