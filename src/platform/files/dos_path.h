// DOS paths and the drive map.
//
// On Linux drive letters are mapped the way Wine maps them: drive X: is the
// folder (or symlink) $WINEPREFIX/dosdevices/x: (WINEPREFIX defaults to
// ~/.wine), so this program and Windows programs run under Wine see the same
// files. On Windows the drives are the real ones; only a map made with a root
// folder (the tests' throw-away drives) puts drive X: in root\drive_x.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace th::files {

class DriveMap {
 public:
  // winePrefix: the Wine prefix folder (host path); on Windows the folder
  // holding the drive_x folders, or empty for the real drives. currentDrive:
  // the letter that "\FOLDER\FILE" paths lie on.
  explicit DriveMap(std::string winePrefix, char currentDrive = 'C');
  // From the environment: $WINEPREFIX or ~/.wine (on Windows the real
  // drives); the current drive is the one the working directory lies on, else C.
  static DriveMap fromEnvironment();

  const std::string& winePrefix() const { return prefix_; }
  char currentDrive() const { return current_; }
  // Host folder of a drive letter (not resolved through the link): ".../dosdevices/c:".
  std::string driveRoot(char letter) const;
  // Letters that have a mapping, in order.
  std::vector<char> drives() const;

  // A DOS path's host path, with each existing component matched without regard
  // to case; missing components are kept as written. Nullopt when the drive has
  // no mapping or the path is not a DOS path. The result is UTF-8.
  std::optional<std::string> toHost(const std::string& dosPath) const;
  // The DOS path of a host path that lies on a mapped drive (following links),
  // nullopt otherwise. The result is code page 1252.
  std::optional<std::string> toDos(const std::string& hostPath) const;

 private:
  std::string prefix_;
  char current_;
};

// True for "C:\...", "c:", "\FOLDER" and "C:" forms.
bool isDosPath(const std::string& path);

// A DOS path split into its drive and its folder and file names.
struct DosPathParts {
  char drive;                      // upper case
  std::vector<std::string> names;  // code page 1252, as written
};
// Splits "C:\A\\B\" into 'C' and {"A", "B"}. Backslash and slash both
// separate; empty names (repeated or final separators, as concatenating the
// root folder "C:\" with "\grupos.dbf" gives) are skipped; "." is dropped and
// ".." removes the name before it, never going above the root. "\A" and "A:"
// without a backslash lie on the root of their drive (currentDrive for the
// first). Nullopt when the path is not a DOS path.
std::optional<DosPathParts> splitDosPath(const std::string& path, char currentDrive);
// The file-name part: the text after the last backslash or colon.
std::string fileNamePart(const std::string& path);

}  // namespace th::files
