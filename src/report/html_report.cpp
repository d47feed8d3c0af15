/*
 * Builds the whole report page as one code page 1252 string and converts it to UTF-8 once, at the
 * end. renderReport keeps the timetables the optional focus selects, then writes the head with the
 * embedded style, the header and the summary when a diff is given. It follows with the index, the
 * clashes and the per-owner changes, then every kept timetable, and finally the script. The index
 * and the timetables number the kept timetables in the same order (groups, teachers, rooms), so
 * each index link reaches the section with the matching anchor.
 */
#include "report/html_report.h"

#include "platform/text/cp1252.h"
#include "report/html_parts.h"
#include "report/report_texts.h"

namespace th::report {

namespace html {

// Screen: the index and the lists first, the timetables after them. Print:
// the timetables only, each on its own A4 landscape page.
const char* const kStyle = R"css(
*{box-sizing:border-box}
body{font-family:"Liberation Sans",Arial,Helvetica,sans-serif;margin:1.5em;color:#1b1b1b;background:#fff}
h1{font-size:1.5em;margin:0 0 .2em}
h2{font-size:1.15em;margin:.6em 0 .3em}
h3{font-size:1em;margin:.8em 0 .3em}
header p{margin:.1em 0;color:#444}
.pantalla{max-width:72em}
#buscar{font-size:1em;padding:.35em .5em;width:24em;max-width:100%;margin:.3em 0 .6em}
#indice ul{columns:16em;margin:.2em 0 .8em;padding-left:1.2em}
#indice li[hidden]{display:none}
#indice .vacio{color:#8a1c1c}
table.cuentas{border-collapse:collapse;margin:.3em 0}
table.cuentas th{text-align:left;font-weight:normal;padding:.15em 1.5em .15em .4em}
table.cuentas td{text-align:right;font-weight:bold;padding:.15em .4em}
tr.mas td,li.mas b{color:#17692b}
tr.menos td,li.menos b{color:#a11d1d}
tr.mov td,li.mov b{color:#8a5a00}
details{margin:.15em 0}
summary{cursor:pointer}
#coincidencias li{margin:.2em 0}
.sesion{background:#fdecea;border-radius:3px;padding:0 .3em;margin-left:.2em}
.horario{margin:2em 0 1em;border-top:3px solid #2c5d8a;padding-top:.5em}
.cab{display:flex;justify-content:space-between;font-size:.85em;color:#444}
.horario table{border-collapse:collapse;width:100%;table-layout:fixed}
.horario th,.horario td{border:1px solid #9aa7b4;padding:.2em .3em;vertical-align:top}
.horario thead th{background:#2c5d8a;color:#fff}
.horario thead th:first-child{width:6.5em}
.horario tbody th{background:#eef2f6;text-align:left}
.horario th small{display:block;font-weight:normal;font-size:.8em}
.s{font-size:.82em;line-height:1.2;overflow-wrap:anywhere}
.s+.s{border-top:1px dashed #9aa7b4;margin-top:.15em;padding-top:.15em}
.s b,.s i{display:block;font-style:normal}
.s i{color:#333}
td.x{background:#fdecea}
.s em{display:block;color:#a11d1d;font-style:normal;font-weight:bold}
.volver{font-size:.8em}
@page{size:A4 landscape;margin:9mm}
@media print{
 body{margin:0;font-size:9pt}
 .pantalla,.volver{display:none!important}
 .horario{margin:0;border-top:0;padding:0;break-after:page;page-break-after:always;break-inside:avoid}
 .horario:last-child{break-after:auto;page-break-after:auto}
 .horario h2{margin:.2em 0 .4em}
 .s{font-size:7.5pt}
 .horario thead th{background:#ddd;color:#000}
 td.x{background:none;outline:2px solid #000}
}
)css";

// The search box filters the index; the last line marks a page whose script ran.
const char* const kScript = R"js(
(function(){
 var box=document.getElementById('buscar');
 function plain(s){return s.normalize('NFD').replace(/[\u0300-\u036f]/g,'').toLowerCase();}
 if(box){box.addEventListener('input',function(){
  var q=plain(box.value.trim()),shown=0;
  document.querySelectorAll('#indice li').forEach(function(li){
   var hit=q===''||plain(li.textContent).indexOf(q)>=0;li.hidden=!hit;if(hit)shown++;});
  document.getElementById('vacio').hidden=shown>0;
 });}
 document.body.setAttribute('data-listo','1');
})();
)js";

}  // namespace html

namespace {

using html::f;

// With no focus every timetable is kept; with one, only those whose owner kind and code both
// match.
bool focused(const Timetable& t, const std::optional<Focus>& focus) {
  return !focus || (focus->owner == t.owner && focus->code == t.code);
}

void writeIndexList(std::string& out, const char* title, const std::vector<const Timetable*>& list, std::size_t first,
                    const html::Naming& naming) {
  // An empty list writes no heading at all.
  if (list.empty()) return;
  out += f("<h3>{} ({})</h3><ul>", title, list.size());
  // first counts the timetables listed before this list, so entry i links to anchor first + i, the
  // number writeTimetable gives it; e.g. with 5 groups the third teacher links to t7.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const Timetable& t = *list[i];
    std::string label = t.code;
    if (t.owner == Owner::Teacher)
      label = t.dni == 0 ? naming.teacher(0) : f("{} (DNI {})", naming.teacher(t.dni), t.dni);
    // Rooms show the code, with the name added when one is known.
    if (t.owner == Owner::Room) label = naming.room(t.code);
    out += f("<li><a href=\"#{}\">", html::anchor(first + i)) + escapeHtml(label) + "</a></li>";
  }
  out += "</ul>";
}

}  // namespace

std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Works byte by byte, which fits single-byte code page 1252 text; any other byte is copied
  // unchanged.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string renderReport(const TimetableSet& set, const SchoolNames& names, const ReportHeader& header,
                         const TimetableDiff* diff, const std::optional<Focus>& focus) {
  const html::Naming naming{names};
  std::vector<const Timetable*> groups, teachers, rooms;
  for (const Timetable& t : set.groups)
    if (focused(t, focus)) groups.push_back(&t);
  for (const Timetable& t : set.teachers)
    if (focused(t, focus)) teachers.push_back(&t);
  for (const Timetable& t : set.rooms)
    if (focused(t, focus)) rooms.push_back(&t);

  std::string out;
  // A size estimate to limit reallocation: 4096 plus 600 bytes for each session in the set, shown
  // or not.
  out.reserve(4096 + set.sessions.size() * 600);
  const char* title = diff ? txt::kTitleWithChanges : txt::kTitle;
  // The content security policy permits no fetches and only inline style and script, which keeps
  // the page self-contained.
  out +=
      "<!DOCTYPE html>\n<html lang=\"es\"><head><meta charset=\"utf-8\">"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'; "
      "script-src 'unsafe-inline'\"><meta name=\"viewport\" content=\"width=device-width\">";
  out += f("<title>{} ", title) + escapeHtml(header.centreCode) + "</title><style>" + html::kStyle +
         "</style></head><body>\n";
  out += f("<header class=\"pantalla\"><h1>{}</h1><p>", title) + escapeHtml(f(txt::kCentreFmt, header.centreCode));
  // The centre name is optional; without it the line ends at the code.
  if (!header.centreName.empty()) out += " \xB7 " + escapeHtml(header.centreName);
  out += "</p><p>" + escapeHtml(f(txt::kDateFmt, header.date)) + "</p></header>\n";
  // The summary comes before the index, and only when a comparison was given.
  if (diff) html::writeSummary(out, *diff, naming);

  // The not-found paragraph starts hidden; the script shows it when a search hides every index
  // entry.
  out +=
      f("<nav id=\"indice\" class=\"pantalla\"><h2>{}</h2><input id=\"buscar\" type=\"search\" placeholder=\"{}\" "
        "aria-label=\"{}\"><p id=\"vacio\" class=\"vacio\" hidden>{}</p>",
        txt::kIndex, txt::kSearch, txt::kSearch, txt::kNothingFound);
  // Said when the focus or the set leaves nothing to index.
  if (groups.empty() && teachers.empty() && rooms.empty()) out += f("<p>{}</p>", txt::kNoTimetables);
  writeIndexList(out, txt::kGroups, groups, 0, naming);
  writeIndexList(out, txt::kTeachers, teachers, groups.size(), naming);
  writeIndexList(out, txt::kRooms, rooms, groups.size() + teachers.size(), naming);
  if (!names.missing.empty()) {
    out += f("<p>{}: ", txt::kMissingTables);
    // Each entry of names.missing is escaped and joined with commas after the heading.
    for (std::size_t i = 0; i < names.missing.size(); ++i) out += (i ? ", " : "") + escapeHtml(names.missing[i]);
    out += "</p>";
  }
  out += "</nav>\n";
  // Clashes cover the whole set, even when a focus narrows the index and the timetables.
  html::writeClashes(out, set, naming);
  if (diff) html::writeChanges(out, *diff, naming);

  out += "<main>\n";
  // number runs across the three lists in the order writeIndexList used, keeping anchors and links
  // in step.
  std::size_t number = 0;
  for (const auto* list : {&groups, &teachers, &rooms})
    for (const Timetable* t : *list) html::writeTimetable(out, set, *t, number++, naming, header);
  // The script is last in the body, so the search box and index entries it looks up already exist
  // when it runs.
  out += "</main>\n<script>" + std::string(html::kScript) + "</script>\n</body></html>\n";
  // The single conversion: every piece above, style and script included, is code page 1252.
  return text::cp1252ToUtf8(out);
}

}  // namespace th::report
