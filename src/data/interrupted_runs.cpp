/*
 * Finishes what killed runs left under C:\HXTEMP: the export's folder aside first, then each
 * backup folder whose name parses as a stamp. Each journal is resolved through inspectJournal and
 * recoverReplacement. A write-back that cannot be finished now is left untouched as a Waiting,
 * whose text tells the user why. Backup folders without their marker are removed. A waiting
 * write-back on the run's own folder is thrown only after every other folder is handled.
 */
#include "data/interrupted_runs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "data/replacement.h"
#include "data/working_copy.h"
#include "platform/error.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::data {

std::optional<BackupName> parseBackupName(const std::string& name) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(name.begin() + from, name.begin() + from + count,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  };
  if (name.size() < 15 || name[8] != '-' || !digits(0, 8) || !digits(9, 6)) return std::nullopt;
  BackupName parsed{name.substr(0, 15)};
  if (name.size() == 15) return parsed;
  // A suffix is a dash and one to eight digits, so std::stol cannot overflow. "20261212-143005-3"
  // gives suffix 3; without a suffix it stays 1.
  if (name.size() > 24 || name[15] != '-' || name.size() == 16 || !digits(16, name.size() - 16)) return std::nullopt;
  parsed.suffix = std::stol(name.substr(16));
  return parsed;
}

namespace {

// "20261212-100500" as people read it: "12/12/2026 a las 10:05:00".
std::string whenOf(const std::string& backupName) {
  const std::string& s = backupName;
  return fmt::format("{}/{}/{} a las {}:{}:{}", s.substr(6, 2), s.substr(4, 2), s.substr(0, 4), s.substr(9, 2),
                     s.substr(11, 2), s.substr(13, 2));
}

// What to do about a write-back whose school folder cannot be reached.
std::string reachAdvice(const std::string& folder) {
  // A path such as "z:\mirsal" gets advice naming drive Z; any path without a drive letter gets
  // the folder advice.
  if (folder.size() >= 2 && folder[1] == ':')
    return fmt::format(fmt::runtime(msg::kConnectDriveFmt), text::upper(folder[0]));
  return fmt::format(fmt::runtime(msg::kReachFolderFmt), folder);
}

// The write-back whose journal lies in backup folder `folder` waits for a
// later run: what the user is told. Nothing of it is touched.
std::string waiting(const std::string& folder, const std::string& name, const JournalInfo& info,
                    const std::string& reason) {
  const std::string journal = folder + "\\" + kJournalName;
  if (!info.readable) {
    const std::string whose = info.targetFolder.empty()
                                  ? std::string()
                                  : fmt::format(fmt::runtime(msg::kInterruptedDamagedFolderFmt), info.targetFolder);
    return fmt::format(fmt::runtime(msg::kInterruptedDamagedFmt), journal, whenOf(name), whose, folder);
  }
  // An empty reason means nothing was tried because the target folder is missing, so the message
  // says how to reach it.
  if (reason.empty())
    return fmt::format(fmt::runtime(msg::kInterruptedUnreachableFmt), whenOf(name), info.targetFolder, journal, folder,
                       reachAdvice(info.targetFolder));
  return fmt::format(fmt::runtime(msg::kInterruptedNotFinishedFmt), whenOf(name), info.targetFolder, reason, journal,
                     folder);
}

// A write-back left as it is: its message, the folder it writes into (matched against the run's
// own folder) and its journal path, the detail of the thrown error.
struct Waiting {
  std::string text;
  std::string targetFolder;  // empty: not known
  std::string journal;
};

// One backup folder's journal carried to an end, or left waiting (returned):
// then its folder must stay as it is.
std::optional<Waiting> recoverBackup(files::FileSystem& fs, const std::string& folder, const std::string& name,
                                     const std::function<void(const std::string&)>& tell) {
  const JournalInfo info = inspectJournal(fs, folder);
  if (!info.present) return std::nullopt;
  const std::string journal = folder + "\\" + kJournalName;
  // Nothing is tried on a folder that is not there (a drive no longer
  // mapped): the replacement would fail half way through its files.
  if (!info.readable || !fs.directoryExists(info.targetFolder))
    return Waiting{waiting(folder, name, info, {}), info.targetFolder, journal};
  try {
    // An empty sentence means the journal was already gone, so nothing is told.
    if (std::string done = recoverReplacement(fs, folder); !done.empty()) tell(done);
  } catch (const Error& e) {
    const std::string reason = e.detail().empty() ? e.what() : fmt::format("{} ({})", e.what(), e.detail());
    return Waiting{waiting(folder, name, info, reason), info.targetFolder, journal};
  }
  return std::nullopt;
}

}  // namespace

