// Texts of the timetable generation with FET (code page 1252).
#pragma once

namespace th::msg {

// The demand check (demand.h): what cannot fit in the hour template.
inline constexpr const char* kDemandGroupFmt =
    "El grupo {} pide {} sesiones semanales y la plantilla horaria tiene {} horas";
// Placeholders in order: the teacher, his weekly sessions and the template's periods for the week.
inline constexpr const char* kDemandTeacherFmt =
    "El profesor {} tiene {} sesiones semanales y la plantilla horaria tiene {} horas";
// Placeholders in order: the sessions asked for, the number of rooms, the periods they give, then
// rooms and hours again, as the text states that product.
inline constexpr const char* kDemandRoomsFmt =
    "Las clases piden {} sesiones semanales y las {} aulas de AULAT dan {} ({} aulas por {} horas)";
// Its placeholder is the centre whose lhortipo rows gave no period.
inline constexpr const char* kDemandNoPeriods =
    "La plantilla horaria del centro {} no tiene ninguna hora (lhortipo no tiene filas de ese centro con horas del 1 "
    "al 20)";
// Heads the list of findings when any exist.
inline constexpr const char* kDemandHeader = "Los datos exportados no caben en la plantilla horaria:";
// Wraps one finding as a warning line.
inline constexpr const char* kDemandWarningFmt = "aviso: {}";

// What the translation says once.
inline constexpr const char* kShiftsIgnored =
    "Los turnos de los grupos no se tienen en cuenta: lhortipo no dice qu\xE9 horas son de cada turno";
// Added to the plan's notes only when there are classes but AULAT gives no room.
inline constexpr const char* kNoRooms = "AULAT no tiene aulas: las sesiones se colocan sin aula";
// Names the FET subject for an empty subject code.
inline constexpr const char* kNoSubjectName = "(sin asignatura)";
inline constexpr const char* kNoGroupName = "(sin grupo)";

// Running FET.
inline constexpr const char* kFetNotInstalled =
    "No se encuentra el generador FET (fet-cl). Inst\xE1lelo con el paquete fet (apt-get install fet) o indique el "
    "programa con --fet";
// Its placeholder is the program path that was given.
inline constexpr const char* kFetMissingFmt = "No se encuentra el programa FET indicado: {}";
// Placeholders: seconds elapsed, then the time limit.
inline constexpr const char* kFetRunningFmt = "Generando el horario con FET: {} s de {} s como m\xE1ximo";
inline constexpr const char* kFetStartFmt = "Generando el horario con FET ({} actividades, {} horas a la semana)";
inline constexpr const char* kFetCannotStartFmt = "No se ha podido poner en marcha FET ({}): {}";
// Placeholders: the time limit, the extra margin, then FET's log.
inline constexpr const char* kFetHungFmt =
    "FET no ha terminado en el tiempo l\xEDmite ({} s) m\xE1s {} s de margen y se ha detenido; su registro: {}";
inline constexpr const char* kFetCrashedFmt = "FET ha terminado sin dar resultado (estado {}); su registro: {}";
inline constexpr const char* kFetUnreadableFmt = "No se puede leer el resultado de FET: {}; su registro: {}";
// Its placeholder is the text refusalReason returns.
inline constexpr const char* kFetImpossibleFmt = "FET dice que los datos no caben: \xAB{}\xBB";
inline constexpr const char* kFetTimeExceededFmt =
    "FET no ha encontrado un horario completo en {} s: {} de {} sesiones sin colocar. SOLUC.DBF no se ha cambiado";
// Three placeholders, filled in order with the sessions placed, the rows and the target named
// last.
inline constexpr const char* kFetSolvedFmt = "Horario generado con FET: {} sesiones en {} filas de {}";

}  // namespace th::msg
