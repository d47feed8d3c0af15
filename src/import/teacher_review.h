// What the teacher ID review decides, apart from its dialog: whether PROFT
// still has a teacher without DNI. The dialog's Salir and the run's check use
// the same walk.
#pragma once

#include "platform/table/table.h"

namespace th::importing {

// Walks the open PROFT from its first row and stops at the first row whose
// DNI, read as an integer, is 0 (an empty DNI reads as 0). True when it found
// one; the cursor is then on that row, otherwise past the last row.
bool findTeacherWithoutDni(table::Table& proft);

// The dialog's Salir: TodosConDNI, true when no row of PROFT has DNI 0.
inline bool TodosConDNI(table::Table& proft) { return !findTeacherWithoutDni(proft); }

}  // namespace th::importing
