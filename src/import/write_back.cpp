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

#include "data/working_copy.h"
#include "import/import_messages.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::importing {

namespace {

using files::FileSystem;

// Big enough that a timetable table goes through in a few blocks.
constexpr std::size_t kBufferSize = 64 * 1024;

std::string join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// One school file through the write-back.
struct Target {
  std::string source;       // the rebuilt table in the working copy
  std::string path;         // the school's file, spelt as on disk when it exists
  std::string replacement;  // beside it: the bytes about to replace it
  std::string backup;       // its copy in the backup folder (when it existed)
  bool existed = false;
  bool replaced = false;  // the rename over path has happened
};

// Copies source over destination and forces the bytes to disk before
// returning: a rename must never publish a file whose bytes are still in a
// cache. A short write means the disk is full; unlike the working copy's
// block copy, a truncated table is never acceptable here.
void copySynced(FileSystem& fs, const std::string& destination, const std::string& source) {
  auto input = fs.openRead(source);
  auto output = fs.create(destination);
  std::vector<char> buffer(kBufferSize);
  for (;;) {
    const std::size_t got = input->read(buffer.data(), buffer.size());
    if (got == 0) break;
    if (output->write(buffer.data(), got) != got) throw files::FileError(files::kDiskFull, destination);
  }
  output->sync();
  output->close();
  input->close();
}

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
    target.replacement = target.path + kReplacementSuffix;
    targets.push_back(std::move(target));
  }
  return targets;
}

// "YYYYMMDD-HHMMSS", optionally followed by "-N": the folders this program
// makes. Anything else under the backup root is somebody else's.
struct BackupName {
  std::string stamp;
  long suffix = 1;
};

std::optional<BackupName> parseBackupName(const std::string& name) {
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::all_of(name.begin() + from, name.begin() + from + count,
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
  };
  if (name.size() < 15 || name[8] != '-' || !digits(0, 8) || !digits(9, 6)) return std::nullopt;
  BackupName parsed{name.substr(0, 15)};
  if (name.size() == 15) return parsed;
  if (name.size() > 24 || name[15] != '-' || name.size() == 16 || !digits(16, name.size() - 16)) return std::nullopt;
  parsed.suffix = std::stol(name.substr(16));
  return parsed;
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
  std::string folder = highest == 0 ? join(kBackupRoot, stamp) : join(kBackupRoot, fmt::format("{}-{}", stamp, highest + 1));
  for (long n = highest + 2; fs.directoryExists(folder) || fs.fileExists(folder); ++n)
    folder = join(kBackupRoot, fmt::format("{}-{}", stamp, n));
  fs.createDirectories(folder);
  return folder;
}

// Saves every school file that exists. A backup that could not be completed
// is emptied again: it must never pass for a good one later.
void makeBackup(FileSystem& fs, const std::string& folder, std::vector<Target>& targets) {
  try {
    for (Target& target : targets) {
      if (!target.existed) continue;
      target.backup = join(folder, files::fileNamePart(target.path));
      copySynced(fs, target.backup, target.path);
    }
    fs.syncDirectory(folder);
  } catch (...) {
    for (const Target& target : targets) {
      if (!target.backup.empty() && fs.fileExists(target.backup)) fs.remove(target.backup);
    }
    throw;
  }
}

// A school file that MIRSAL (or any program) holds open or locked must not be
// replaced; finding that out on the second file would mean undoing the
// first, so every target is tried before the first is replaced. Our own
// exclusive open conflicts with any lock another program holds on it.
void refuseHeldTargets(FileSystem& fs, const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    if (target.existed) fs.openReadWrite(target.path, files::Share::Exclusive)->close();
  }
}

void removeReplacements(FileSystem& fs, const std::vector<Target>& targets) {
  for (const Target& target : targets) {
    if (fs.fileExists(target.replacement)) fs.remove(target.replacement);
  }
}

// Puts back, newest first, every school file already replaced. Throws the
// "not restored" error when that fails; returns normally when the school
// folder holds its old files again.
void undo(FileSystem& fs, const std::string& schoolFolder, std::vector<Target>& targets,
          const std::string& backupFolder) {
  removeReplacements(fs, targets);
  std::string concerned;
  try {
    bool changed = false;
    for (auto target = targets.rbegin(); target != targets.rend(); ++target) {
      if (!target->replaced) continue;
      concerned = target->path;
      if (target->existed) {
        copySynced(fs, target->replacement, target->backup);
        fs.replace(target->replacement, target->path);
      } else if (!fs.remove(target->path)) {
        throw files::FileError(files::kAccessDenied, target->path);
      }
      target->replaced = false;
      changed = true;
    }
    if (changed) fs.syncDirectory(schoolFolder);
  } catch (const Error&) {
    removeReplacements(fs, targets);
    throw Error(fmt::format(fmt::runtime(msg::kWriteBackNotRestoredFmt), backupFolder), concerned);
  }
}

// Keeps the newest kBackupsKept backups that hold files, the one just made
// among them, and empties the older ones. A file that cannot be removed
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
    std::vector<std::string> held;
    for (const files::DirEntry& entry : fs.list(folder)) {
      if (entry.kind == files::EntryKind::File) held.push_back(join(folder, entry.name));
    }
    if (held.empty()) {
      fs.removeDirectory(folder);  // left empty by a failed run
      continue;
    }
    if (kept < kBackupsKept) {
      ++kept;
      continue;
    }
    for (const std::string& file : held) fs.remove(file);
    fs.removeDirectory(folder);
  }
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
  std::vector<Target> targets = planTargets(fs, schoolFolder, files);
  std::string backupFolder = newBackupFolder(fs, stamp);
  makeBackup(fs, backupFolder, targets);

  try {
    for (const Target& target : targets) copySynced(fs, target.replacement, target.source);
    refuseHeldTargets(fs, targets);
    for (Target& target : targets) {
      fs.replace(target.replacement, target.path);
      target.replaced = true;
    }
    fs.syncDirectory(schoolFolder);
  } catch (...) {
    // The caller shows the original error; only a failed undo replaces it.
    undo(fs, schoolFolder, targets, backupFolder);
    throw;
  }
  pruneBackups(fs, backupFolder);
  return backupFolder;
}

std::string backupStamp() { return fmt::format("{:%Y%m%d-%H%M%S}", fmt::localtime(std::time(nullptr))); }

}  // namespace th::importing
