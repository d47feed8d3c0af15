/*
 * Builds the export's completion message by opening each of the nine exchange tables read-only
 * through the given file system and adding its record count; a table that fails to open adds its
 * error text instead, so a message is always returned.
 */
#include "export/export_summary.h"

#include <fmt/format.h>

#include "export/export_messages.h"
#include "export/export_run.h"
#include "platform/error.h"
#include "platform/table/table.h"

namespace th::exporting {

std::string completionText(files::FileSystem& fs, const std::string& schoolFolder) {
  std::string text = msg::kProcessFinished;
  text += "\n\n";
  if (!schoolFolder.empty()) text += fmt::format(fmt::runtime(msg::kSchoolFolderReadFmt), schoolFolder) + "\n";
  text += fmt::format(fmt::runtime(msg::kTablesWrittenFmt), kExchangeFolder);
  for (const char* name : kExportTables) {
    const std::string file = fmt::format("{}.DBF", name);
    try {
      table::Table t(fs);
      t.setTableName(fmt::format("{}\\{}", kExchangeFolder, file));
      t.setReadOnly(true);
      t.Open();
      // Freshly written: every record is a live row.
      text += fmt::format(fmt::runtime(msg::kTableRowsFmt), file, t.RecordCount());
    } catch (const Error& e) {
      // Catching per table keeps one unreadable table from hiding the counts of the others.
      text += fmt::format(fmt::runtime(msg::kTableUnreadableFmt), file, e.what());
    }
  }
  return text;
}

}  // namespace th::exporting
