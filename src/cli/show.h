// `transhorvex show`: a table as JSON lines, for users and for the tests.
#pragma once

#include <iosfwd>
#include <string>

#include "platform/files/file_system.h"

namespace th::cli {

// Prints the schema line, then one line per live row (in stored order, or in
// the order of `tag` when given). Warnings about what could not be read go to
// `err`. Throws th::Error when the table cannot be opened.
void showTable(files::FileSystem& fs, const std::string& path, const std::string& tag, std::ostream& out,
               std::ostream& err);

}  // namespace th::cli
