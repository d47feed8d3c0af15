/*
 * Converts between code page 1252 bytes and UTF-16 by going through UTF-8 in both directions.
 */
#include "win32/text.h"

#include "platform/files/wide_text_win32.h"
#include "platform/text/cp1252.h"

namespace th::win32 {

std::wstring wide(std::string_view cp1252) { return files::win32::wideFromUtf8(text::cp1252ToUtf8(cp1252)); }

std::string narrow(std::wstring_view wide) { return text::utf8ToCp1252(files::win32::utf8FromWide(wide)); }

}  // namespace th::win32
