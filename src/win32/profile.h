// The completion flag written through the system's profile function, as the
// generator reads it back with its own.
#pragma once

#include <string>

namespace th::win32 {

// WritePrivateProfileStringW: sets key=value in [section] of the file at
// path (a host path, UTF-8), creating what is missing. Section, key and
// value are code page 1252. Throws th::Error "Unable to write to <path>"
// when the system refuses.
void writeProfileString(const std::string& path, const std::string& section, const std::string& key,
                        const std::string& value);

}  // namespace th::win32
