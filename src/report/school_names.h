// What the report needs to name things as the school names them: teachers
// (profesor, and the abbreviations of the last export's PROFT), rooms (aulas),
// subjects (asignat, in the chosen language), centres (centro) and the class
// periods' times (lhortipo).
//
// A table that is missing only costs its names (the report then shows codes)
// and is listed in `missing`; a table that exists but cannot be read fails
// with the engine's error.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/files/file_system.h"

namespace th::report {

struct PeriodTimes {
  std::string start, end;
};

struct SchoolNames {
  std::unordered_map<std::int32_t, std::string> teacherNames;       // Dni -> Apenomprof, first row
  std::unordered_map<std::int32_t, std::string> teacherAbbrevs;     // DNI -> ABREV of PROFT, first row
  std::unordered_map<std::string, std::string> roomNames;           // Codaula -> Litaula
  std::unordered_map<std::string, std::string> subjectNames;        // Codasig -> name in the language
  std::map<std::string, std::string> centreNames;                   // Codcen -> name
  std::vector<std::string> centres;                                 // Codcen in stored order
  std::map<std::string, std::map<int, PeriodTimes>> hourTemplates;  // CODCEN -> Numhora -> times
  std::vector<std::string> missing;                                 // tables not found, by path

  // A teacher's abbreviation: PROFT's, or the export's rule applied to the name.
  std::string abbreviation(std::int32_t dni) const;
  std::string teacherName(std::int32_t dni) const;
};

struct NameSources {
  std::string folder;                    // holds profesor, aulas, asignat, centro, lhortipo
  std::string proft;                     // PROFT of the last export (may not exist)
  std::string language = "VALENCI\xC1";  // the language box; "CASTELLANO" picks Castilian names
};

SchoolNames readSchoolNames(files::FileSystem& fs, const NameSources& sources);

// The export's abbreviation rule: the name's first character and the one
// after each space, at most 3 characters.
std::string initials(const std::string& name);

}  // namespace th::report
