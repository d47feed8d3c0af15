// Whether the generator's solution belongs to the export it is imported
// against. A SOLUC.DBF left over from another school or an older export is
// still a valid table, and the import would put it into MIRSAL's timetable
// with DNI 0 and wrong subjects; so before the school's files are replaced
// the run looks for the signs of such a solution and lets the user decide.
//
// The check runs before the first review dialog, so that the user learns
// that the solution is not this school's before typing anything; it is asked
// once.
//
// Signs (findings):
// - the export's record (data/export_origin.h) names another school data
//   folder than the one imported into, or a centre list without the chosen
//   centre; an export without a record cannot tell which school it is from;
// - sessions whose teacher (PROF) is given but not in PROFT; a session
//   without a teacher is normal (a guard, a free period) and no finding;
// - sessions whose subject (ASIG) is given but not in ASIGVALT with that
//   NIVEL and CURSO;
// - sessions whose group (GRUPO) is given but not in GRUPOST with that NIVEL
//   and CURSO (when the export wrote GRUPOST);
// - a SOLUC.DBF older than the export's tables the import never writes
//   (ASIGVALT, GRUPOST, ASIGT): it cannot have been made from them;
// - scheduled sessions while the centre's hour template is empty: every time
//   would be blank;
// - sessions in a period beyond the centre's template (after its last period
//   with a time, or outside 1 to 20), or in a period whose start or end time
//   is empty: those rows would be written without times.
// Two sessions of one teacher, group or room at the same time are no
// finding: split and combined classes do exactly that.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files/file_system.h"

namespace th::importing {

class SolutionCheck {
 public:
  // Reads the groups of GRUPOST when the export wrote it.
  explicit SolutionCheck(files::FileSystem& fs);

  // One scheduled SOLUC row and what the run's lookups found for it.
  void session(const std::string& prof, bool teacherFound, const std::string& nivel, const std::string& curso,
               const std::string& asig, bool subjectFound, const std::string& grupo, int period);

  // The findings as the text of a question to the user (code page 1252, lines
  // joined by line feeds), or empty when the solution matches the export and
  // the school: schoolFolder and centre are where the import writes, start
  // and end the centre's template (periods 1 to 20).
  std::string findings(const std::array<std::string, 21>& start, const std::array<std::string, 21>& end,
                       const std::string& centre, const std::string& schoolFolder) const;
  // Scheduled sessions seen: the rows written into horprof and into horgrup.
  int sessions() const { return sessions_; }

 private:
  struct Unknown {
    int sessions = 0;
    std::vector<std::string> values;  // each once, in first-seen order
    std::set<std::string> seen;
    void add(const std::string& value);
  };

  // Sessions in periods the template does not have or gives no times.
  void periodFindings(const std::array<std::string, 21>& start, const std::array<std::string, 21>& end,
                      const std::string& centre, std::vector<std::string>& lines) const;

  files::FileSystem& fs_;
  bool haveGroups_ = false;
  std::set<std::tuple<std::string, std::string, std::string>> groups_;
  int sessions_ = 0;
  std::map<int, int> periods_;  // sessions per period
  Unknown teachers_, subjects_, groupsMissing_;
};

}  // namespace th::importing
