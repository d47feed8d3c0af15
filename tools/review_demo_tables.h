// Small invented tables for the screenshots of the import's review dialogs.
#pragma once

#include "platform/files/file_system.h"
#include "platform/table/table.h"

namespace th::tools {

// PROFT in C:\HXTEMP, some teachers without DNI; left open at its first row.
// proft is a closed table object to make it with.
void makeDemoProft(files::FileSystem& fs, table::Table& proft);
// PLANTILLA in C:\HXTEMP\Valencia, twenty periods, ten with times; left open
// at its first row.
void makeDemoPlantilla(files::FileSystem& fs, table::Table& plantilla);

}  // namespace th::tools
