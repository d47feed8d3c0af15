// Every text the program shows, spelled exactly as the user must see it.
// Code page 1252 bytes: accented letters are written as escapes.
#pragma once

namespace th::msg {

// File layer (error codes below 100 are the operating system's).
inline constexpr const char* kFileNotFound = "No se encuentra el archivo";                       // 2
inline constexpr const char* kPathNotFound = "Nombre de archivo inv\xE1lido";                    // 3
inline constexpr const char* kTooManyOpenFiles = "Demasiados archivos abiertos";                 // 4
inline constexpr const char* kAccessDenied = "Acceso al archivo denegado";                       // 5
inline constexpr const char* kReadPastEnd = "Se intenta leer despu\xE9s del fin del archivo";    // 100
inline constexpr const char* kDiskFull = "Disco lleno";                                          // 101
inline constexpr const char* kInvalidNumericInput = "Valor num\xE9rico de entrada inv\xE1lido";  // 106
// A file another program holds: the code, and what it means.
inline constexpr const char* kSharingViolation =
    "Error de E/S 32: el archivo est\xE1 siendo utilizado por otro proceso";  // 32
inline constexpr const char* kLockViolation =
    "Error de E/S 33: otro proceso tiene bloqueada una parte del archivo";  // 33
inline constexpr const char* kIoErrorFmt = "Error de E/S {}";               // any other code

// Working copy.
inline constexpr const char* kSchoolFolderIsWorkingFolder =
    "La carpeta de datos del centro no puede ser la carpeta de trabajo C:\\HXTEMP\\VALENCIA";
// Tables of the school whose rows are read with a doubt; one line per table
// and finding follows.
inline constexpr const char* kRowDoubtsNotice =
    "Atenci\xF3n: algunas tablas del centro est\xE1n da\xF1"
    "adas. Se leen como las leen otros programas de dBase, pero puede que falten filas o que sobren; "
    "conviene revisarlas en MIRSAL:";
// A second run while another holds the exchange folder (the window, the batch
// command, or another copy of either).
inline constexpr const char* kExchangeFolderInUse =
    "Otra ejecuci\xF3n de TransHorvexValencia est\xE1 usando C:\\HXTEMP; espere a que termine y vuelva a "
    "intentarlo";
// A table the run needs that the school data folder lacks: the folder is not
// MIRSAL's (in the window, most likely one passed on the way down the folder
// list). Filled with the folder and how to choose another where the run was
// started.
inline constexpr const char* kSchoolTableMissingFmt = "La carpeta {} no tiene esta tabla de MIRSAL: {}";

// Replacements interrupted by a kill, finished or undone at the next start.
inline constexpr const char* kJournalDamagedFmt =
    "No se puede leer el diario {} de una ejecuci\xF3n interrumpida; revise a mano los archivos que nombra";
inline constexpr const char* kRecoveredBeforeFmt =
    "Una ejecuci\xF3n anterior se interrumpi\xF3 antes de reemplazar los archivos de {}: siguen como estaban y se "
    "han borrado los archivos a medio escribir";
inline constexpr const char* kRecoveredFinishedFmt =
    "Una ejecuci\xF3n anterior se interrumpi\xF3 mientras reemplazaba los archivos de {}: se ha completado el "
    "reemplazo ({})";
inline constexpr const char* kRecoveredUndoneFmt =
    "Una ejecuci\xF3n anterior se interrumpi\xF3 mientras deshac\xED"
    "a un reemplazo fallido en {}: se han vuelto a "
    "poner los archivos anteriores ({})";
inline constexpr const char* kRecoveredExportAside =
    "Una exportaci\xF3n anterior se interrumpi\xF3 antes de terminar: se han borrado sus tablas a medio hacer y las "
    "tablas anteriores de C:\\HXTEMP siguen como estaban";
// An interrupted write-back that cannot be finished now: kept whole for a
// later run. {0} when it was interrupted, {1} the school folder, then the
// journal and the backup folder.
inline constexpr const char* kInterruptedUnreachableFmt =
    "La importaci\xF3n interrumpida el {0} no termin\xF3 de escribir el horario en {1}, que ahora no est\xE1 "
    "accesible. Su diario es {2} y la copia de seguridad del horario anterior est\xE1 en {3}; se guardan para "
    "terminarla. {4} y vuelva a ejecutar";
inline constexpr const char* kConnectDriveFmt = "Conecte la unidad {}:";
inline constexpr const char* kReachFolderFmt = "Haga accesible la carpeta {}";
inline constexpr const char* kInterruptedNotFinishedFmt =
    "La importaci\xF3n interrumpida el {0} no termin\xF3 de escribir el horario en {1} y ahora tampoco se ha "
    "podido terminar: {2}. Su diario es {3} y la copia de seguridad del horario anterior est\xE1 en {4}; se "
    "guardan para terminarla. Vuelva a ejecutar cuando se pueda";
inline constexpr const char* kInterruptedDamagedFmt =
    "No se puede leer el diario {0} de la importaci\xF3n interrumpida el {1}{2}; la copia de seguridad del horario "
    "anterior est\xE1 en {3}. Revise a mano los archivos que nombra el diario, copie los de la copia de seguridad "
    "si hace falta y, despu\xE9s, borre el diario";
inline constexpr const char* kInterruptedDamagedFolderFmt = " (horario de {})";
// The run's own school folder is the one left half written: nothing is
// read or written there until the interrupted write-back is finished.
inline constexpr const char* kInterruptedSameFolderFmt =
    "No se puede trabajar con {0} mientras tenga a medias una importaci\xF3n interrumpida. {1}";
// Said after an interrupted run that waits, when the run goes on.
inline constexpr const char* kOtherFoldersGoOn = "Las ejecuciones sobre otras carpetas siguen con normalidad.";
inline constexpr const char* kRemovedIncompleteBackupFmt = "Se ha borrado la copia de seguridad incompleta {}";

// Table engine.
inline constexpr const char* kFieldNotFoundFmt = "No se encuentra el campo '{}'";
inline constexpr const char* kComponentPrefixFmt = "{}: {}";
inline constexpr const char* kNotInEditMode = "La fuente de datos no est\xE1 en modo de edici\xF3n o inserci\xF3n";
inline constexpr const char* kNotAnInteger = "'{}' no es un valor entero v\xE1lido";
inline constexpr const char* kNotAFloat = "'{}' no es un valor punto flotante v\xE1lido";

// Filter expressions. A syntax error reads
// "Expresi\xF3n de filtro no v\xE1lida en la posici\xF3n N: <reason>", N counted from 1.
inline constexpr const char* kFilterSyntaxFmt = "Expresi\xF3n de filtro no v\xE1lida en la posici\xF3n {}: {}";
inline constexpr const char* kFilterExpectedComparison = "se esperaba una comparaci\xF3n";
inline constexpr const char* kFilterExpectedOperator = "se esperaba un operador de comparaci\xF3n";
inline constexpr const char* kFilterExpectedValue = "se esperaba un valor";
inline constexpr const char* kFilterExpectedField = "se esperaba un nombre de campo";
inline constexpr const char* kFilterExpectedCloseParen = "se esperaba ')'";
inline constexpr const char* kFilterExpectedEnd = "se esperaba AND, OR o el final del filtro";
inline constexpr const char* kFilterUnterminatedQuote = "falta la comilla de cierre";
inline constexpr const char* kFilterTooDeep = "demasiados par\xE9ntesis anidados";
inline constexpr const char* kFilterNotANumberFmt =
    "Expresi\xF3n de filtro no v\xE1lida: el campo '{}' es num\xE9rico y '{}' no es un n\xFAmero";

}  // namespace th::msg
