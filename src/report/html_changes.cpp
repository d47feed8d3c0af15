// The difference on the page: the summary of counts, then the changes per
// teacher and per group.
#include <map>
#include <set>

#include "report/html_parts.h"
#include "report/report_texts.h"

namespace th::report::html {
namespace {

// The day and period name, with the room added through its suffix pattern only when the placement
// has a room.
std::string placeText(const Placement& p, const Naming& naming) {
  std::string text = naming.place(p.day, p.period);
  if (!p.room.empty()) text += f(txt::kRoomSuffixFmt, p.room);
  return text;
}

// One change; `owner` says what the list is about, so it is not repeated.
std::string changeText(const Change& c, Owner owner, const Naming& naming) {
  // A change without a group gets the no-group text instead of a subject name, and no group is
  // added after it.
  std::string text = c.group.empty() ? std::string(txt::kNoGroup) : naming.subject(c.subject);
  // The list's owner is already the heading: the group is repeated only outside the per-group
  // list, and the teacher only outside the per-teacher list.
  if (owner != Owner::Group && !c.group.empty()) text += " \xB7 " + c.group;
  if (owner != Owner::Teacher) text += " \xB7 " + naming.teacher(c.dni);
  text += ": ";
  // A move shows the old place then the new one; an addition or removal shows only the side that
  // exists.
  switch (c.kind) {
    case ChangeKind::Added: return text + placeText(c.to, naming);
    case ChangeKind::Removed: return text + placeText(c.from, naming);
    case ChangeKind::Moved: return text + placeText(c.from, naming) + " \xBB " + placeText(c.to, naming);
  }
  // Reached only for a kind outside the three cases; the text then ends with the colon and no
  // place.
  return text;
}

const char* kindWord(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Added: return txt::kAddedWord;
    case ChangeKind::Removed: return txt::kRemovedWord;
    case ChangeKind::Moved: return txt::kMovedWord;
  }
  return "";
}

// These class names match the stylesheet rules that colour the kind word and the summary's count
// cells.
const char* kindClass(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Added: return "mas";
    case ChangeKind::Removed: return "menos";
    case ChangeKind::Moved: return "mov";
  }
  return "";
}

// Owners come out in the map's key order, by DNI number or by group code, each as a collapsible
// block whose summary shows its change count; title turns a key into heading text, which is
// escaped here.
template <typename Key>
void writeList(std::string& out, const std::map<Key, std::vector<const Change*>>& byOwner, Owner owner,
               const Naming& naming, const auto& title) {
  for (const auto& [key, list] : byOwner) {
    out += "<details><summary>" + escapeHtml(title(key)) + f(" ({})</summary><ul>", list.size());
    for (const Change* c : list)
      out += f("<li class=\"{}\"><b>{}</b> ", kindClass(c->kind), kindWord(c->kind)) +
             escapeHtml(changeText(*c, owner, naming)) + "</li>";
    out += "</ul></details>";
  }
}

}  // namespace

void writeSummary(std::string& out, const TimetableDiff& diff, const Naming& naming) {
  // Sets count distinct teachers and groups among the changes; a change without a group adds only
  // its teacher.
  std::set<std::int32_t> teachers;
  std::set<std::string> groups;
  for (const Change& c : diff.changes) {
    teachers.insert(c.dni);
    if (!c.group.empty()) groups.insert(c.group);
  }
  out += f("<section id=\"resumen\" class=\"pantalla\"><h2>{}</h2><table class=\"cuentas\">", txt::kSummary);
  const auto row = [&](const char* label, std::size_t n, const char* cls) {
    out += f("<tr class=\"{}\"><th>{}</th><td>{}</td></tr>", cls, label, n);
  };
  row(txt::kAdded, diff.added, "mas");
  row(txt::kRemoved, diff.removed, "menos");
  row(txt::kMoved, diff.moved, "mov");
  row(txt::kUnchanged, diff.unchanged, "igual");
  // Rows with an empty class get no colour from the stylesheet.
  row(txt::kTeachersChanged, teachers.size(), "");
  row(txt::kGroupsChanged, groups.size(), "");
  row(txt::kDniChanged, diff.dniChanges.size(), "");
  out += "</table>";
  if (!diff.dniChanges.empty()) {
    out += "<ul>";
    // Each DNI change names the teacher by the new DNI and shows both numbers through the pattern.
    for (const DniChange& c : diff.dniChanges)
      out += "<li>" + escapeHtml(f(txt::kDniChangeFmt, naming.teacher(c.to), c.from, c.to)) + "</li>";
    out += "</ul>";
  }
  if (diff.changes.empty()) out += f("<p>{}</p>", txt::kNoChanges);
  out += "</section>\n";
}

void writeChanges(std::string& out, const TimetableDiff& diff, const Naming& naming) {
  // With no changes the whole section is left out; the summary already says there are none.
  if (diff.changes.empty()) return;
  std::map<std::int32_t, std::vector<const Change*>> byTeacher;
  std::map<std::string, std::vector<const Change*>> byGroup;
  for (const Change& c : diff.changes) {
    // The maps hold pointers into diff.changes, which must outlive them; a change is listed under
    // its teacher, and also under its group when it has one.
    byTeacher[c.dni].push_back(&c);
    if (!c.group.empty()) byGroup[c.group].push_back(&c);
  }
  out += f("<section id=\"cambios\" class=\"pantalla\"><h2>{}</h2><h3>{}</h3>", txt::kChanges, txt::kByTeacher);
  writeList(out, byTeacher, Owner::Teacher, naming, [&](std::int32_t dni) { return naming.teacher(dni); });
  out += f("<h3>{}</h3>", txt::kByGroup);
  writeList(out, byGroup, Owner::Group, naming, [&](const std::string& g) { return f(txt::kGroupFmt, g); });
  out += "</section>\n";
}

}  // namespace th::report::html
