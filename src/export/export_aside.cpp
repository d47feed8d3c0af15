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
#include "data/interrupted_runs.h"
#include "data/replacement.h"
#include "export/export_messages.h"
#include "export/export_run.h"
#include "platform/error.h"

namespace th::exporting {

namespace {

const char* const kTables[] = {"ASIGVALT", "ASIGNOMT", "PROFT",   "AULAT", "ALUMNOST",
                               "ASIGCURT", "GRUPOST",  "CURSOST", "ASIGT"};
const char* const kExtensions[] = {".DBF", ".MDX"};

std::string in(const std::string& folder, const std::string& name) { return folder + "\\" + name; }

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
  std::vector<data::ReplacementEntry> entries;
  for (const char* table : kTables)
    for (const char* extension : kExtensions) {
      const std::string name = std::string(table) + extension;
      const std::string built = in(data::kExportAside, name), target = in(kExchangeFolder, name);
      const bool isBuilt = outer_.fileExists(built), existed = outer_.fileExists(target);
      if (!isBuilt && !existed) continue;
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
