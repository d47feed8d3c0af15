// The timetable as MIRSAL keeps it, read into memory: one Session per class
// period of a group (horgrup), with the room taken from the teacher's row of
// the same period (horprof).
//
// The import writes one horprof row and one horgrup row per placed class, but
// horgrup has no room and horprof no group: a horgrup row gets the room of
// the first horprof row not yet taken with the same DNI, day and period (in
// stored order, so the import's pairs stay pairs). A horprof row that no
// horgrup row takes is a teacher's period without a group and is kept as a
// session without group and subject.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::report {

struct Session {
  int day = 0;                 // Diasem: 1 lunes ... 7 domingo
  int period = 0;              // Numhora
  std::string group, subject;  // Codgrup, Codasig; both empty for a teacher's period without group
  std::int32_t dni = 0;        // 0: no teacher
  std::string room;
  std::string centre;      // Codcen
  std::string start, end;  // the times the row carries
};

// Reads horgrup and horprof (program paths). A missing horprof, or one whose
// rows do not pair, leaves rooms empty; a missing horgrup is an empty
// timetable of groups. Errors of the engine (a damaged table, a field that a
// timetable table must have) propagate.
std::vector<Session> readSessions(files::FileSystem& fs, const std::string& horgrupPath,
                                  const std::string& horprofPath);

}  // namespace th::report
