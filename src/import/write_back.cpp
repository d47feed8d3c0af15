#include "import/write_back.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "data/working_copy.h"
#include "import/import_messages.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::importing {

namespace {

using data::BackupName;
using data::parseBackupName;
using files::FileSystem;

std::string join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// One school file through the write-back.
struct Target {
  std::string source;  // the rebuilt table in the working copy
  std::string path;    // the school's file, spelt as on disk when it exists
  bool existed = false;
};

// The school file's own spelling: MIRSAL may have created HORGRUP.DBF, and
// that file is the one to replace, under the name MIRSAL knows it by.
std::string spellingOnDisk(FileSystem& fs, const std::string& folder, const std::string& name) {
  for (const files::DirEntry& entry : fs.list(folder)) {
    if (entry.kind == files::EntryKind::File && text::equalsNoCase(entry.name, name)) return entry.name;
  }
  return name;
}

std::vector<Target> planTargets(FileSystem& fs, const std::string& schoolFolder,
                                const std::vector<WriteBackFile>& files) {
  std::vector<Target> targets;
  for (const WriteBackFile& file : files) {
    Target target;
    target.source = file.source;
    target.existed = fs.fileExists(join(schoolFolder, file.name));
    const std::string name = target.existed ? spellingOnDisk(fs, schoolFolder, file.name) : file.name;
    target.path = join(schoolFolder, name);
    targets.push_back(std::move(target));
  }
  return targets;
}

// The stamp's folder, or when backups of the same second exist, one numbered
// after the highest of them: old backups are deleted, so a free lower number
// would make a new backup pass for an old one.
std::string newBackupFolder(FileSystem& fs, const std::string& stamp) {
  long highest = 0;
  if (fs.directoryExists(kBackupRoot))
    for (const files::DirEntry& entry : fs.list(kBackupRoot))
      if (auto parsed = parseBackupName(entry.name); parsed && parsed->stamp == stamp)
        highest = std::max(highest, parsed->suffix);
  std::string folder =
      highest == 0 ? join(kBackupRoot, stamp) : join(kBackupRoot, fmt::format("{}-{}", stamp, highest + 1));
  for (long n = highest + 2; fs.directoryExists(folder) || fs.fileExists(folder); ++n)
    folder = join(kBackupRoot, fmt::format("{}-{}", stamp, n));
  fs.createDirectories(folder);
  return folder;
}

std::string markerOf(const std::string& folder) { return join(folder, data::kBackupCompleteName); }

// Written last, once every saved table is whole and flushed: from then on
// the folder counts as a backup.
void markComplete(FileSystem& fs, const std::string& folder, const std::string& schoolFolder,
                  const std::vector<Target>& targets) {
  std::string text = fmt::format("Copia completa de {}:", schoolFolder);
  for (const Target& target : targets) {
    if (!target.existed) continue;
    text += ' ';
    text += files::fileNamePart(target.path);
  }
  text += "\r\n";
  auto marker = fs.create(markerOf(folder));
  marker->writeAt(0, text.data(), text.size());
  marker->sync();
  marker->close();
  fs.syncDirectory(folder);
}

// Keeps the newest kBackupsKept complete backups, the one just made among
// them, and removes the older ones with their reports, each marker first so that a folder
// half removed no longer counts. A folder of ours without its marker was
// left by a run that died and is removed too. A file that cannot be removed
// stays; the write-back has succeeded all the same.
void pruneBackups(FileSystem& fs, const std::string& current) {
  const std::string currentName = files::fileNamePart(current);
  std::vector<std::pair<BackupName, std::string>> older;
  for (const files::DirEntry& entry : fs.list(kBackupRoot)) {
    if (entry.kind != files::EntryKind::Directory || text::equalsNoCase(entry.name, currentName)) continue;
    if (auto parsed = parseBackupName(entry.name)) older.emplace_back(*parsed, entry.name);
  }
  std::sort(older.begin(), older.end(), [](const auto& a, const auto& b) {
    if (a.first.stamp != b.first.stamp) return a.first.stamp > b.first.stamp;
    return a.first.suffix > b.first.suffix;
  });
  int kept = 1;
  for (const auto& [parsed, name] : older) {
    const std::string folder = join(kBackupRoot, name);
    const bool complete = fs.fileExists(markerOf(folder));
    if (complete && kept < kBackupsKept) {
      ++kept;
      continue;
    }
    if (complete && !fs.remove(markerOf(folder))) continue;
    data::removeFolder(fs, folder);
  }
  // Each import's report goes with its backup, and so does one whose backup
  // went before reports were pruned.
  const std::string report = data::kBackupReportExtension;
  for (const files::DirEntry& entry : fs.list(kBackupRoot)) {
    const std::string& name = entry.name;
    if (entry.kind != files::EntryKind::File || name.size() <= report.size() ||
        !text::equalsNoCase(name.substr(name.size() - report.size()), report))
      continue;
    const std::string backupName = name.substr(0, name.size() - report.size());
    if (parseBackupName(backupName) && !fs.directoryExists(join(kBackupRoot, backupName)))
      fs.remove(join(kBackupRoot, name));
  }
}

// A failure about the copy made beside a school file (a read-only school
// folder refuses it first) is said of the school's file: the one the user
// knows and can mend.
[[noreturn]] void namingSchoolFile(const files::FileError& e, const std::vector<data::ReplacementEntry>& entries) {
  for (const data::ReplacementEntry& entry : entries)
    if (!entry.replacement.empty() && text::equalsNoCase(e.path(), entry.replacement))
      throw files::FileError(e.code(), entry.target);
  throw;
}

}  // namespace

