// Texts of the table engine's own errors and warnings (code page 1252).
#pragma once

namespace th::msg {

// "Tabla dañada: <reason>", with the file as detail.
inline constexpr const char* kDamagedTableFmt =
    "Tabla da\xF1"
    "ada: {}";
// Reasons for kDamagedTableFmt start in lower case because they follow its colon.
inline constexpr const char* kShorterThanHeader = "el archivo es m\xE1s corto que su cabecera";
// The argument is the version byte, printed as two hexadecimal digits.
inline constexpr const char* kUnknownVersionFmt = "tipo de tabla desconocido (0x{:02X})";
inline constexpr const char* kBadHeaderLengthFmt = "la longitud de la cabecera ({}) no es v\xE1lida";
inline constexpr const char* kBadRecordLengthFmt = "la longitud de registro ({}) no es v\xE1lida";
// Takes the descriptor's number, then its type byte in hexadecimal.
inline constexpr const char* kBadFieldTypeFmt = "el descriptor de campo {} no es v\xE1lido (tipo 0x{:02X})";
inline constexpr const char* kBadFieldNameFmt = "el descriptor de campo {} tiene un nombre no v\xE1lido";
// Takes the field, then the size it declares.
inline constexpr const char* kBadFieldSizeFmt = "el campo {} tiene un tama\xF1o no v\xE1lido ({})";
// Takes the total width of the fields, then the record length from the header.
inline constexpr const char* kFieldsBeyondRecordFmt = "los campos ocupan {} bytes y el registro s\xF3lo {}";
// Takes the table's version byte, then the field type letter it does not allow.
inline constexpr const char* kTypeNotInVersionFmt =
    "una tabla de versi\xF3n 0x{:02X} no puede tener campos de tipo '{}'";
// The argument is the header length in bytes.
inline constexpr const char* kNoRoomForBacklinkFmt =
    "la cabecera ({} bytes) no deja sitio al enlace de Visual FoxPro tras los campos";
inline constexpr const char* kNoFields = "la tabla no tiene campos";
// The argument is the header length, which ends before the field descriptors do.
inline constexpr const char* kHeaderInsideFieldsFmt =
    "la longitud de la cabecera ({}) cae dentro de los descriptores de campo";

// Warnings: the table is read up to the damage or without a companion file.
inline constexpr const char* kWarnShortFileFmt =
    "{}: la cabecera dice {} registros, pero el archivo s\xF3lo contiene {}; se leen {}";
// Arguments are the file, the header's count, the rows the file has room for, and the rows read.
inline constexpr const char* kWarnCountShortFmt =
    "{}: la cabecera dice {} registros, pero el archivo tiene sitio para {}; se leen {}";
// Takes only the file name.
inline constexpr const char* kWarnNoTerminatorFmt =
    "{}: falta la marca de fin de la cabecera (0x0D); los campos se leen hasta la longitud de la cabecera";
// Arguments are the file, the field, the record and the raw text.
inline constexpr const char* kWarnBadDateFmt =
    "{}: el campo {} del registro {} no es una fecha v\xE1lida ('{}'); se lee vac\xEDo";
// The last placeholder follows "rango" with no space, so its argument must bring its own leading
// separator, or be empty.
inline constexpr const char* kWarnBadTimestampFmt =
    "{}: el campo {} del registro {} tiene una fecha y hora fuera de rango{}; se lee vac\xEDo";
// Arguments are the file, the field, the record and the raw text.
inline constexpr const char* kWarnNulInNumberFmt =
    "{}: el campo num\xE9rico {} del registro {} contiene bytes NUL ('{}'); se leen como espacios";
// The last argument is the flag byte in hexadecimal.
inline constexpr const char* kWarnBadDeletionFlagFmt =
    "{}: el registro {} tiene una marca de borrado no v\xE1lida (0x{:02X}); se lee como vigente";
// Arguments are the file, the record where the mark sits, the header's count, and the rows read.
inline constexpr const char* kWarnEofMarkFmt =
    "{}: marca de fin de archivo (0x1A) en lugar del registro {}; la cabecera dice {} registros, se leen {}";
// Takes the file, then the count of extra bytes.
inline constexpr const char* kWarnTrailingBytesFmt =
    "{}: el archivo tiene {} bytes tras el \xFAltimo registro, donde s\xF3lo va la marca de fin; no se leen";
// Takes the file, the repeated name, and the number of the field that is used.
inline constexpr const char* kWarnDuplicateFieldFmt =
    "{}: hay m\xE1s de un campo llamado {}; por ese nombre se lee el primero (campo {})";
// Arguments are the file, the field, the record and the raw text.
inline constexpr const char* kWarnDecimalCommaFmt =
    "{}: el campo num\xE9rico {} del registro {} usa coma decimal ('{}'); se lee como n\xFAmero";
// Arguments are the file, the field, the record and the raw text.
inline constexpr const char* kWarnBadLogicalFmt =
    "{}: el campo l\xF3gico {} del registro {} no es T, F, Y, N ni ? ('{}'); se lee vac\xEDo";
// Takes the table, then the missing memo file.
inline constexpr const char* kWarnMissingMemoFmt = "{}: falta el archivo de memos {}; los campos memo no se leen";
// Takes the table, then the missing index file.
inline constexpr const char* kWarnMissingIndexFmt =
    "{}: falta el \xEDndice de producci\xF3n {}; la tabla se lee en el orden de grabaci\xF3n";

// Where a field read failed (th::Error's detail).
inline constexpr const char* kFieldRecordPlaceFmt = "{}, campo {}, registro {}";
// The same place as kFieldRecordPlaceFmt, when no record is involved.
inline constexpr const char* kFieldPlaceFmt = "{}, campo {}";

// Opening and using tables.
inline constexpr const char* kTableNotOpen = "La tabla no est\xE1 abierta";
inline constexpr const char* kTableAlreadyOpen = "No se puede hacer con la tabla abierta";
inline constexpr const char* kTableReadOnly = "La tabla se abri\xF3 s\xF3lo para lectura";
// The argument is the tag name asked for.
inline constexpr const char* kIndexNotFoundFmt = "No se encuentra el \xEDndice '{}'";
inline constexpr const char* kNoIndexSelected = "No hay ning\xFAn \xEDndice seleccionado";
// The argument is the index expression.
inline constexpr const char* kIndexExpressionFmt = "La expresi\xF3n de \xEDndice '{}' no est\xE1 admitida";
// Takes the value, then the field name.
inline constexpr const char* kValueTooWideFmt = "El valor {} no cabe en el campo '{}'";
// Takes the field name, then the type asked for.
inline constexpr const char* kCannotConvertFmt = "El campo '{}' no se puede leer ni escribir como {}";
inline constexpr const char* kInvalidDateFmt = "'{}' no es una fecha v\xE1lida";
// The argument is the field name.
inline constexpr const char* kBadFieldDefFmt = "La definici\xF3n del campo '{}' no es v\xE1lida";
inline constexpr const char* kTooManyRecords = "La tabla no admite m\xE1s registros";

}  // namespace th::msg
