// The export's tables are built aside and replace the previous ones together.
//
// While the seven steps run, the nine tables (and ASIGVALT's index) are
// written in C:\HXTEMP\EXPORTANDO through a redirecting view of the file
// system: each step names them where the generator reads them, and later
// steps read the ASIGVALT and PROFT of this very run. Only when every step
// has finished are the new files flushed and put in place, through a
// journaled replacement (data/replacement.h) that saves the previous ones in
// EXPORTANDO\ANTERIOR first: a failure or a kill at any point leaves the
// previous export whole, or, past the commit, the new one whole.
//
// A file that comes out byte for byte as the one in place is left out of the
// replacement: the file in place keeps its bytes and its modification time
// (a solution made from it stays newer than the export), and it costs neither
// a flush nor a copy.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "data/centres.h"
#include "data/export_origin.h"
#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "data/working_copy.h"
#include "export/export_messages.h"
#include "export/export_run.h"
#include "platform/error.h"

namespace th::exporting {

namespace {

const char* const kTables[] = {"ASIGVALT", "ASIGNOMT", "PROFT",   "AULAT", "ALUMNOST",
                               "ASIGCURT", "GRUPOST",  "CURSOST", "ASIGT"};
const char* const kExtensions[] = {".DBF", ".MDX"};

std::string in(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

// Blocks of the byte comparison: a large table in a few reads.
constexpr std::size_t kCompareBlock = 64 * 1024;

bool sameBytes(files::FileSystem& fs, const std::string& a, const std::string& b) {
  auto first = fs.openRead(a), second = fs.openRead(b);
  const std::uint64_t size = first->size();
  if (second->size() != size) return false;
  std::vector<char> one(kCompareBlock), two(kCompareBlock);
  for (std::uint64_t at = 0; at < size; at += kCompareBlock) {
    const std::size_t n = std::size_t(std::min<std::uint64_t>(kCompareBlock, size - at));
    first->readAt(at, one.data(), n);
    second->readAt(at, two.data(), n);
    if (!std::equal(one.begin(), one.begin() + std::ptrdiff_t(n), two.begin())) return false;
  }
  return true;
}

}  // namespace

void Exportador::startAside() {
  // A folder left by a failed run that could not remove it.
  data::removeFolder(outer_, data::kExportAside);
  outer_.createDirectories(data::kExportAside);
  for (const char* table : kTables)
    for (const char* extension : kExtensions) {
      const std::string name = std::string(table) + extension;
      aside_.redirect(in(kExchangeFolder, name), in(data::kExportAside, name));
    }
}

void Exportador::publishAside() {
  aside_.clear();
  // Which school the tables come from, replaced together with them.
  const std::string centroPath = std::string(data::kWorkingFolder) + "\\centro.dbf";
  data::writeExportOrigin(
      outer_, in(data::kExportAside, data::kExportOriginName),
      {schoolFolder_, outer_.fileExists(centroPath) ? data::centreCodes(tables_) : std::vector<std::string>()});
  std::vector<std::string> names{data::kExportOriginName};
  for (const char* table : kTables)
    for (const char* extension : kExtensions) names.push_back(std::string(table) + extension);

  std::vector<data::ReplacementEntry> entries;
  for (const std::string& name : names) {
    const std::string built = in(data::kExportAside, name), target = in(kExchangeFolder, name);
    const bool isBuilt = outer_.fileExists(built), existed = outer_.fileExists(target);
    if (!isBuilt && !existed) continue;
    if (isBuilt && existed && sameBytes(outer_, built, target)) continue;
    if (isBuilt) {
      auto file = outer_.openRead(built);
      file->sync();
      file->close();
    }
    // A previous file this run did not write (an index the table no
    // longer has) goes, as it went before a table was created anew.
    entries.push_back(
        {target, isBuilt ? built : std::string(), existed ? in(data::kExportPrevious, name) : std::string()});
  }
  if (entries.empty()) {
    // The previous export is this one, file for file.
    data::removeFolder(outer_, data::kExportAside);
    return;
  }
  outer_.syncDirectory(data::kExportAside);
  outer_.createDirectories(data::kExportPrevious);
  data::Replacement replacement(outer_, data::kExportAside, kExchangeFolder, std::move(entries),
                                msg::kExportNotRestored);
  try {
    replacement.backUp();
  } catch (...) {
    replacement.abandon();
    throw;
  }
  replacement.commit();
  data::removeFolder(outer_, data::kExportAside);
}

void Exportador::abandonAside() noexcept {
  aside_.clear();
  try {
    data::removeFolder(outer_, data::kExportAside);
  } catch (const Error&) {
    // What stays is removed at the next start.
  }
}

Error Exportador::previousTablesKept(const Error& e) {
  if (std::string(e.what()) == msg::kExportNotRestored) return e;
  const std::string note = msg::kPreviousExportKept;
  return Error(e.what(), e.detail().empty() ? note : e.detail() + "\n" + note);
}

}  // namespace th::exporting
