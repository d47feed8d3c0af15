// The drive map on Windows: the drives are the system's own. A map made with a
// root folder (the tests' throw-away drives) puts drive X: in root\drive_x
// when that folder exists; the other drives stay the real ones.
#include <windows.h>

#include "platform/files/dos_path.h"
#include "platform/files/wide_text_win32.h"
#include "platform/text/cp1252.h"

namespace th::files {

namespace {

bool isDirectory(const std::string& utf8) {
  const DWORD attributes = ::GetFileAttributesW(win32::wideFromUtf8(utf8).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

std::string fullPath(const std::string& utf8) {
  const std::wstring wide = win32::wideFromUtf8(utf8);
  const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (n == 0) return {};
  std::wstring full(n, L'\0');
  const DWORD got = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
  full.resize(got);
  return win32::utf8FromWide(full);
}

// True when path lies in folder or is folder, compared as Windows compares
// names (without regard to case).
bool liesIn(const std::string& path, const std::string& folder) {
  if (path.size() < folder.size() || !text::equalsNoCase(path.substr(0, folder.size()), folder)) return false;
  return path.size() == folder.size() || path[folder.size()] == '\\' || folder.ends_with('\\');
}

}  // namespace

DriveMap::DriveMap(std::string winePrefix, char currentDrive)
    : prefix_(std::move(winePrefix)), current_(text::upper(currentDrive)) {}

DriveMap DriveMap::fromEnvironment() {
  DriveMap map("");
  const std::string cwd = fullPath(".");
  if (cwd.size() >= 2 && cwd[1] == ':') map.current_ = text::upper(cwd[0]);
  return map;
}

std::string DriveMap::driveRoot(char letter) const {
  if (!prefix_.empty()) {
    std::string folder = prefix_ + "\\drive_" + text::lower(letter);
    if (isDirectory(folder)) return folder;
  }
  return std::string{text::upper(letter), ':', '\\'};
}

std::vector<char> DriveMap::drives() const {
  std::vector<char> letters;
  const DWORD present = ::GetLogicalDrives();
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (((present >> (letter - 'A')) & 1) || driveRoot(letter).size() > 3) letters.push_back(letter);
  }
  return letters;
}

std::optional<std::string> DriveMap::toHost(const std::string& dosPath) const {
  const auto parts = splitDosPath(dosPath, current_);
  if (!parts) return std::nullopt;
  std::string host = driveRoot(parts->drive);
  // The system matches names without regard to case itself.
  for (std::size_t i = 0; i < parts->names.size(); ++i) {
    if (!host.ends_with('\\')) host += '\\';
    host += text::cp1252ToUtf8(parts->names[i]);
  }
  return host;
}

std::optional<std::string> DriveMap::toDos(const std::string& hostPath) const {
  std::string full = fullPath(hostPath);
  if (full.size() < 3 || full.starts_with("\\\\")) return std::nullopt;
  if (full.size() > 3 && full.ends_with('\\')) full.pop_back();
  for (char letter : drives()) {
    const std::string root = driveRoot(letter);
    if (root.size() <= 3 || !liesIn(full, fullPath(root))) continue;
    std::string rest = full.substr(fullPath(root).size());
    if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    return std::string{letter, ':', '\\'} + text::utf8ToCp1252(rest);
  }
  return text::utf8ToCp1252(full);
}

}  // namespace th::files
