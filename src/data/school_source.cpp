#include "data/school_source.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "data/working_copy.h"
#include "platform/files/dos_path.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::data {
namespace {

// The working copy's files and their components: the copy list, and horprof,
// which the import copies on its own.
struct WorkingFile {
  std::string_view name;
  std::string_view component;
};

std::vector<WorkingFile> workingFiles() {
  std::vector<WorkingFile> files;
  files.reserve(kCopyList.size() + 1);
  for (const CopyRow& row : kCopyList)
    files.push_back({std::string_view(row.sourceSuffix).substr(1), row.component ? row.component : ""});
  files.push_back({"horprof.dbf", "wwTableHorProf"});
  return files;
}

constexpr const char* kCopiedFromFmt = "{} (copia de {})";
// The generator's solution, bound to a component of its own outside the copy.
constexpr const char* kSolucComponent = "wwTableSoluc";
constexpr const char* kSolucFile = "C:\\HXTEMP\\SOLUC.DBF";

}  // namespace

std::optional<std::string> schoolSourceOf(const std::string& workingPath, const std::string& schoolFolder) {
  const auto parts = files::splitDosPath(workingPath, 'C');
  const auto working = files::splitDosPath(kWorkingFolder, 'C');
  if (!parts || parts->drive != working->drive || parts->names.size() != working->names.size() + 1) return std::nullopt;
  for (std::size_t i = 0; i < working->names.size(); ++i)
    if (!text::equalsNoCase(parts->names[i], working->names[i])) return std::nullopt;
  std::string name = parts->names.back();
  // A component names its table without extension ("horprof").
  if (name.find('.') == std::string::npos) name += ".dbf";
  for (const WorkingFile& f : workingFiles())
    if (text::equalsNoCase(name, f.name)) return schoolFile(schoolFolder, f.name);
  return std::nullopt;
}

Error namingSchoolFile(const Error& error, const std::string& schoolFolder) {
  const std::string_view text = error.what();
  const std::string& detail = error.detail();
  // A table component's name means nothing to the user: the file it is
  // bound to takes its place, as the detail's first line (lines a run added,
  // such as the previous export's tables being kept, stay after it).
  const auto withFile = [&](std::string_view component, const std::string& file) {
    return Error(std::string(text.substr(component.size() + 2)), detail.empty() ? file : file + "\n" + detail);
  };
  for (const WorkingFile& f : workingFiles()) {
    if (f.component.empty() || !text.starts_with(std::string(f.component) + ": ")) continue;
    const std::string working = std::string(kWorkingFolder) + "\\" + std::string(f.name);
    return withFile(f.component, fmt::format(kCopiedFromFmt, working, schoolFile(schoolFolder, f.name)));
  }
  if (text.starts_with(std::string(kSolucComponent) + ": ")) return withFile(kSolucComponent, kSolucFile);
  if (!detail.empty()) {
    // The file is the detail's first line; lines a run added after it stay.
    const std::size_t end = std::min(detail.find('\n'), detail.size());
    if (const auto source = schoolSourceOf(detail.substr(0, end), schoolFolder)) {
      // The working file as the copy names it, whatever letters the engine used.
      const std::string working = std::string(kWorkingFolder) + source->substr(source->rfind('\\'));
      return Error(error.what(), fmt::format(kCopiedFromFmt, working, *source) + detail.substr(end));
    }
  }
  return error;
}

Error namingSchoolFile(files::FileSystem& fs, const Error& error, const std::string& schoolFolder,
                       const std::string& wayOut) {
  if (error.what() == std::string_view(msg::kFileNotFound) && !error.detail().empty()) {
    const std::string& detail = error.detail();
    const std::size_t end = std::min(detail.find('\n'), detail.size());
    const auto source = schoolSourceOf(detail.substr(0, end), schoolFolder);
    if (source && !fs.fileExists(*source)) {
      return Error(error.what(), *source + "\n" +
                                     fmt::format(fmt::runtime(msg::kSchoolTableMissingFmt), schoolFolder, wayOut) +
                                     detail.substr(end));
    }
  }
  return namingSchoolFile(error, schoolFolder);
}

std::string schoolFile(const std::string& schoolFolder, std::string_view name) {
  std::string path = schoolFolder;
  if (!path.empty() && path.back() != '\\') path += '\\';
  return path + std::string(name);
}

}  // namespace th::data
