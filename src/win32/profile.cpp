/*
 * Writes one key of an INI-style profile file through WritePrivateProfileStringW, converting the
 * UTF-8 path and the code page 1252 section, key and value to wide text on the way, and turns a
 * refusal by the system into a th::Error whose message names the path in code page 1252.
 */
#include "win32/profile.h"

#include <windows.h>

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/files/wide_text_win32.h"
#include "platform/text/cp1252.h"
#include "shell/shell_texts.h"
#include "win32/text.h"

namespace th::win32 {

void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value) {
  const std::wstring file = files::win32::wideFromUtf8(path);
  if (!::WritePrivateProfileStringW(wide(section).c_str(), wide(key).c_str(), wide(value).c_str(), file.c_str())) {
    throw Error(fmt::format(fmt::runtime(shell::kUnableToWriteFmt), text::utf8ToCp1252(path)));
  }
}

}  // namespace th::win32
