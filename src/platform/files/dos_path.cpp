/*
 * Parses DOS path text without touching the disk: recognises drive-letter and backslash-rooted
 * forms, takes the file-name part, and splits a path into its drive and normalised names.
 */
#include "platform/files/dos_path.h"

#include "platform/text/cp1252.h"

namespace th::files {

namespace {

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

bool isDosPath(const std::string& path) {
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') return true;
  return !path.empty() && path[0] == '\\';
}

std::string fileNamePart(const std::string& path) {
  const auto cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::optional<DosPathParts> splitDosPath(const std::string& path, char currentDrive) {
  if (!isDosPath(path)) return std::nullopt;
  DosPathParts parts{text::upper(currentDrive), {}};
  std::size_t pos = 0;
  if (path[0] != '\\') {
    parts.drive = text::upper(path[0]);
    pos = 2;
  }
  // Looping while pos equals the size picks up the name after the last separator; "C:\A\B" gives
  // names A at pos 3 and B at pos 5, then pos 7 ends the loop.
  while (pos <= path.size()) {
    std::size_t end = path.find_first_of("\\/", pos);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(pos, end - pos);
    if (name == "..") {
      // At the root ".." is ignored, so "C:\..\A" gives {"A"}.
      if (!parts.names.empty()) parts.names.pop_back();
    } else if (!name.empty() && name != ".") {
      parts.names.push_back(name);
    }
    pos = end + 1;
  }
  return parts;
}

}  // namespace th::files
