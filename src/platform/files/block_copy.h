// The block copy of a file, byte for byte, in blocks of 2048 bytes (on the
// host the kernel's own copy, which stores the same bytes).
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace th::files {

// Copies source into destination, replacing destination's bytes.
// - A destination whose file-name part is empty (a folder path ending in a
//   backslash) gets the source's file-name part appended as it is.
// - A missing source is no error: nothing happens and nothing is created.
// - The copy allows others at most what the source allows them (a copy of
//   a private table stays private), and at most `atMost`.
// - The copy stops at the end of the source or at the first short write (a
//   full disk) without an error; a failed open, read, write or close throws
//   its FileError at once and leaves what was already written in place.
// Deleting an old destination is the caller's business; this never deletes.
void CopiarArchivo(FileSystem& fs, const std::string& destination, const std::string& source,
                   const Permissions& atMost = Permissions::any());

}  // namespace th::files
