#include "data/working_copy.h"

#include "platform/error.h"
#include "platform/files/block_copy.h"
#include "platform/files/dos_path.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::data {

namespace {

// A comparable form of a path: drive and names upper-cased, separators
// normalised. A path on the current drive ("\X") keeps no letter, since
// which drive is current is the file system's knowledge.
std::string normalised(const std::string& path) {
  const auto parts = files::splitDosPath(path, '\0');
  if (!parts) {
    std::string host = path;
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    return host;
  }
  std::string key{parts->drive, ':'};
  for (const std::string& name : parts->names) key += '\\' + text::upper(name);
  return key;
}

}  // namespace

bool sameFolder(files::FileSystem& fs, const std::string& a, const std::string& b) {
  return normalised(a) == normalised(b) || fs.sameFile(a, b);
}

void PrepararCopiaTrabajo(files::FileSystem& fs, const std::string& schoolFolder,
                          const std::function<void(std::string_view component)>& closeComponent) {
  if (sameFolder(fs, schoolFolder, kWorkingFolder)) {
    throw Error(msg::kSchoolFolderIsWorkingFolder, schoolFolder);
  }
  if (!fs.directoryExists(kWorkingFolder)) {
    // Ignored on purpose: when the folder cannot be made, the first copy
    // whose source exists fails on creating its file and says why.
    try {
      fs.createDirectories(kWorkingFolder);
    } catch (const Error&) {}
  }
  for (const CopyRow& row : kCopyList) {
    if (row.component != nullptr) closeComponent(row.component);
    const std::string source = schoolFolder + row.sourceSuffix;
    // A delete that fails is not reported: the copy then fails on creating
    // the file, with the reason.
    if (fs.fileExists(row.destination)) fs.remove(row.destination);
    files::CopiarArchivo(fs, row.destination, source);
  }
}

std::string rowDoubtsNotice(files::FileSystem& fs, const std::string& schoolFolder) {
  std::string lines;
  const auto tableAt = [&](const std::string& path, const std::string& name) {
    if (!fs.fileExists(path)) return;  // the run that needs it says it is missing
    table::Table t(fs);
    t.setTableName(path);
    t.setReadOnly(true);
    try {
      t.Open();
      for (t.First(); !t.Eof(); t.Next()) {}
    } catch (const Error&) {
      return;  // a table that cannot be read stops the run that reads it, with the reason
    }
    // The engine names a table by its file name; the user knows the school's.
    for (const std::string& doubt : t.rowDoubts()) {
      const std::string named = doubt.starts_with(name + ": ") ? doubt.substr(name.size()) : ": " + doubt;
      lines.append("\n").append(schoolFolder).append("\\").append(name).append(named);
    }
  };
  for (const CopyRow& row : kCopyList)
    if (row.component != nullptr) tableAt(row.destination, std::string(row.sourceSuffix).substr(1));
  tableAt(std::string(kWorkingFolder) + "\\horprof.dbf", "horprof.dbf");
  return lines.empty() ? std::string() : msg::kRowDoubtsNotice + lines;
}

}  // namespace th::data
