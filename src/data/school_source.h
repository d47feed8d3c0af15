// Which of the school's files a working-copy table came from. An error about
// C:\HXTEMP\VALENCIA\asignat.dbf is about MIRSAL's asignat.dbf: that is the
// file the user can look at and mend, so the error names it too.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/files/file_system.h"

namespace th::data {

// The school's file a working-copy file is copied from ("C:\MIRSAL\asignat.dbf"
// for "C:\HXTEMP\Valencia\ASIGNAT.DBF" and schoolFolder "C:\MIRSAL"); nullopt
// for a path outside the working copy.
std::optional<std::string> schoolSourceOf(const std::string& workingPath, const std::string& schoolFolder);

// The error as it is, or, when it concerns a table of the working copy (its
// detail names the file, or its text starts with the name of the table
// component bound to it), with the school's file added to its detail. A
// component's name in front of the text gives way to its file in the detail
// (SOLUC's component, to C:\HXTEMP\SOLUC.DBF).
Error namingSchoolFile(const Error& error, const std::string& schoolFolder);
// As above, and when the file is missing from the school folder too (a folder
// without MIRSAL's tables), the error names the school's file alone and adds a
// line saying so, with wayOut: how to choose the school's folder where the run
// was started (code page 1252).
Error namingSchoolFile(files::FileSystem& fs, const Error& error, const std::string& schoolFolder,
                       const std::string& wayOut);

// The school's file name in schoolFolder: "C:\MIRSAL\centro.dbf", and
// "C:\centro.dbf" for the root of a drive.
std::string schoolFile(const std::string& schoolFolder, std::string_view name);

}  // namespace th::data
