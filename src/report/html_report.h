// The report as one self-contained HTML page: CSS and a little script inside,
// nothing fetched. On screen: the summary of the changes (when there is a
// difference), an index to every timetable with a search box, the clashes to
// check, the changes per teacher and per group, then the timetables. Printed:
// only the timetables, one per A4 landscape page, each with the centre and the
// date.
//
// Every text from the tables is escaped; texts are code page 1252 inside and
// the page is written in UTF-8.
#pragma once

#include <optional>
#include <string>

#include "report/school_names.h"
#include "report/timetable_diff.h"
#include "report/timetables.h"

namespace th::report {

struct ReportHeader {
  std::string centreCode, centreName;  // code page 1252
  std::string date;                    // as shown, e.g. 12/12/2026
};

// Only one timetable (the batch command's --group, --teacher, --room).
struct Focus {
  Owner owner = Owner::Group;
  std::string code;  // group or room code, or a teacher's DNI digits
};

// The page, UTF-8. `diff` may be null (no comparison).
std::string renderReport(const TimetableSet& set, const SchoolNames& names, const ReportHeader& header,
                         const TimetableDiff* diff, const std::optional<Focus>& focus = std::nullopt);

// & < > " ' as character references.
std::string escapeHtml(const std::string& text);

}  // namespace th::report
