// Texts the import run shows (code page 1252).
#pragma once

namespace th::msg {

inline constexpr const char* kImportDurationNotice =
    "La duraci\xF3n de este Proceso ser\xE1 m\xE1s larga, en funci\xF3n de la cantidad de datos que tengamos en "
    "nuestro Horario.";
inline constexpr const char* kSolucMissing = "No se encuentra archivo SOLUC.DBF en C:\\HXTEMP";
// Three lines, each break a line feed followed by a carriage return.
inline constexpr const char* kTeachersWithoutDni =
    "\xA1"
    "Atenci\xF3n! Sigue habiendo alg\xFAn Profesor sin D.N.I.\n\r"
    "Este proceso se dentendr\xE1 y deber\xE1 volver a ejecutar\n\r"
    "la Importaci\xF3n, para poder corregir la incidencia";
// The write-back failed and a school table already replaced could not be put
// back: the user must copy the old tables from the backup folder ({}) by hand.
// A write-back that failed before replacing anything, or whose replaced
// files were put back: said on a line of its own after the error.
// A school table that is a symbolic link: a rename would put a plain file in
// its place and leave the file it points to, which MIRSAL may read, old.
inline constexpr const char* kSchoolTableIsLinkFmt =
    "{} es un enlace simb\xF3lico y el horario no se escribe a trav\xE9s de enlaces, para no romperlo: ponga en su "
    "lugar la tabla a la que apunta, o importe en la carpeta donde est\xE1 esa tabla";
inline constexpr const char* kTimetableKept = "El horario del centro sigue como estaba";
inline constexpr const char* kWriteBackNotRestoredFmt =
    "No se han podido restaurar las tablas de horarios del centro tras un error. "
    "Las tablas anteriores est\xE1n guardadas en {}";

// The import's own completion notice ("Proceso finalizado", like the export's).
inline constexpr const char* kImportFinished = "Proceso finalizado";
inline constexpr const char* kDryRunNotice =
    "Simulaci\xF3n: las tablas reconstruidas quedan en C:\\HXTEMP\\VALENCIA; no se ha modificado la carpeta de "
    "datos del centro.";
inline constexpr const char* kUnmatchedMoreFmt = " y {} m\xE1s";
// A teacher of the stop list whose abbreviation is empty.
inline constexpr const char* kTeacherWithoutAbbreviation = "(sin abreviatura)";

// The phases of the run, as its progress names them.
inline constexpr const char* kPhaseWorkingCopy = "horgrup, horprof (copia de trabajo)";
inline constexpr const char* kPhaseCheck = "comprobaci\xF3n de la soluci\xF3n de Horvex";
inline constexpr const char* kPhaseTeachers = "control de D.N.I. de los profesores";
inline constexpr const char* kPhaseHours = "plantilla horaria";
inline constexpr const char* kPhaseTimetables = "horprof, horgrup";
inline constexpr const char* kPhaseWriteBack = "horgrup, horprof (carpeta del centro)";

// The completion message: "Proceso finalizado", a blank line, then where the
// two timetables went and how many rows each holds.
inline constexpr const char* kTimetablesWrittenFmt = "Horario grabado en la carpeta de datos del centro {}:";
inline constexpr const char* kTimetablesRebuiltFmt =
    "Tablas reconstruidas en {} (la carpeta de datos del centro no se ha modificado):";
inline constexpr const char* kTimetableRowsFmt = "\n{}: {} filas";
inline constexpr const char* kPreviousTimetableFmt = "\nCopia del horario anterior: {}";
// Sessions the generator left without a teacher or a subject are normal; the
// completion message says what was written for them.
inline constexpr const char* kSessionsWithoutTeacherFmt = "\n{} sesiones sin profesor asignado: se graban con DNI 0";
inline constexpr const char* kSessionsWithoutSubjectFmt =
    "\n{} sesiones sin asignatura: se graban con la asignatura {}";

// The solution check, before the first review (solution_check.h); lines
// joined with line feeds.
inline constexpr const char* kSolutionIntro =
    "La soluci\xF3n de Horvex (C:\\HXTEMP\\SOLUC.DBF) no parece corresponder a este centro y a su \xFAltima "
    "exportaci\xF3n:";
// The export's record names another school folder: the exported folder, then
// the one imported into.
inline constexpr const char* kSolutionOtherSchoolFmt =
    "- La exportaci\xF3n se hizo desde la carpeta de datos {} y se va a importar en {}: el horario es de otro "
    "centro";
// The centre chosen for the import is not among the exported folder's centres.
inline constexpr const char* kSolutionOtherCentreFmt =
    "- La exportaci\xF3n de {} no tiene el centro {} (centros exportados: {})";
inline constexpr const char* kSolutionNoCentres = "ninguno";
inline constexpr const char* kSolutionUnknownOrigin =
    "- La exportaci\xF3n no dice de qu\xE9 carpeta de datos se hizo (se hizo con una versi\xF3n anterior del "
    "programa): no se sabe de qu\xE9 centro es";
inline constexpr const char* kSolutionTeachersFmt =
    "- {} sesiones con un profesor que no est\xE1 entre los profesores exportados: {}";
inline constexpr const char* kSolutionSubjectsFmt =
    "- {} sesiones con una asignatura que no est\xE1 entre las asignaturas exportadas (nivel/curso/asignatura): {}";
inline constexpr const char* kSolutionGroupsFmt =
    "- {} sesiones con un grupo que no est\xE1 entre los grupos exportados (nivel/curso/grupo): {}";
inline constexpr const char* kSolutionOlderFmt =
    "- SOLUC.DBF es anterior a las tablas de la exportaci\xF3n ({} es m\xE1s reciente)";
inline constexpr const char* kSolutionEmptyTemplateFmt =
    "- El centro {} no tiene horas en la plantilla horaria: todas las horas quedar\xED"
    "an en blanco";
// Periods of the solution that the centre's template does not have: the
// sessions, the centre, how many periods the template has, the periods.
inline constexpr const char* kSolutionPeriodsBeyondFmt =
    "- {} sesiones en horas de clase que la plantilla horaria del centro {} no tiene (tiene {}): {}; se "
    "grabar\xED"
    "an sin hora de inicio ni de final";
// Periods of the template whose start or end is empty.
inline constexpr const char* kSolutionPeriodsWithoutTimesFmt =
    "- {} sesiones en horas de clase sin hora de inicio o de final en la plantilla horaria del centro {}: {}";
inline constexpr const char* kSolutionQuestionFmt =
    "\xBF"
    "Desea seguir con la importaci\xF3n y grabar este horario en la carpeta de datos {}?";
// The user answered No: nothing of the school was touched.
inline constexpr const char* kSolutionRefused =
    "Importaci\xF3n cancelada: no se ha modificado la carpeta de datos del centro.";
// Added to the stop of the teacher ID review: who still has no DNI.
inline constexpr const char* kTeachersWithoutDniList = "Profesores sin D.N.I.:";

}  // namespace th::msg
