// A timetable's grid (days across, periods down) and the list of clashes.
#include <map>

#include "report/html_parts.h"
#include "report/report_texts.h"

namespace th::report::html {

// An unknown code, or one mapped to an empty name, falls back to the code itself.
std::string Naming::subject(const std::string& code) const {
  auto it = names.subjectNames.find(code);
  return it == names.subjectNames.end() || it->second.empty() ? code : it->second;
}

std::string Naming::teacher(std::int32_t dni) const {
  // DNI 0 means no teacher; an unknown DNI shows as its number, and the abbreviation is put first
  // only when there is one.
  if (dni == 0) return txt::kNoDni;
  const std::string name = names.teacherName(dni);
  if (name.empty()) return f("DNI {}", dni);
  const std::string abbrev = names.abbreviation(dni);
  return abbrev.empty() ? name : f("{} \xB7 {}", abbrev, name);
}

std::string Naming::room(const std::string& code) const {
  auto it = names.roomNames.find(code);
  // The code alone when no name is known; otherwise the code, the separator and the name.
  return it == names.roomNames.end() || it->second.empty() ? code : f("{} \xB7 {}", code, it->second);
}

std::string Naming::owner(const Timetable& t) const {
  switch (t.owner) {
    case Owner::Group: return f(txt::kGroupFmt, t.code);
    case Owner::Teacher: return f(txt::kTeacherFmt, teacher(t.dni));
    case Owner::Room: return f(txt::kRoomFmt, room(t.code));
  }
  // Reached only for an owner outside the three kinds.
  return {};
}

std::string Naming::place(int day, int period) const {
  // A day outside kFirstDay to kLastDay is written as its number, so txt::kDays is not indexed
  // with it.
  const std::string dayName = day >= kFirstDay && day <= kLastDay ? txt::kDays[day] : f("{}", day);
  return f(txt::kPlaceFmt, dayName, f(txt::kPeriodFmt, period));
}

namespace {

// One session in a cell: what the timetable's owner does not already say.
void writeSession(std::string& out, const Session& s, Owner owner, bool clashed, const Naming& naming) {
  out += clashed ? "<div class=\"s x\">" : "<div class=\"s\">";
  // The no-group text appears only when both group and subject are empty; otherwise the subject's
  // name, or its code.
  out += "<b>" + escapeHtml(s.group.empty() && s.subject.empty() ? txt::kNoGroup : naming.subject(s.subject)) + "</b>";
  // Lines the timetable's owner already gives are skipped: no teacher on a teacher's timetable, no
  // room on a room's, no group on a group's; an empty room or group is skipped too.
  if (owner != Owner::Teacher) out += "<i>" + escapeHtml(naming.teacher(s.dni)) + "</i>";
  if (owner != Owner::Room && !s.room.empty()) out += "<i>" + escapeHtml(naming.room(s.room)) + "</i>";
  if (owner != Owner::Group && !s.group.empty()) out += "<i>" + escapeHtml(s.group) + "</i>";
  if (clashed) out += f("<em>{}</em>", txt::kClashMark);
  out += "</div>";
}

void writeHead(std::string& out, const TimetableSet& set) {
  out += f("<thead><tr><th>{}</th>", txt::kPeriod);
  // Each day in set.days indexes txt::kDays directly, so these days must be valid indexes there.
  for (int day : set.days) out += f("<th>{}</th>", txt::kDays[day]);
  out += "</tr></thead>";
}

void writePeriodHeader(std::string& out, const TimetableSet& set, int period) {
  out += f("<th>{}", f(txt::kPeriodFmt, period));
  // The time range is shown when either end is set; a missing end leaves that side blank.
  if (auto it = set.times.find(period); it != set.times.end() && (!it->second.start.empty() || !it->second.end.empty()))
    out += "<small>" + escapeHtml(it->second.start) + "\xA0-\xA0" + escapeHtml(it->second.end) + "</small>";
  out += "</th>";
}

}  // namespace

void writeTimetable(std::string& out, const TimetableSet& set, const Timetable& t, std::size_t number,
                    const Naming& naming, const ReportHeader& header) {
  // Sessions are grouped by day and period, so a cell with two sessions lists both; a pair outside
  // set.days or set.periods is grouped but never written.
  std::map<std::pair<int, int>, std::vector<std::size_t>> cells;
  for (std::size_t i : t.sessions) cells[{set.sessions[i].day, set.sessions[i].period}].push_back(i);

  out += f("<section class=\"horario\" id=\"{}\"><div class=\"cab\"><span>", anchor(number));
  out += escapeHtml(f(txt::kCentreFmt, header.centreCode));
  if (!header.centreName.empty()) out += " \xB7 " + escapeHtml(header.centreName);
  out += "</span><span>" + escapeHtml(f(txt::kDateFmt, header.date)) + "</span></div>";
  out += "<h2>" + escapeHtml(naming.owner(t)) + "</h2><table>";
  writeHead(out, set);
  out += "<tbody>";
  for (int period : set.periods) {
    out += "<tr>";
    writePeriodHeader(out, set, period);
    for (int day : set.days) {
      auto it = cells.find({day, period});
      if (it == cells.end()) {
        out += "<td></td>";
        continue;
      }
      bool clash = false;
      // One clashed session marks the whole cell with class x; each clashed session also gets its
      // own mark inside it.
      for (std::size_t i : it->second) clash = clash || set.clashed[i];
      // Filled cells carry their day and period numbers as data attributes; empty cells carry
      // none.
      out += f("<td class=\"{}\" data-d=\"{}\" data-h=\"{}\">", clash ? "o x" : "o", day, period);
      for (std::size_t i : it->second) writeSession(out, set.sessions[i], t.owner, set.clashed[i], naming);
      out += "</td>";
    }
    out += "</tr>";
  }
  // Each timetable ends with a link back to the index, which the print style hides.
  out += f("</tbody></table><a class=\"volver\" href=\"#indice\">{}</a></section>\n", txt::kBackToIndex);
}

void writeClashes(std::string& out, const TimetableSet& set, const Naming& naming) {
  // The clash count is shown even at zero, and the no-clashes notice follows it.
  out += f("<section id=\"coincidencias\" class=\"pantalla\"><h2>{} ({})</h2><p>{}</p>", txt::kClashes,
           set.clashes.size(), txt::kClashesIntro);
  if (set.clashes.empty()) out += f("<p>{}</p>", txt::kNoClashes);
  out += "<ul>";
  for (const Clash& c : set.clashes) {
    // A clash belongs to a teacher or, in every other case, to a room; that owner's name heads the
    // entry.
    const std::string who = c.owner == Owner::Teacher ? f(txt::kClashTeacherFmt, naming.teacher(c.dni))
                                                      : f(txt::kClashRoomFmt, naming.room(c.code));
    out += "<li><b>" + escapeHtml(who) + "</b>, " + escapeHtml(naming.place(c.day, c.period)) + ":";
    // Each clashing session shows its group and subject, plus what the heading does not give: the
    // room for a teacher's clash and the teacher for a room's.
    for (std::size_t i : c.sessions) {
      const Session& s = set.sessions[i];
      out += " <span class=\"sesion\">" + escapeHtml(s.group.empty() ? txt::kNoGroup : s.group) + " \xB7 " +
             escapeHtml(naming.subject(s.subject));
      if (c.owner == Owner::Teacher && !s.room.empty()) out += " \xB7 " + escapeHtml(naming.room(s.room));
      if (c.owner == Owner::Room) out += " \xB7 " + escapeHtml(naming.teacher(s.dni));
      out += "</span>";
    }
    out += "</li>";
  }
  out += "</ul>";
  // These sessions are listed with their raw day and period numbers through the row pattern, not
  // through Naming::place.
  if (!set.outside.empty()) {
    out += f("<h3>{} ({})</h3><ul>", txt::kOutside, set.outside.size());
    for (std::size_t i : set.outside) {
      const Session& s = set.sessions[i];
      out += "<li>" + escapeHtml(f(txt::kOutsideRowFmt, s.day, s.period)) + ": " + escapeHtml(s.group) + " \xB7 " +
             escapeHtml(naming.subject(s.subject)) + " \xB7 " + escapeHtml(naming.teacher(s.dni)) + "</li>";
    }
    out += "</ul>";
  }
  out += "</section>\n";
}

}  // namespace th::report::html
