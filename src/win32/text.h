// Texts between the program (code page 1252 bytes) and the Windows API (UTF-16).
#pragma once

#include <string>
#include <string_view>

namespace th::win32 {

std::wstring wide(std::string_view cp1252);
std::string narrow(std::wstring_view wide);

}  // namespace th::win32
