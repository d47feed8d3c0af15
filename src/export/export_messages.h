// Texts the export run shows (code page 1252).
#pragma once

namespace th::msg {

inline constexpr const char* kExportDurationNotice =
    "La duraci\xF3n de este Proceso ser\xE1 m\xE1s larga, en funci\xF3n de la cantidad de datos que tengamos en "
    "nuestra MIRSAL.";
inline constexpr const char* kProcessFinished = "Proceso finalizado";
// Added on a line of its own to the error that ended an export: the tables
// are built aside, so nothing of the previous export was changed.
inline constexpr const char* kPreviousExportKept =
    "Las tablas de la exportaci\xF3n anterior siguen en C:\\HXTEMP sin cambios";
// Replacing the tables failed and the previous ones could not be put back;
// the next start finishes or undoes it from the journal.
inline constexpr const char* kExportNotRestored =
    "La exportaci\xF3n ha fallado al reemplazar las tablas de C:\\HXTEMP y no se han podido volver a poner las "
    "anteriores; se arreglar\xE1 al volver a empezar";
// The completion message (export_summary.h): the school data folder the
// tables were read from, so the user sees which school the generator is about
// to work on, then the tables written.
inline constexpr const char* kSchoolFolderReadFmt =
    "Datos le\xED"
    "dos de la carpeta de datos del centro {}";
inline constexpr const char* kTablesWrittenFmt = "Tablas escritas en {}:";
inline constexpr const char* kTableRowsFmt = "\n{}: {} filas";
inline constexpr const char* kTableUnreadableFmt = "\n{}: no se puede leer ({})";

}  // namespace th::msg
