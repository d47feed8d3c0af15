// `transhorvex show`: a table as JSON lines for programs, or in aligned
// columns for people (show_columns.h).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "platform/files/file_system.h"

namespace th::cli {

enum class ShowForm { Json, Columns };

struct ShowOptions {
  std::string tag;  // walk in the order of this tag; empty: stored order
  ShowForm form = ShowForm::Json;
  std::size_t rows = 20;   // Columns: rows shown at most
  std::size_t width = 80;  // Columns: terminal width
};

// Json: prints the schema line, then one line per live row (in stored order,
// or in the order of the tag when given). Columns: the field names over the
// first rows. Warnings about what could not be read go to `err`. Throws
// th::Error when the table cannot be opened.
void showTable(files::FileSystem& fs, const std::string& path, const ShowOptions& options, std::ostream& out,
               std::ostream& err);

// The form when none is asked for: columns on a terminal, JSON lines otherwise.
ShowForm defaultShowForm();
// The width of the terminal on stdout, else $COLUMNS, else 80.
std::size_t terminalWidth();

}  // namespace th::cli
