// `transhorvex show` for people: the rows in aligned columns under the field
// names. Long texts are cut to their column (the cut marked with "…"); a table
// wider than the terminal is shown in groups of columns that fit, each with
// the record number first; after the rows asked for, "... y N filas más".
#pragma once

#include <cstddef>
#include <iosfwd>

#include "platform/table/table.h"

namespace th::cli {

struct ColumnsLayout {
  std::size_t rows = 20;   // rows shown at most
  std::size_t width = 80;  // terminal width in characters
};

// Writes the open table's live rows from the current one on (the cursor ends
// past the last row). Output is UTF-8.
void showColumns(table::Table& table, const ColumnsLayout& layout, std::ostream& out);

}  // namespace th::cli
