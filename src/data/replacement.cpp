#include "data/replacement.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <sstream>

#include "data/working_copy.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/messages.h"

namespace th::data {

namespace {

using files::FileSystem;

constexpr const char* kJournalHeader = "TRANSHORVEX REEMPLAZO 1";
constexpr const char* kJournalEnd = "FIN";
constexpr const char* kJournalAside = "DIARIO.NUE";
// Beside a target that is removed rather than replaced: its old bytes on
// their way back when the replacement is undone.
constexpr const char* kRestoreSuffix = ".restaurar~";
// Big enough that a timetable table goes through in a few blocks.
constexpr std::size_t kBufferSize = 64 * 1024;

enum class Phase { Preparing, Replacing, Undoing };
constexpr const char* kPhaseNames[] = {"PREPARANDO", "REEMPLAZANDO", "DESHACIENDO"};

struct Journal {
  Phase phase = Phase::Preparing;
  std::string targetFolder;
  std::vector<ReplacementEntry> entries;  // Undoing: only the targets to put back
  std::vector<std::string> leftovers;     // new files to remove (Undoing: of the targets not replaced)
};

std::string join(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

std::string folderOf(const std::string& path) {
  const auto cut = path.find_last_of("\\/");
  return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string serialise(const Journal& j) {
  std::string out = fmt::format("{}\nFASE {}\nCARPETA {}\n", kJournalHeader, kPhaseNames[int(j.phase)], j.targetFolder);
  for (const ReplacementEntry& e : j.entries)
    out += fmt::format("DESTINO {}\nNUEVO {}\nCOPIA {}\n", e.target, e.replacement, e.backup);
  for (const std::string& path : j.leftovers) out += fmt::format("SOBRA {}\n", path);
  return out + kJournalEnd + "\n";
}

std::optional<Journal> parse(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  if (!std::getline(lines, line) || line != kJournalHeader) return std::nullopt;
  Journal j;
  bool phase = false, ended = false;
  while (std::getline(lines, line)) {
    if (line == kJournalEnd) {
      ended = true;
      break;
    }
    const auto space = line.find(' ');
    if (space == std::string::npos) return std::nullopt;
    const std::string key = line.substr(0, space), value = line.substr(space + 1);
    if (key == "FASE") {
      for (int p = 0; p < 3; ++p)
        if (value == kPhaseNames[p]) j.phase = Phase(p), phase = true;
    } else if (key == "CARPETA") {
      j.targetFolder = value;
    } else if (key == "DESTINO") {
      j.entries.push_back({value, {}, {}});
    } else if (key == "NUEVO" && !j.entries.empty()) {
      j.entries.back().replacement = value;
    } else if (key == "COPIA" && !j.entries.empty()) {
      j.entries.back().backup = value;
    } else if (key == "SOBRA") {
      j.leftovers.push_back(value);
    } else {
      return std::nullopt;
    }
  }
  if (!phase || !ended || j.targetFolder.empty()) return std::nullopt;
  return j;
}

// A new version of the journal takes the old one's place in one rename, so
// a kill leaves one whole version or the other.
void writeJournal(FileSystem& fs, const std::string& folder, const Journal& j) {
  const std::string text = serialise(j);
  const std::string aside = join(folder, kJournalAside);
  auto file = fs.create(aside);
  file->writeAt(0, text.data(), text.size());
  file->sync();
  file->close();
  fs.rename(aside, join(folder, kJournalName));
  fs.syncDirectory(folder);
}

void removeJournal(FileSystem& fs, const std::string& folder) {
  const std::string path = join(folder, kJournalName);
  if (fs.fileExists(path) && !fs.remove(path)) throw files::FileError(files::kAccessDenied, path);
  fs.syncDirectory(folder);
}

// Once the targets are all new or all old, a journal that cannot be removed
// does no harm: the next start finds nothing left to do by it.
void dropJournal(FileSystem& fs, const std::string& folder) {
  try {
    removeJournal(fs, folder);
  } catch (const Error&) {}
}

std::string journalText(FileSystem& fs, const std::string& path) {
  auto file = fs.openRead(path);
  std::string text(file->size(), '\0');
  if (!text.empty()) file->readAt(0, text.data(), text.size());
  file->close();
  return text;
}

Journal readJournal(FileSystem& fs, const std::string& path) {
  auto journal = parse(journalText(fs, path));
  if (!journal) throw Error(fmt::format(fmt::runtime(msg::kJournalDamagedFmt), path), path);
  return *journal;
}

void removeIfThere(FileSystem& fs, const std::string& path) {
  if (!path.empty() && fs.fileExists(path) && !fs.remove(path)) throw files::FileError(files::kAccessDenied, path);
}

std::string restorePath(const ReplacementEntry& e) {
  return e.replacement.empty() ? e.target + kRestoreSuffix : e.replacement;
}

// A school's file keeps its permissions and owner when it is replaced, so
// MIRSAL's users keep their access. A table of the exchange folder is this
// program's, made from the school's data as privately as the school keeps
// it: it keeps its own permissions, which the file it replaces (an older
// run's, another school's) may exceed.
bool keepsOwnPermissions(FileSystem& fs, const std::string& targetFolder) {
  return sameFolder(fs, targetFolder, kExchangeFolder);
}

void putInPlace(FileSystem& fs, const std::string& from, const std::string& to, bool ownPermissions) {
  if (ownPermissions)
    fs.rename(from, to);
  else
    fs.replace(from, to);
}

// One target to its new state: replaced by its new file, or removed. A new
// file that is gone has been moved in already.
void finishOne(FileSystem& fs, const ReplacementEntry& e, bool ownPermissions) {
  if (e.replacement.empty()) {
    removeIfThere(fs, e.target);
  } else if (fs.fileExists(e.replacement)) {
    putInPlace(fs, e.replacement, e.target, ownPermissions);
  }
}

// One target back to its old state, from its backup, or removed when it did
// not exist. Doing it twice does no harm.
void restoreOne(FileSystem& fs, const ReplacementEntry& e, bool ownPermissions) {
  if (e.backup.empty()) {
    removeIfThere(fs, e.target);
    removeIfThere(fs, e.replacement);
    return;
  }
  copySynced(fs, restorePath(e), e.backup);
  putInPlace(fs, restorePath(e), e.target, ownPermissions);
}

std::string namesOf(const std::vector<ReplacementEntry>& entries) {
  std::string names;
  for (const ReplacementEntry& e : entries) names += (names.empty() ? "" : ", ") + files::fileNamePart(e.target);
  return names;
}

}  // namespace

void copySynced(FileSystem& fs, const std::string& destination, const std::string& source) {
  auto input = fs.openRead(source);
  // A saved table is as private as the table it saves.
  auto output = fs.create(destination, files::Share::None, fs.permissions(source).value_or(files::Permissions::any()));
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

void removeFolder(FileSystem& fs, const std::string& folder) {
  if (!fs.directoryExists(folder)) return;
  for (const files::DirEntry& entry : fs.list(folder)) {
    const std::string path = join(folder, entry.name);
    if (entry.kind == files::EntryKind::Directory) {
      removeFolder(fs, path);
    } else {
      fs.remove(path);
    }
  }
  fs.removeDirectory(folder);
}

Replacement::Replacement(FileSystem& fs, std::string journalFolder, std::string targetFolder,
                         std::vector<ReplacementEntry> entries, std::string notRestored)
    : fs_(fs),
      journalFolder_(std::move(journalFolder)),
      targetFolder_(std::move(targetFolder)),
      entries_(std::move(entries)),
      notRestored_(std::move(notRestored)) {
  writeJournal(fs_, journalFolder_, {Phase::Preparing, targetFolder_, entries_, {}});
}

void Replacement::backUp() {
  std::vector<std::string> folders;
  for (const ReplacementEntry& e : entries_) {
    if (e.backup.empty()) continue;
    copySynced(fs_, e.backup, e.target);
    const std::string folder = folderOf(e.backup);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  for (const std::string& folder : folders) fs_.syncDirectory(folder);
}

void Replacement::commit() {
  try {
    for (const ReplacementEntry& e : entries_)
      if (fs_.fileExists(e.target)) fs_.openReadWrite(e.target, files::Share::Exclusive)->close();
    writeJournal(fs_, journalFolder_, {Phase::Replacing, targetFolder_, entries_, {}});
  } catch (...) {
    abandon();
    throw;
  }
  std::size_t done = 0;
  try {
    for (; done < entries_.size(); ++done) finishOne(fs_, entries_[done], keepsOwnPermissions(fs_, targetFolder_));
    fs_.syncDirectory(targetFolder_);
  } catch (...) {
    // Put back, newest first, what was replaced; the caller shows the
    // original error unless that fails too.
    Journal undo{Phase::Undoing, targetFolder_, {}, {}};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (i < done)
        undo.entries.insert(undo.entries.begin(), entries_[i]);
      else if (!entries_[i].replacement.empty())
        undo.leftovers.push_back(entries_[i].replacement);
    }
    std::string concerned = entries_.front().target;
    try {
      writeJournal(fs_, journalFolder_, undo);
      for (const std::string& path : undo.leftovers) removeIfThere(fs_, path);
      for (const ReplacementEntry& e : undo.entries) {
        concerned = e.target;
        restoreOne(fs_, e, keepsOwnPermissions(fs_, targetFolder_));
      }
      fs_.syncDirectory(targetFolder_);
    } catch (const Error&) {
      throw Error(notRestored_, concerned);
    }
    dropJournal(fs_, journalFolder_);
    throw;
  }
  dropJournal(fs_, journalFolder_);
}

void Replacement::abandon() {
  try {
    for (const ReplacementEntry& e : entries_) removeIfThere(fs_, e.replacement);
    removeIfThere(fs_, join(journalFolder_, kJournalAside));
    removeJournal(fs_, journalFolder_);
  } catch (const Error&) {}
}

JournalInfo inspectJournal(FileSystem& fs, const std::string& journalFolder) {
  const std::string path = join(journalFolder, kJournalName);
  JournalInfo info;
  if (!fs.fileExists(path)) return info;
  info.present = true;
  std::string text;
  try {
    text = journalText(fs, path);
  } catch (const Error&) {
    return info;
  }
  if (const std::optional<Journal> journal = parse(text)) {
    info.readable = true;
    info.targetFolder = journal->targetFolder;
    return info;
  }
  // A damaged journal may still say whose files it was replacing.
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("CARPETA ") && line.size() > 8) info.targetFolder = line.substr(8);
  return info;
}

std::string recoverReplacement(FileSystem& fs, const std::string& journalFolder) {
  removeIfThere(fs, join(journalFolder, kJournalAside));
  const std::string path = join(journalFolder, kJournalName);
  if (!fs.fileExists(path)) return {};
  const Journal j = readJournal(fs, path);
  for (const std::string& leftover : j.leftovers) removeIfThere(fs, leftover);
  std::string said;
  switch (j.phase) {
    case Phase::Preparing:
      for (const ReplacementEntry& e : j.entries) removeIfThere(fs, e.replacement);
      said = fmt::format(fmt::runtime(msg::kRecoveredBeforeFmt), j.targetFolder);
      break;
    case Phase::Replacing:
      for (const ReplacementEntry& e : j.entries) finishOne(fs, e, keepsOwnPermissions(fs, j.targetFolder));
      fs.syncDirectory(j.targetFolder);
      said = fmt::format(fmt::runtime(msg::kRecoveredFinishedFmt), j.targetFolder, namesOf(j.entries));
      break;
    case Phase::Undoing:
      for (const ReplacementEntry& e : j.entries) restoreOne(fs, e, keepsOwnPermissions(fs, j.targetFolder));
      fs.syncDirectory(j.targetFolder);
      said = fmt::format(fmt::runtime(msg::kRecoveredUndoneFmt), j.targetFolder, namesOf(j.entries));
      break;
  }
  removeJournal(fs, journalFolder);
  return said;
}

}  // namespace th::data
