/*
 * Turns an ExportOrigin into its CARPETA and CENTROS lines and back, and writes or reads that
 * record through the FileSystem. Parsing keeps the last line of each key, skips unknown lines and
 * rejects only a missing or empty folder. Reading gives up on files over 64 KiB before parsing.
 */
#include "data/export_origin.h"

#include <sstream>

namespace th::data {
namespace {

constexpr const char* kFolderKey = "CARPETA=";
constexpr const char* kCentresKey = "CENTROS=";
// A record is a few lines; anything longer is not one.
constexpr std::uint64_t kLargestRecord = 64 * 1024;

// Splits at every comma and keeps empty pieces: "a,,b" gives three codes, "a," gives "a" and "",
// and an empty list gives none.
std::vector<std::string> splitCentres(const std::string& list) {
  std::vector<std::string> centres;
  if (list.empty()) return centres;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = list.find(',', from);
    centres.push_back(list.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return centres;
}

}  // namespace

std::string exportOriginText(const ExportOrigin& origin) {
  std::string text = kFolderKey + origin.schoolFolder + "\r\n" + kCentresKey;
  for (std::size_t i = 0; i < origin.centres.size(); ++i) {
    if (i > 0) text += ',';
    text += origin.centres[i];
  }
  return text + "\r\n";
}

std::optional<ExportOrigin> parseExportOrigin(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  ExportOrigin origin;
  bool haveFolder = false;
  while (std::getline(lines, line)) {
    // getline splits only at LF, so the CR of each CR LF line is dropped here before the keys are
    // compared.
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with(kFolderKey)) {
      origin.schoolFolder = line.substr(std::string_view(kFolderKey).size());
      haveFolder = !origin.schoolFolder.empty();
    } else if (line.starts_with(kCentresKey)) {
      origin.centres = splitCentres(line.substr(std::string_view(kCentresKey).size()));
    }
  }
  if (!haveFolder) return std::nullopt;
  return origin;
}

void writeExportOrigin(files::FileSystem& fs, const std::string& path, const ExportOrigin& origin) {
  const std::string text = exportOriginText(origin);
  auto file = fs.create(path);
  file->writeAt(0, text.data(), text.size());
  file->close();
}

std::optional<ExportOrigin> readExportOrigin(files::FileSystem& fs, const std::string& path) {
  if (!fs.fileExists(path)) return std::nullopt;
  auto file = fs.openRead(path);
  const std::uint64_t size = file->size();
  // Checked before the buffer is sized, so an oversized file is never allocated and counts as no
  // record.
  if (size > kLargestRecord) return std::nullopt;
  std::string text(std::size_t(size), '\0');
  if (!text.empty()) file->readAt(0, text.data(), text.size());
  file->close();
  return parseExportOrigin(text);
}

}  // namespace th::data
