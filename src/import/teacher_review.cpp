/*
 * Walks PROFT from its first row to tell whether any teacher still reads DNI 0.
 */
#include "import/teacher_review.h"

namespace th::importing {

bool findTeacherWithoutDni(table::Table& proft) {
  table::Field& dni = proft.FieldByName("DNI");
  for (proft.First(); !proft.Eof(); proft.Next())
    if (dni.AsInteger() == 0) return true;
  return false;
}

}  // namespace th::importing
