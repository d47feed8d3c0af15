// The report's texts, spelled as the user reads them. Code page 1252 bytes:
// accented letters are written as escapes.
#pragma once

namespace th::report::txt {

// Index 0 is empty so that a Diasem value from 1 to 7 picks its day's name directly, matching
// Session::day.
inline constexpr const char* kDays[] = {"",       "Lunes",   "Martes",    "Mi\xE9rcoles",
                                        "Jueves", "Viernes", "S\341bado", "Domingo"};
inline constexpr const char* kTitle = "Horario del centro";
inline constexpr const char* kTitleWithChanges = "Horario del centro y cambios de la importaci\xF3n";
inline constexpr const char* kCentreFmt = "Centro {}";
inline constexpr const char* kDateFmt = "Fecha: {}";
inline constexpr const char* kGroupFmt = "Grupo {}";
inline constexpr const char* kTeacherFmt = "Profesor: {}";
inline constexpr const char* kRoomFmt = "Aula {}";
inline constexpr const char* kNoDni = "Sin DNI";
inline constexpr const char* kGroups = "Grupos";
inline constexpr const char* kTeachers = "Profesores";
inline constexpr const char* kRooms = "Aulas";
// These texts are cp1252 bytes with each accented letter written as a \x escape; the literal is
// split into two adjoining pieces after the escape.
inline constexpr const char* kIndex =
    "\xCD"
    "ndice";
inline constexpr const char* kSearch = "Buscar grupo, profesor o aula";
inline constexpr const char* kNothingFound = "Ning\xFAn horario coincide con la b\xFAsqueda.";
inline constexpr const char* kBackToIndex = "Volver al \xEDndice";
inline constexpr const char* kPeriod = "Hora";
// The period number goes into the braces; these Fmt texts are filled through fmt with their
// arguments in order.
inline constexpr const char* kPeriodFmt = "{}\xAA";
inline constexpr const char* kNoGroup = "Sin grupo";
inline constexpr const char* kClashMark = "Coincidencia";
inline constexpr const char* kClashes = "Coincidencias para revisar";
// States the rule isClash applies: sessions at once clash only when their groups and their
// subjects both differ.
inline constexpr const char* kClashesIntro =
    "Un profesor o un aula en sesiones de dos grupos a la vez que no son una misma clase (la misma asignatura).";
inline constexpr const char* kNoClashes = "Ninguna.";
inline constexpr const char* kClashTeacherFmt = "Profesor {}";
inline constexpr const char* kClashRoomFmt = "Aula {}";
// Split after each escape because a \x escape would otherwise swallow the following letters c and
// a, which are hex digits; the same holds for the split literals below.
inline constexpr const char* kOutside =
    "Sesiones sin lugar en la cuadr\xED"
    "cula (d\xED"
    "a o hora fuera de rango)";
// Filled with the session's day and period as read, since such a session has no place in the grid
// to name them.
inline constexpr const char* kOutsideRowFmt =
    "D\xED"
    "a {}, hora {}";
inline constexpr const char* kNoTimetables = "El horario no tiene ninguna sesi\xF3n.";
// Heads the list of paths that SchoolNames::missing collects for tables not found.
inline constexpr const char* kMissingTables =
    "Tablas que faltan (se muestran los c\xF3"
    "digos en lugar de los nombres)";

// The difference.
inline constexpr const char* kChanges = "Cambios del horario";
inline constexpr const char* kSummary = "Resumen de los cambios";
// These four headings pair with TimetableDiff's unchanged, added, removed and moved counts.
inline constexpr const char* kUnchanged = "Sesiones sin cambios";
inline constexpr const char* kAdded =
    "Sesiones a\xF1"
    "adidas";
inline constexpr const char* kRemoved = "Sesiones quitadas";
inline constexpr const char* kMoved = "Sesiones movidas";
inline constexpr const char* kTeachersChanged = "Profesores con cambios";
inline constexpr const char* kGroupsChanged = "Grupos con cambios";
inline constexpr const char* kDniChanged = "Profesores con otro DNI";
// Takes three arguments: the name, the DNI in the current timetable, then the DNI in the rebuilt
// one (DniChange from and to).
inline constexpr const char* kDniChangeFmt = "{}: DNI {} pasa a ser {}";
inline constexpr const char* kByTeacher = "Cambios por profesor";
inline constexpr const char* kByGroup = "Cambios por grupo";
inline constexpr const char* kNoChanges = "El horario nuevo es igual al actual.";
inline constexpr const char* kAddedWord =
    "A\xF1"
    "adida";
inline constexpr const char* kRemovedWord = "Quitada";
inline constexpr const char* kMovedWord = "Movida";
inline constexpr const char* kPlaceFmt = "{} {}";  // day, period
inline constexpr const char* kRoomSuffixFmt = " (aula {})";
// Stands between the old placement and the new one of a moved session.
inline constexpr const char* kFromTo = "\xBB";  // between the old and the new place

}  // namespace th::report::txt
