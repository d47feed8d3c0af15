// The demand check: what the exchange tables ask of the hour template before
// any generator is given them. A group or a teacher with more weekly sessions
// than the template has periods (5 days times its periods) can have no
// timetable, and neither can a school with more sessions than its rooms hold
// (when AULAT lists rooms). Each finding names who and gives both counts.
#pragma once

#include <string>
#include <vector>

#include "fet/exchange_school.h"

namespace th::fet {

// The findings as lines of text (code page 1252), groups first in their
// order, then teachers, then rooms; empty when everything fits.
std::vector<std::string> checkDemand(const ExchangeSchool& school);

}  // namespace th::fet
