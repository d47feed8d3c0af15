// Texts the export run shows (code page 1252).
#pragma once

namespace th::msg {

inline constexpr const char* kExportDurationNotice =
    "La duraci\xF3n de este Proceso ser\xE1 m\xE1s larga, en funci\xF3n de la cantidad de datos que tengamos en "
    "nuestra MIRSAL.";
inline constexpr const char* kProcessFinished = "Proceso finalizado";

}  // namespace th::msg
