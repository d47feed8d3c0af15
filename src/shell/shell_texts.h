// Texts of the windows, spelled exactly as the user must see them (code page
// 1252 bytes; accented letters as escapes), and the names the windows use.
#pragma once

namespace th::shell {

inline constexpr const char* kMainWindowCaption = "Exportar e importar datos ";

// The profile file of the timetable generator, beside this program.
inline constexpr const char* kIniFileName = "Horvex.ini";
inline constexpr const char* kIniSection = "Transformadores";
inline constexpr const char* kIniKey = "Transformado";
inline constexpr const char* kUnableToWriteFmt = "Unable to write to {}";

// Start-up.
inline constexpr const char* kModeImport = "importar";
inline constexpr const char* kModeExport = "exportar";
inline constexpr const char* kDefaultSchoolFolder = "C:\\MIRSAL";
inline constexpr const char* kParentWindowMissingFmt =
    "La ventana {} no existe: el programa se abre como ventana independiente";

// Help: the compiled help file lies on the drive of the school data folder.
inline constexpr const char* kHelpFile = "\\HORVEX8\\MIRSAL.chm";
// The notice names the program's version too: what a school quotes when it
// asks for help (the window's caption stays as the generator knows it).
inline constexpr const char* kHelpFileMissingFmt = "No se encuentra el archivo de ayuda {}\nTransHorvexValencia {}";

// The timetable report offered after an import (standalone mode).
inline constexpr const char* kOfferReportFmt =
    "\xBF"
    "Desea abrir en el navegador el informe del nuevo horario y de sus cambios?\n{}";
inline constexpr const char* kReportNotWrittenFmt = "No se ha podido escribir el informe del horario: {}";

// Labels and items of the main window.
inline constexpr const char* kLabel1 = "Carpeta en la que se encuentran los datos de MIRSAL";
inline constexpr const char* kLabel2 =
    "C\xF3"
    "digo del centro";
inline constexpr const char* kLabel8 = "UTILIDAD TRANSFERENCIA DE DATOS                MIRSAL<->HORVEX";
inline constexpr const char* kLabel3 =
    "Exportar datos desde MIRSAL hacia Horvex (Generador de horarios y organizador de grupos)";
inline constexpr const char* kLabel9 = "Recoger Textos Asignaturas en:";
inline constexpr const char* kLabel4 = "Importar datos desde Horvex (hacia MIRSAL)";
inline constexpr const char* kLabel5 =
    "ATENCI\xD3N. Deber\xED"
    "a efectuar una copia de seguridad de los datos de MIRSAL, antes de lanzar este proceso.";
inline constexpr const char* kLabel6 =
    "ATENCI\xD3N. Es necesario reorganizar los archivos de MIRSAL despu\xE9s de efectuar este proceso.";
inline constexpr const char* kValencian = "VALENCI\xC1";
inline constexpr const char* kCastilian = "CASTELLANO";
inline constexpr const char* kAcceptCaption = "Aceptar";
inline constexpr const char* kCloseButton = "&Salir";
inline constexpr const char* kHelpButton = "F1 AYUDA";
// Before the step a run is at.
inline constexpr const char* kProgressPrefix = "Procesando: ";
// A close asked for while a run works.
inline constexpr const char* kWaitForTheRun = "Espere a que termine el proceso para cerrar la ventana";

// The school data folder.
inline constexpr const char* kSchoolFolderMissingFmt =
    "La carpeta {} no existe. Elija la carpeta de datos de MIRSAL en la lista de carpetas: doble clic o Intro "
    "sobre ella";
// The buttons of a window that has no school folder.
inline constexpr const char* kNoSchoolFolder =
    "No hay ninguna carpeta de datos del centro abierta: abra la de MIRSAL en la lista de carpetas (doble clic o "
    "Intro sobre ella) y vuelva a intentarlo";
// How to choose another school data folder, after an error about a table the
// folder lacks.
inline constexpr const char* kChooseSchoolFolder = "elija en la lista de carpetas la carpeta de datos del centro";
// The status line after a folder was opened.
inline constexpr const char* kFolderWithoutTablesFmt =
    "{} no tiene las tablas de MIRSAL: elija la carpeta de datos del centro";
inline constexpr const char* kFolderWithoutCentroFmt = "{} no tiene centro.dbf: no hay centros que elegir";

}  // namespace th::shell
