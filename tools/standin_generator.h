// A STAND-IN for the timetable generator. It is not part of the product: the
// real generator (Horvex) computes the timetable that the import reads. This
// stand-in exists only so that demos and round-trip tests can run the import
// on a solution made from a real export, without the generator.
//
// It reads the export tables in C:\HXTEMP (ASIGT for the teaching
// assignments, AULAT for the rooms) and writes C:\HXTEMP\SOLUC.DBF in the
// generator's layout, placing every class period of every assignment (one per
// "1" in SESIONES) on one of 5 days x `periods` periods, so that no teacher,
// no group (NIVEL, CURSO, GRUPO) and no room is used twice in the same day and
// period. It is a greedy placement, not an optimiser: what it cannot place
// without a clash it leaves out of SOLUC and counts.
#pragma once

#include <cstddef>

#include "platform/files/file_system.h"

namespace th::tools {

inline constexpr const char* kStandinAsigt = "C:\\HXTEMP\\ASIGT.DBF";
inline constexpr const char* kStandinAulat = "C:\\HXTEMP\\AULAT.DBF";
inline constexpr const char* kStandinSoluc = "C:\\HXTEMP\\SOLUC.DBF";
inline constexpr int kStandinDays = 5;

struct StandinResult {
  std::size_t placed = 0;   // SOLUC rows written
  std::size_t leftOut = 0;  // class periods that found no free day and period
};

// Writes SOLUC.DBF (replacing it). `periods` is the number of class periods a
// day, 6 or 7 (anything else throws th::Error). The same seed and tables give
// the same solution. Rows come in ASIGT order, an assignment's periods
// together. An assignment without teacher (empty CPROF) is not checked for
// teacher clashes, one without group code for group clashes; when AULAT has
// no rows, classes get no room (empty AULA) and rooms are not checked.
StandinResult writeStandinSolution(files::FileSystem& fs, unsigned seed, int periods = 6);

}  // namespace th::tools