std::string writeBack(FileSystem& fs, const std::string& schoolFolder, const std::vector<WriteBackFile>& files,
                      const std::string& stamp) {
  // The replacements would be written over the very files they come from.
  if (data::sameFolder(fs, schoolFolder, data::kWorkingFolder)) {
    throw Error(msg::kSchoolFolderIsWorkingFolder, schoolFolder);
  }
  for (const WriteBackFile& file : files) {
    if (!fs.fileExists(file.source)) throw files::FileError(files::kFileNotFound, file.source);
  }
  const std::vector<Target> targets = planTargets(fs, schoolFolder, files);
  for (const Target& target : targets)
    if (target.existed && fs.isLink(target.path))
      throw Error(fmt::format(fmt::runtime(msg::kSchoolTableIsLinkFmt), target.path), target.path);
  std::string backupFolder = newBackupFolder(fs, stamp);
  std::vector<data::ReplacementEntry> entries;
  entries.reserve(targets.size());
  for (const Target& target : targets)
    entries.push_back({target.path, target.path + kReplacementSuffix,
                       target.existed ? join(backupFolder, files::fileNamePart(target.path)) : std::string()});

  // From here on the journal in the backup folder lets the next start finish
  // or undo whatever a kill interrupts.
  std::optional<data::Replacement> started;
  try {
    started.emplace(fs, backupFolder, schoolFolder, std::move(entries),
                    fmt::format(fmt::runtime(msg::kWriteBackNotRestoredFmt), backupFolder));
  } catch (...) {
    data::removeFolder(fs, backupFolder);
    throw;
  }
  data::Replacement& replacement = *started;
  try {
    replacement.backUp();
    markComplete(fs, backupFolder, schoolFolder, targets);
    for (std::size_t i = 0; i < targets.size(); ++i)
      data::copySynced(fs, replacement.entries()[i].replacement, targets[i].source);
  } catch (const files::FileError& e) {
    replacement.abandon();
    // A backup that could not be completed must never pass for a good one.
    if (!fs.fileExists(markerOf(backupFolder))) data::removeFolder(fs, backupFolder);
    namingSchoolFile(e, replacement.entries());
  } catch (...) {
    replacement.abandon();
    if (!fs.fileExists(markerOf(backupFolder))) data::removeFolder(fs, backupFolder);
    throw;
  }
  // Refuses before anything is replaced when a school file is held or
  // read-only; puts back what was replaced when a later step fails.
  try {
    replacement.commit();
  } catch (const files::FileError& e) {
    namingSchoolFile(e, replacement.entries());
  }
  pruneBackups(fs, backupFolder);
  return backupFolder;
}

std::string backupStamp() { return fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr))); }

}  // namespace th::importing
