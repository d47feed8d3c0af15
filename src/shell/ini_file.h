// Profile (INI) files as the timetable generator reads them: one value set in
// place, the way the Windows profile functions set it.
//
// Only the line of the key changes (or one line, or one section, is added);
// every other byte of the file, comments, blank lines, line ends and the
// spelling of other keys, stays as it was, because the generator and its users
// keep their own settings in the same file.
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace th::shell {

// Sets key=value in [section] of the file at path (a program path or an
// absolute host path; an existing file whose name differs only in letter
// case is that file), creating the file, the section and the key when
// missing. Section and key names are matched without regard to case, with
// blanks around them ignored; the first match wins. A replaced key keeps its
// spelling. New lines end like the file's first line (CR LF in a new file).
// Throws th::Error "Unable to write to <path>" when the file cannot be read
// or written.
void writeProfileString(files::FileSystem& fs, const std::string& path, const std::string& section,
                        const std::string& key, const std::string& value);

// The file's text with the value set; the pure part of writeProfileString.
std::string setProfileValue(const std::string& contents, const std::string& section, const std::string& key,
                            const std::string& value);

}  // namespace th::shell
