#include "data/interrupted_runs.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "data/replacement.h"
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
  if (name.size() > 24 || name[15] != '-' || name.size() == 16 || !digits(16, name.size() - 16)) return std::nullopt;
  parsed.suffix = std::stol(name.substr(16));
  return parsed;
}

std::vector<std::string> recoverInterruptedRuns(files::FileSystem& fs) {
  std::vector<std::string> said;
  if (fs.directoryExists(kExportAside)) {
    std::string done = recoverReplacement(fs, kExportAside);
    said.push_back(done.empty() ? std::string(msg::kRecoveredExportAside) : done);
    removeFolder(fs, kExportAside);
  }
  if (fs.directoryExists(kBackupRoot)) {
    for (const files::DirEntry& entry : fs.list(kBackupRoot)) {
      if (entry.kind != files::EntryKind::Directory || !parseBackupName(entry.name)) continue;
      const std::string folder = std::string(kBackupRoot) + "\\" + entry.name;
      if (std::string done = recoverReplacement(fs, folder); !done.empty()) said.push_back(done);
      if (!fs.fileExists(folder + "\\" + kBackupCompleteName)) {
        removeFolder(fs, folder);
        said.push_back(fmt::format(fmt::runtime(msg::kRemovedIncompleteBackupFmt), folder));
      }
    }
  }
  return said;
}

}  // namespace th::data
