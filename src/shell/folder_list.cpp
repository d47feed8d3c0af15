/*
 * Builds the folder list's entries and canonical paths from the file layer's DOS path split, and
 * keeps one remembered folder per drive. canonicalFolder rebuilds a path from its drive and names.
 * folderListEntries lists the way down and then the sorted visible subfolders one level deeper.
 * DriveFolders keys its canonical folders by their first character.
 */
#include "shell/folder_list.h"

#include <algorithm>

#include "platform/files/dos_path.h"
#include "platform/text/cp1252.h"
#include "shell/shell_texts.h"

namespace th::shell {

namespace {

std::string root(char drive) { return std::string{drive, ':', '\\'}; }

std::string child(const std::string& parent, const std::string& name) {
  // A separator is added only when the parent lacks a final one, so the root "C:\" joined with "A"
  // gives "C:\A" with a single backslash.
  return parent.back() == '\\' ? parent + name : parent + "\\" + name;
}

}  // namespace

std::optional<std::string> canonicalFolder(const std::string& folder, char currentDrive) {
  const auto parts = files::splitDosPath(folder, currentDrive);
  if (!parts) return std::nullopt;
  std::string path = root(parts->drive);
  for (const std::string& name : parts->names) path = child(path, name);
  return path;
}

std::vector<FolderListEntry> folderListEntries(files::FileSystem& fs, const std::string& folder) {
  // The folder is split with 'C' as the current drive. A text that does not split gives an empty
  // list without the file system being listed.
  const auto parts = files::splitDosPath(folder, 'C');
  if (!parts) return {};
  std::vector<files::DirEntry> subfolders;
  for (const files::DirEntry& entry : fs.list(folder))
    if (entry.kind == files::EntryKind::Directory && !entry.name.empty() && entry.name[0] != '.')
      subfolders.push_back(entry);
  std::sort(subfolders.begin(), subfolders.end(), [](const files::DirEntry& a, const files::DirEntry& b) {
    return text::upper(a.name) < text::upper(b.name);
  });

  std::vector<FolderListEntry> entries;
  std::string path = root(parts->drive);
  entries.push_back({path, path, 0, true});
  // After the loop, level is one past the deepest open entry. For "C:\A\B" the root is 0, A is 1,
  // B is 2 and B's subfolders are 3.
  int level = 1;
  for (const std::string& name : parts->names) {
    path = child(path, name);
    entries.push_back({name, path, level++, true});
  }
  for (const files::DirEntry& entry : subfolders)
    entries.push_back({entry.name, child(path, entry.name), level, false});
  return entries;
}

bool sameFolderName(const std::string& a, const std::string& b) { return text::equalsNoCase(a, b); }

std::string helpFileOnDriveOf(const std::string& folder) {
  const auto parts = files::splitDosPath(folder, 'C');
  return std::string{parts ? parts->drive : 'C', ':'} + kHelpFile;
}

void DriveFolders::remember(const std::string& folder) {
  const auto canonical = canonicalFolder(folder);
  if (!canonical) return;
  for (std::string& known : folders_) {
    // Drives match on the first character of the canonical path, so a later folder on a known
    // drive replaces the earlier one instead of adding a second.
    if (known[0] == (*canonical)[0]) {
      known = *canonical;
      return;
    }
  }
  folders_.push_back(*canonical);
}

std::string DriveFolders::folderOf(char drive) const {
  // Upper-cased to match the stored first characters; a drive never remembered gives its root.
  drive = text::upper(drive);
  for (const std::string& known : folders_)
    if (known[0] == drive) return known;
  return root(drive);
}

}  // namespace th::shell
