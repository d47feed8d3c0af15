// UTF-8 <-> UTF-16 for the Windows API (Windows builds only). Program paths
// are code page 1252 and go through text::cp1252ToUtf8 first, so that every
// byte converts as our own code page table says.
#pragma once

#include <string>
#include <string_view>

namespace th::files::win32 {

std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

}  // namespace th::files::win32
