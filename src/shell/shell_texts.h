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

}  // namespace th::shell
