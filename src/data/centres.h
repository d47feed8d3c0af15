// The centre list: the centre codes of the working copy of centro, as the main
// window's centre box lists them (the first one selected).
#pragma once

#include <string>
#include <vector>

#include "data/school_tables.h"

namespace th::data {

// Walks wwTableCentro in stored order and returns each row's Codcen as text;
// closes the table again.
std::vector<std::string> centreCodes(SchoolTables& tables);

}  // namespace th::data
