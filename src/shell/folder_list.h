// What the folder list and drive list of the main window show and where they
// lead, as plain logic over the file layer.
//
// The folder list shows the way down to the current folder (the drive's root
// and each folder on the way, open) and under it the current folder's
// subfolders (closed); opening an entry makes it the current folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::shell {

struct FolderListEntry {
  std::string name;  // as shown: "C:\" for the root, else the folder's name
  std::string path;  // the folder's program path
  int level;         // indentation: 0 for the root
  bool open;         // on the way to the current folder (or the current folder itself)
};

// "C:\", "C:\A", "C:\A\B": drive letter upper case, single separators, no
// final backslash but the root's. Nullopt for a text that is no DOS path.
std::optional<std::string> canonicalFolder(const std::string& folder, char currentDrive = 'C');

// The entries for a current folder (canonical). Subfolders are listed in the
// order of their names without regard to case; hidden names (".x") are left
// out. Throws the file layer's error when the folder cannot be listed.
std::vector<FolderListEntry> folderListEntries(files::FileSystem& fs, const std::string& folder);

// True when both name the same folder as the folder list compares names: the
// texts equal without regard to case.
bool sameFolderName(const std::string& a, const std::string& b);

// The help file on the drive of the school data folder: "D:\HORVEX8\MIRSAL.chm".
std::string helpFileOnDriveOf(const std::string& folder);

// Remembers the current folder of each drive, so that choosing a drive again
// returns the folder list to where it was on that drive (the root at first).
class DriveFolders {
 public:
  void remember(const std::string& folder);
  std::string folderOf(char drive) const;

 private:
  std::vector<std::string> folders_;  // one canonical folder per drive seen
};

}  // namespace th::shell
