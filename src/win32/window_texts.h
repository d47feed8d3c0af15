// Texts only the Windows windows show (code page 1252); the rest are the
// shell's (shell/shell_texts.h).
#pragma once

namespace th::win32 {

// The step line while a folder opened in the folder list is copied into the
// working copy (after the shell's "Procesando: "; the folder follows).
inline constexpr const char* kCopyingFolder = "copiando las tablas de ";

}  // namespace th::win32
