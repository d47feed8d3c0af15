// Texts of the index layer's errors (code page 1252).
#pragma once

namespace th::msg {

// "Índice dañado: <reason>", with the .MDX file as detail.
inline constexpr const char* kDamagedIndexFmt =
    "\xCDndice da\xF1"
    "ado: {}";
// Reason passed to kDamagedIndexFmt when the file is under 544 bytes or its tag table runs past
// the end of the file.
inline constexpr const char* kIndexShorterThanHeader = "el archivo es m\xE1s corto que su cabecera";
// Takes header byte 0 as two hex digits; only versions 2 and 3 are read.
inline constexpr const char* kIndexUnknownVersionFmt = "versi\xF3n de \xEDndice desconocida (0x{:02X})";
// Arguments are pages per block, then bytes per block.
inline constexpr const char* kIndexBadBlockSizeFmt = "el tama\xF1o de bloque no es v\xE1lido ({} p\xE1ginas, {} bytes)";
// Tag count comes first, then the entry length from header byte 26.
inline constexpr const char* kIndexBadTagTableFmt = "la tabla de etiquetas no es v\xE1lida ({} etiquetas de {} bytes)";
// Page number first, then tag name.
inline constexpr const char* kIndexPageOutsideFmt = "la p\xE1gina {} de la etiqueta {} est\xE1 fuera del archivo";
inline constexpr const char* kIndexBadKeyTypeFmt = "la etiqueta {} tiene un tipo de clave no admitido (0x{:02X})";
inline constexpr const char* kIndexBadKeyLengthFmt = "la etiqueta {} tiene una longitud de clave no v\xE1lida ({})";
inline constexpr const char* kIndexBadEntryLengthFmt = "la etiqueta {} tiene entradas de longitud no v\xE1lida ({})";
inline constexpr const char* kIndexBadMaxKeysFmt =
    "la etiqueta {} admite un n\xFAmero de claves por nodo no v\xE1lido ({})";
// Page, tag name, then the node's key count that overflows the block.
inline constexpr const char* kIndexBadNodeFmt = "el nodo de la p\xE1gina {} de la etiqueta {} tiene {} claves";
// Names the page a walk entered twice.
inline constexpr const char* kIndexLoopFmt = "el \xE1rbol de la etiqueta {} vuelve a la p\xE1gina {}";
inline constexpr const char* kIndexTooDeepFmt = "el \xE1rbol de la etiqueta {} es demasiado profundo";

// Building an index (what the table engine asks for is wrong).
inline constexpr const char* kIndexBadTagNameFmt = "El nombre de etiqueta '{}' no es v\xE1lido";
inline constexpr const char* kIndexDuplicateTagFmt = "La etiqueta '{}' est\xE1 repetida";
// The 47 in the text must match kMaxTags.
inline constexpr const char* kIndexTooManyTagsFmt = "Un \xEDndice no admite {} etiquetas (como m\xE1ximo 47)";
inline constexpr const char* kIndexBadExpressionFmt = "La expresi\xF3n de la etiqueta '{}' no es v\xE1lida";
// Also raised when a tag's order does not match its keys; from sortedOrder the name is empty.
inline constexpr const char* kIndexBadKeySetFmt = "Las claves de la etiqueta '{}' no son coherentes";
// Key type character, then key length.
inline constexpr const char* kIndexBadKeyFormatFmt = "Una clave de tipo '{}' y longitud {} no est\xE1 admitida";

}  // namespace th::msg