bool interruptedRunConcerns(files::FileSystem& fs, const std::string& folder) {
  // An unreadable journal that names no folder concerns any folder, since it may have been writing
  // into this one.
  const auto concerns = [&](const std::string& journalFolder) {
    const JournalInfo info = inspectJournal(fs, journalFolder);
    return info.present && (info.targetFolder.empty() || sameFolder(fs, info.targetFolder, folder));
  };
  if (fs.directoryExists(kExportAside) && concerns(kExportAside)) return true;
  if (!fs.directoryExists(kBackupRoot)) return false;
  for (const files::DirEntry& entry : fs.list(kBackupRoot))
    if (entry.kind == files::EntryKind::Directory && parseBackupName(entry.name) &&
        concerns(std::string(kBackupRoot) + "\\" + entry.name))
      return true;
  return false;
}

std::vector<std::string> recoverInterruptedRuns(files::FileSystem& fs) {
  std::vector<std::string> said;
  // With an empty schoolFolder no write-back counts as the run's own, so each waiting one is only
  // told and nothing is thrown.
  recoverInterruptedRuns(fs, {}, [&](const std::string& text) { said.push_back(text); });
  return said;
}

void recoverInterruptedRuns(files::FileSystem& fs, const std::string& schoolFolder,
                            const std::function<void(const std::string&)>& tell) {
  std::optional<Waiting> ownFolder;
  // Errors from this recovery are not caught here and go to the caller before any backup folder is
  // looked at.
  if (fs.directoryExists(kExportAside)) {
    std::string done = recoverReplacement(fs, kExportAside);
    tell(done.empty() ? std::string(msg::kRecoveredExportAside) : done);
    removeFolder(fs, kExportAside);
  }
  if (fs.directoryExists(kBackupRoot)) {
    for (const files::DirEntry& entry : fs.list(kBackupRoot)) {
      if (entry.kind != files::EntryKind::Directory || !parseBackupName(entry.name)) continue;
      const std::string folder = std::string(kBackupRoot) + "\\" + entry.name;
      if (std::optional<Waiting> waits = recoverBackup(fs, folder, entry.name, tell)) {
        // A waiting write-back into schoolFolder is kept for the error at the end. Any other is
        // told now, with a note that other folders go on.
        if (!schoolFolder.empty() && !waits->targetFolder.empty() && sameFolder(fs, waits->targetFolder, schoolFolder))
          ownFolder = std::move(waits);
        else
          tell(waits->text + ". " + msg::kOtherFoldersGoOn);
        continue;
      }
      // Reached only when no journal waits. Without its marker the backup was never whole, so it
      // is removed.
      if (!fs.fileExists(folder + "\\" + kBackupCompleteName)) {
        removeFolder(fs, folder);
        tell(fmt::format(fmt::runtime(msg::kRemovedIncompleteBackupFmt), folder));
      }
    }
  }
  // Thrown last, so every other folder has been recovered or reported first.
  if (ownFolder)
    throw Error(fmt::format(fmt::runtime(msg::kInterruptedSameFolderFmt), schoolFolder, ownFolder->text),
                ownFolder->journal);
}

}  // namespace th::data
