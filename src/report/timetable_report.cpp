/*
 * Produces the report page. currentTimetableReport reads names and sessions from the school
 * folder. importReport reads names and the rebuilt sessions from the working copy and the previous
 * sessions from the given folder. Both go through render, which chooses the centre and its hour
 * template, builds the timetables, checks the focus and fills the header. It then calls
 * renderReport, with a diff against the previous sessions when there are any. writeReportFile,
 * reportPathBeside and today are standalone helpers for the caller.
 */
#include "report/timetable_report.h"

#include <fmt/format.h>

#include <ctime>
#include <map>

#include "data/interrupted_runs.h"
#include "data/working_copy.h"
#include "platform/error.h"
#include "report/report_texts.h"

namespace th::report {
namespace {

constexpr const char* kProftPath = "C:\\HXTEMP\\PROFT.DBF";
constexpr const char* kNoSuchTimetableFmt = "El horario no tiene ninguna sesi\xF3n {} '{}'";
constexpr const char* kOfGroup = "del grupo";
constexpr const char* kOfTeacher = "del profesor con DNI";
constexpr const char* kOfRoom = "en el aula";

// The centre asked for, else the one most sessions carry, else the first of centro.
std::string chooseCentre(const std::vector<Session>& sessions, const SchoolNames& names,
                         const std::optional<std::string>& asked) {
  // An asked centre is returned as is, even when no session or centro row has it.
  if (asked) return *asked;
  std::map<std::string, std::size_t> counts;
  for (const Session& s : sessions)
    if (!s.centre.empty()) ++counts[s.centre];
  std::string best;
  std::size_t most = 0;
  // Strict > keeps the first of equal counts in map order. Example: A and B both with 3 sessions
  // gives A.
  for (const auto& [centre, n] : counts)
    if (n > most) best = centre, most = n;
  // Empty when no session carries a centre and centro has no rows or was missing.
  if (best.empty() && !names.centres.empty()) best = names.centres.front();
  return best;
}

void requireFocus(const TimetableSet& set, const Focus& focus) {
  const std::vector<Timetable>& list = focus.owner == Owner::Group     ? set.groups
                                       : focus.owner == Owner::Teacher ? set.teachers
                                                                       : set.rooms;
  for (const Timetable& t : list)
    if (t.code == focus.code) return;
  const char* what = focus.owner == Owner::Group ? kOfGroup : focus.owner == Owner::Teacher ? kOfTeacher : kOfRoom;
  // fmt::runtime is needed because the format text is a runtime pointer, not a literal checked at
  // compile time.
  throw Error(fmt::format(fmt::runtime(kNoSuchTimetableFmt), what, focus.code));
}

std::string render(std::vector<Session> sessions, const std::vector<Session>* previous, const SchoolNames& names,
                   const ReportOptions& options) {
  const std::string centre = chooseCentre(sessions, names, options.centre);
  // Without a template for the centre, buildTimetables gets nullptr and takes period times from
  // the sessions only.
  const auto hours = names.hourTemplates.find(centre);
  TimetableSet set =
      buildTimetables(std::move(sessions), names, hours == names.hourTemplates.end() ? nullptr : &hours->second);
  // An unknown focus code throws Error before any page is rendered.
  if (options.focus) requireFocus(set, *options.focus);
  ReportHeader header;
  header.centreCode = centre;
  if (auto it = names.centreNames.find(centre); it != names.centreNames.end()) header.centreName = it->second;
  header.date = options.date.empty() ? today() : options.date;
  if (!previous) return renderReport(set, names, header, nullptr, options.focus);
  // set.sessions holds the rebuilt sessions after buildTimetables sorted them; the comparison is
  // by class, so their order does not matter.
  const TimetableDiff diff = compareTimetables(*previous, set.sessions, names);
  return renderReport(set, names, header, &diff, options.focus);
}

}  // namespace

std::string currentTimetableReport(files::FileSystem& fs, const std::string& schoolFolder,
                                   const ReportOptions& options) {
  const SchoolNames names = readSchoolNames(fs, {schoolFolder, kProftPath, options.language});
  return render(readSessions(fs, schoolFolder + "\\horgrup.dbf", schoolFolder + "\\horprof.dbf"), nullptr, names,
                options);
}

std::string importReport(files::FileSystem& fs, const std::string& previousFolder, const ReportOptions& options) {
  const std::string working = data::kWorkingFolder;
  const SchoolNames names = readSchoolNames(fs, {working, kProftPath, options.language});
  const std::vector<Session> previous =
      readSessions(fs, previousFolder + "\\horgrup.dbf", previousFolder + "\\horprof.dbf");
  return render(readSessions(fs, working + "\\horgrup.dbf", working + "\\horprof.dbf"), &previous, names, options);
}

void writeReportFile(files::FileSystem& fs, const std::string& path, const std::string& page) {
  // C:\HXTEMP may not exist yet when no export has run.
  const auto cut = path.find_last_of("\\/");
  // cut > 0 skips a path at the root, and the ':' test skips a bare drive. Example: for
  // C:\report.html the folder is C:, which is left alone.
  if (cut != std::string::npos && cut > 0) {
    const std::string folder = path.substr(0, cut);
    if (folder.back() != ':' && !fs.directoryExists(folder)) fs.createDirectories(folder);
  }
  auto file = fs.create(path);
  file->writeAt(0, page.data(), page.size());
  file->close();
}

std::string reportPathBeside(const std::string& backupFolder) {
  std::string folder = backupFolder;
  while (folder.size() > 3 && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
  return folder + data::kBackupReportExtension;
}

std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  // localtime_r fills a caller-owned tm. tm_mon counts from 0 and tm_year from 1900, hence the +1
  // and +1900 below.
  localtime_r(&now, &local);
  return fmt::format("{:02}/{:02}/{:04}", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
}

}  // namespace th::report
