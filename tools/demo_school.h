// A MIRSAL school data folder of invented but realistic data, for the demo,
// the tests and the benchmarks.
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace th::tools {

// Writes the school's tables into `folder` (created when missing). The same
// seed and size give the same school.
void writeDemoSchool(files::FileSystem& fs, const std::string& folder, int students, unsigned seed);

}  // namespace th::tools
