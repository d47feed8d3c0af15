// What an export wrote, for its completion message: the generator's nine
// tables in C:\HXTEMP and their row counts.
#pragma once

#include <array>
#include <string>

#include "platform/files/file_system.h"

namespace th::exporting {

inline constexpr std::array<const char*, 9> kExportTables = {"ASIGVALT", "ASIGNOMT", "PROFT",   "AULAT", "ALUMNOST",
                                                             "ASIGCURT", "GRUPOST",  "CURSOST", "ASIGT"};

// "Proceso finalizado", a blank line, the school data folder the tables were
// read from (when given), then one line per table ("ASIGVALT.DBF: 120
// filas"), code page 1252, joined by line feeds. The export is finished when
// this is asked for: a table that cannot be read says so on its line instead
// of failing the run.
std::string completionText(files::FileSystem& fs, const std::string& schoolFolder = {});

}  // namespace th::exporting
