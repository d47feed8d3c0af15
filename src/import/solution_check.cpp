/*
 * Checks a generator solution against its export before the import writes anything, and builds the
 * one question shown to the user. The constructor reads GRUPOST's groups once, if that file
 * exists. `session` is then called for each scheduled SOLUC row, counting sessions per period and
 * gathering unmatched teachers, subjects and groups. `findings` runs last and adds the export's
 * recorded origin, any export table newer than SOLUC, and the hour template's gaps. It returns an
 * empty string when there is nothing to ask.
 */
#include "import/solution_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "data/export_origin.h"
#include "data/working_copy.h"
#include "import/import_messages.h"
#include "platform/files/dos_path.h"
#include "platform/table/table.h"

namespace th::importing {
namespace {

constexpr const char* kGrupostPath = "C:\\HXTEMP\\GRUPOST.DBF";
// The export's tables that nothing but the export writes, newest last in the
// order the export writes them. PROFT is not among them: the teacher ID
// review edits it after the generator has run.
constexpr const char* kExportTables[] = {"C:\\HXTEMP\\ASIGVALT.DBF", kGrupostPath, "C:\\HXTEMP\\ASIGT.DBF"};
// At most this many values are named in a finding; with 23 values, 20 are named and the remaining
// 3 are given as a count.
constexpr std::size_t kListedValues = 20;
constexpr int kPeriods = 20;

std::string listed(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size() && i < kListedValues; ++i) {
    if (i > 0) text += ", ";
    text += values[i];
  }
  if (values.size() > kListedValues)
    text += fmt::format(fmt::runtime(msg::kUnmatchedMoreFmt), values.size() - kListedValues);
  return text;
}

// The export table newer than SOLUC, if any.
std::optional<std::string> newerExportTable(files::FileSystem& fs) {
  // Without a modification time for SOLUC there is nothing to compare against, so no age finding
  // is made.
  const std::optional<std::int64_t> soluc = fs.modifiedTime("C:\\HXTEMP\\SOLUC.DBF");
  if (!soluc) return std::nullopt;
  // Only the first newer table, in this array's order, is reported.
  for (const char* path : kExportTables) {
    const std::optional<std::int64_t> exported = fs.modifiedTime(path);
    if (exported && *exported > *soluc) return files::fileNamePart(path);
  }
  return std::nullopt;
}

std::string joinedPeriods(const std::vector<int>& periods) {
  std::string text;
  for (const int p : periods) text += (text.empty() ? "" : ", ") + std::to_string(p);
  return text;
}

// Whether the export's record places it in this school folder and centre.
void originFindings(files::FileSystem& fs, const std::string& schoolFolder, const std::string& centre,
                    std::vector<std::string>& lines) {
  const std::optional<data::ExportOrigin> origin = data::readExportOrigin(fs);
  // Without a recorded origin, neither the folder nor the centre can be compared, so this one line
  // stands alone.
  if (!origin) {
    lines.emplace_back(msg::kSolutionUnknownOrigin);
    return;
  }
  // A different school folder makes the centre check meaningless, so it is skipped.
  if (!data::sameFolder(fs, origin->schoolFolder, schoolFolder)) {
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionOtherSchoolFmt), origin->schoolFolder, schoolFolder));
    return;
  }
  // The centre text must equal one of the recorded centres exactly. An empty list is said with its
  // own message instead of a blank.
  if (std::find(origin->centres.begin(), origin->centres.end(), centre) == origin->centres.end()) {
    std::string list;
    for (const std::string& c : origin->centres) list += (list.empty() ? "" : ", ") + c;
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionOtherCentreFmt), origin->schoolFolder, centre,
                                list.empty() ? std::string(msg::kSolutionNoCentres) : list));
  }
}

bool emptyTemplate(const std::array<std::string, 21>& start, const std::array<std::string, 21>& end) {
  // Index 0 is never looked at: periods run from 1 to 20.
  for (int h = 1; h <= kPeriods; ++h)
    if (!start[std::size_t(h)].empty() || !end[std::size_t(h)].empty()) return false;
  return true;
}

}  // namespace

void SolutionCheck::Unknown::add(const std::string& value) {
  // Every session is counted, but each value is kept only once, in first-seen order.
  ++sessions;
  if (seen.insert(value).second) values.push_back(value);
}

