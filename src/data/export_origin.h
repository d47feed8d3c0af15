// Which school an export was made from.
//
// The generator's nine tables carry no trace of the school folder they come
// from, so a solution made from one school's export could be imported into
// another school's folder as if it were its own. Every export therefore
// leaves ORIGEN.TXT beside its tables in C:\HXTEMP (the generator reads only
// its tables and ignores it): the school data folder and the centres of the
// working copy the tables were made from. It is written inside the export's
// all-or-nothing replacement, so it always describes the tables beside it.
// The import compares it with the folder and centre it writes into.
//
// The file is plain text, code page 1252, one KEY=VALUE a line (CR LF):
//   CARPETA=C:\MIRSAL
//   CENTROS=46000001,46000002
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::data {

inline constexpr const char* kExportOriginName = "ORIGEN.TXT";
inline constexpr const char* kExportOriginPath = "C:\\HXTEMP\\ORIGEN.TXT";

struct ExportOrigin {
  std::string schoolFolder;          // as the user chose it, code page 1252
  std::vector<std::string> centres;  // the centre list of that folder, in its order
  bool operator==(const ExportOrigin&) const = default;
};

// The bytes of the record.
std::string exportOriginText(const ExportOrigin& origin);
// The record read back from its bytes; nullopt when they name no folder.
std::optional<ExportOrigin> parseExportOrigin(const std::string& text);

// Writes the record to `path` (the export flushes it with its tables).
void writeExportOrigin(files::FileSystem& fs, const std::string& path, const ExportOrigin& origin);
// The record at `path`; nullopt when there is none or it names no folder
// (an export made before exports were recorded, or a damaged file).
std::optional<ExportOrigin> readExportOrigin(files::FileSystem& fs, const std::string& path = kExportOriginPath);

}  // namespace th::data
