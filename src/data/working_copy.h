// The working copy: the school tables that the export and the import read,
// copied from the school data folder into C:\HXTEMP\VALENCIA, where every
// table component is bound. The school's own files are never opened in place.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "platform/files/file_system.h"

namespace th::data {

inline constexpr const char* kExchangeFolder = "C:\\HXTEMP";
inline constexpr const char* kWorkingFolder = "C:\\HXTEMP\\VALENCIA";

// One file of the working copy.
struct CopyRow {
  const char* sourceSuffix;  // appended to the school data folder as text
  const char* destination;
  const char* component;  // the table component bound to the file; nullptr for none
};

// In this order. horprof is missing on purpose: only the import refreshes its
// working copy. The memo file of alumnos has no component of its own; its
// table was closed for the row before it. Index files are never copied.
inline constexpr std::array<CopyRow, 10> kCopyList{{
    {"\\grupos.dbf", "C:\\HXTEMP\\VALENCIA\\grupos.dbf", "wwTableGrupos"},
    {"\\profesor.dbf", "C:\\HXTEMP\\VALENCIA\\profesor.dbf", "wwTableProfesor"},
    {"\\horgrup.dbf", "C:\\HXTEMP\\VALENCIA\\horgrup.dbf", "wwTableHorGrup"},
    {"\\asigalum.dbf", "C:\\HXTEMP\\VALENCIA\\asigalum.dbf", "wwTableAsigAlum"},
    {"\\asignat.dbf", "C:\\HXTEMP\\VALENCIA\\asignat.dbf", "wwTableAsignat"},
    {"\\aulas.dbf", "C:\\HXTEMP\\VALENCIA\\aulas.dbf", "wwTableAulas"},
    {"\\alumnos.dbf", "C:\\HXTEMP\\VALENCIA\\alumnos.dbf", "wwTableAlumnos"},
    {"\\alumnos.fpt", "C:\\HXTEMP\\VALENCIA\\alumnos.fpt", nullptr},
    {"\\centro.dbf", "C:\\HXTEMP\\VALENCIA\\centro.dbf", "wwTableCentro"},
    {"\\lhortipo.dbf", "C:\\HXTEMP\\VALENCIA\\lhortipo.dbf", "wwTableLhortipo"},
}};

// Refreshes the working copy from schoolFolder (a program path, taken as
// text: "C:\MIRSAL", or "C:\" for the root of a drive). For each row of the
// copy list: closes its component through closeComponent, deletes the old
// working file (silently, if it cannot) and copies the school's file, so a
// table the school folder lacks has no working copy afterwards. A file error
// of a copy ends the refresh there and propagates.
//
// Refuses, before anything is deleted, a school folder that is the working
// folder under any spelling: deleting the destination would delete the source.
void PrepararCopiaTrabajo(files::FileSystem& fs, const std::string& schoolFolder,
                          const std::function<void(std::string_view component)>& closeComponent);

// What the engine skips or doubts in the working copy's tables: rows cut off
// by an end-of-file mark or missing from a short file, records the header
// does not count, bytes after the last record. Each table is walked once.
// Empty when every table reads whole; otherwise a notice with a line per
// finding, each naming the school's file (schoolFolder and the table's name).
std::string rowDoubtsNotice(files::FileSystem& fs, const std::string& schoolFolder);

// True when a and b name the same folder: equal after normalising separators,
// "." and ".." and letter case, or the same folder on disk (a link, another
// drive mapped onto it).
bool sameFolder(files::FileSystem& fs, const std::string& a, const std::string& b);

}  // namespace th::data