SolutionCheck::SolutionCheck(files::FileSystem& fs) : fs_(fs) {
  // Without GRUPOST, haveGroups_ stays false, and `session` never reports a group as missing.
  if (!fs_.fileExists(kGrupostPath)) return;
  table::Table grupost(fs_);
  grupost.setTableName(kGrupostPath);
  grupost.setReadOnly(true);
  grupost.Open();
  table::Field& nivel = grupost.FieldByName("NIVEL");
  table::Field& curso = grupost.FieldByName("CURSO");
  table::Field& grupo = grupost.FieldByName("GRUPO");
  for (grupost.First(); !grupost.Eof(); grupost.Next())
    groups_.emplace(nivel.AsString(), curso.AsString(), grupo.AsString());
  grupost.Close();
  haveGroups_ = true;
}

void SolutionCheck::session(const std::string& prof, bool teacherFound, const std::string& nivel,
                            const std::string& curso, const std::string& asig, bool subjectFound,
                            const std::string& grupo, int period) {
  ++sessions_;
  // Periods outside 1..20, such as 0 or 25, are counted too, so `periodFindings` can report them
  // as beyond the template.
  ++periods_[period];
  // A session with no teacher or no subject given is left to the completion text, not asked about
  // here; only given values that are not found count.
  if (!prof.empty() && !teacherFound) teachers_.add(prof);
  if (!asig.empty() && !subjectFound) subjects_.add(nivel + "/" + curso + "/" + asig);
  // A group is only checked when GRUPOST was read and the row names a group. The key is the NIVEL,
  // CURSO and GRUPO triple.
  if (haveGroups_ && !grupo.empty() && !groups_.contains({nivel, curso, grupo}))
    groupsMissing_.add(nivel + "/" + curso + "/" + grupo);
}

std::string SolutionCheck::findings(const std::array<std::string, 21>& start, const std::array<std::string, 21>& end,
                                    const std::string& centre, const std::string& schoolFolder) const {
  std::vector<std::string> lines;
  originFindings(fs_, schoolFolder, centre, lines);
  if (teachers_.sessions > 0)
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionTeachersFmt), teachers_.sessions, listed(teachers_.values)));
  if (subjects_.sessions > 0)
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionSubjectsFmt), subjects_.sessions, listed(subjects_.values)));
  if (groupsMissing_.sessions > 0)
    lines.push_back(
        fmt::format(fmt::runtime(msg::kSolutionGroupsFmt), groupsMissing_.sessions, listed(groupsMissing_.values)));
  if (const auto newer = newerExportTable(fs_))
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionOlderFmt), *newer));
  // With sessions and no time at all in the template, one line about the empty template replaces
  // the per-period lines, which would otherwise list every period.
  if (sessions_ > 0 && emptyTemplate(start, end))
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionEmptyTemplateFmt), centre));
  else
    periodFindings(start, end, centre, lines);
  // An empty result tells `checkSolution` to go on without asking.
  if (lines.empty()) return {};
  std::string text = msg::kSolutionIntro;
  for (const std::string& line : lines) text += "\n" + line;
  text += "\n";
  text += fmt::format(fmt::runtime(msg::kSolutionQuestionFmt), schoolFolder);
  return text;
}

void SolutionCheck::periodFindings(const std::array<std::string, 21>& start, const std::array<std::string, 21>& end,
                                   const std::string& centre, std::vector<std::string>& lines) const {
  // Example: times set for periods 1 to 7 and nothing after that give last = 7.
  int last = 0;  // the template's last period with a time
  for (int h = 1; h <= kPeriods; ++h)
    if (!start[std::size_t(h)].empty() || !end[std::size_t(h)].empty()) last = h;
  std::vector<int> beyond, withoutTimes;
  int beyondSessions = 0, withoutTimesSessions = 0;
  for (const auto& [period, count] : periods_) {
    // With last = 7, sessions in periods 9 or 0 are beyond the template. A session in period 5
    // that has a start time but no end time counts as a period without times.
    if (period < 1 || period > last) {
      beyond.push_back(period);
      beyondSessions += count;
    } else if (start[std::size_t(period)].empty() || end[std::size_t(period)].empty()) {
      withoutTimes.push_back(period);
      withoutTimesSessions += count;
    }
  }
  if (!beyond.empty())
    lines.push_back(
        fmt::format(fmt::runtime(msg::kSolutionPeriodsBeyondFmt), beyondSessions, centre, last, joinedPeriods(beyond)));
  if (!withoutTimes.empty())
    lines.push_back(fmt::format(fmt::runtime(msg::kSolutionPeriodsWithoutTimesFmt), withoutTimesSessions, centre,
                                joinedPeriods(withoutTimes)));
}

}  // namespace th::importing
