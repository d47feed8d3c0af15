/*
 * Reads the exchange tables and the centre's hour template into one ExchangeSchool.
 * readExchangeSchool reads the periods first, then subjects from ASIGNOMT, teachers from PROFT,
 * rooms from AULAT and groups from GRUPOST. Each list drops duplicates through a set or map but
 * keeps the order in which values were first seen. ASIGT rows are then folded into lessons keyed
 * by subject and group index, which also adds any subject, teacher or group that only ASIGT names.
 * Lessons hold indices into school.groups, so groups must keep their order once read.
 */
#include "fet/exchange_school.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "platform/table/table.h"

namespace th::fet {
namespace {

using GroupKey = std::tuple<std::string, std::string, std::string>;

void openReadOnly(table::Table& t, const char* path) {
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
}

// Appends `value` unless it is already listed.
void addDistinct(std::vector<std::string>& list, std::set<std::string>& seen, const std::string& value) {
  // insert's second is true only for a value not seen before, so the vector keeps first-seen order
  // while the set answers membership.
  if (seen.insert(value).second) list.push_back(value);
}

// The template's periods as the hour review collects them: the centre's rows
// with a number from 1 to 20, a later non-empty time overriding an earlier one.
void readPeriods(files::FileSystem& fs, ExchangeSchool& school) {
  table::Table lhortipo(fs);
  openReadOnly(lhortipo, kLhortipoPath);
  table::Field* turno = lhortipo.FindField("TURNO");
  // FindField gives null when lhortipo has no TURNO column; the flag tells the FET writer whether
  // period shifts can be used at all.
  school.periodsHaveShifts = turno != nullptr;
  // Keyed by number, so rows of other numbers stay apart, rows with the same number merge into one
  // Period, and the result comes out ascending.
  std::map<int, Period> periods;
  for (lhortipo.First(); !lhortipo.Eof(); lhortipo.Next()) {
    if (lhortipo.FieldByName("CODCEN").AsString() != school.centre) continue;
    const int n = lhortipo.FieldByName("Numhora").AsInteger();
    if (n < 1 || n > 20) continue;
    Period& p = periods[n];
    p.number = n;
    // Only the first five characters are kept, e.g. "10:00:00" becomes "10:00". An empty value
    // leaves an earlier row's time in place.
    if (std::string desde = lhortipo.FieldByName("Desde").AsString(); !desde.empty()) p.start = desde.substr(0, 5);
    if (std::string hasta = lhortipo.FieldByName("Hasta").AsString(); !hasta.empty()) p.end = hasta.substr(0, 5);
    // TURNO is read only when the column exists; turno stays bound to the current record as the
    // cursor moves.
    if (turno != nullptr)
      if (std::string shift = turno->AsString(); !shift.empty()) p.shift = shift;
  }
  // The map iterates in ascending number, which gives school.periods its documented order.
  for (auto& [n, p] : periods) school.periods.push_back(p);
}

}  // namespace

// The class's week is its longest row, e.g. rows of 3 and 2 sessions give 3. A lesson with no
// members gives 0.
int Lesson::sessions() const {
  int most = 0;
  for (const Member& m : members) most = std::max(most, m.sessions);
  return most;
}

// Session k belongs to each row with more than k sessions. With rows of 3 and 2 and k = 2 (the
// third session), only the 3-session row is returned.
std::vector<const Member*> Lesson::membersOf(int k) const {
  std::vector<const Member*> out;
  for (const Member& m : members)
    if (m.sessions > k) out.push_back(&m);
  return out;
}

// Keeps member order, skips empty teachers and lists a teacher who appears on two rows only once.
std::vector<std::string> Lesson::teachersOf(int k) const {
  std::vector<std::string> out;
  for (const Member* m : membersOf(k))
    if (!m->prof.empty() && std::find(out.begin(), out.end(), m->prof) == out.end()) out.push_back(m->prof);
  return out;
}

// Sums each lesson's longest row, not every row: a split class with two rows of 3 counts 3.
std::size_t ExchangeSchool::sessionCount() const {
  std::size_t n = 0;
  for (const Lesson& l : lessons) n += std::size_t(l.sessions());
  return n;
}

// Groups without a shift are skipped; the rest are listed in first-seen order.
std::vector<std::string> ExchangeSchool::groupShifts() const {
  std::vector<std::string> out;
  std::set<std::string> seen;
  for (const Group& g : groups)
    if (!g.shift.empty()) addDistinct(out, seen, g.shift);
  return out;
}

// For example curso "1", nivel "ESO", grupo "A" and shift "M" give "1ESO A (M)".
std::string groupLabel(const Group& g) {
  std::string label = g.curso + g.nivel + " " + g.grupo;
  if (!g.shift.empty()) label += " (" + g.shift + ")";
  return label;
}

ExchangeSchool readExchangeSchool(files::FileSystem& fs, const std::string& centre) {
  ExchangeSchool school;
  school.centre = centre;
  readPeriods(fs, school);

  std::set<std::string> subjects, teachers, rooms;
  {
    table::Table asignomt(fs);
    openReadOnly(asignomt, kAsignomtPath);
    for (asignomt.First(); !asignomt.Eof(); asignomt.Next()) {
      const std::string cod = asignomt.FieldByName("COD").AsString();
      // A repeated COD keeps its first NOMBRE. Pushing both vectors together keeps subjects and
      // subjectNames parallel by index.
      if (subjects.insert(cod).second) {
        school.subjects.push_back(cod);
        school.subjectNames.push_back(asignomt.FieldByName("NOMBRE").AsString());
      }
    }
  }
  {
    table::Table proft(fs);
    openReadOnly(proft, kProftPath);
    for (proft.First(); !proft.Eof(); proft.Next())
      addDistinct(school.teachers, teachers, proft.FieldByName("ABREV").AsString());
  }
  {
    table::Table aulat(fs);
    openReadOnly(aulat, kAulatPath);
    for (aulat.First(); !aulat.Eof(); aulat.Next())
      addDistinct(school.rooms, rooms, aulat.FieldByName("ABREV").AsString());
  }
  // Maps (nivel, curso, grupo) to the group's index in school.groups; the ASIGT pass below uses it
  // to find or add groups.
  std::map<GroupKey, std::size_t> groups;
  {
    table::Table grupost(fs);
    openReadOnly(grupost, kGrupostPath);
    for (grupost.First(); !grupost.Eof(); grupost.Next()) {
      Group g{grupost.FieldByName("NIVEL").AsString(), grupost.FieldByName("CURSO").AsString(),
              grupost.FieldByName("GRUPO").AsString(), grupost.FieldByName("TURNO").AsString(),
              grupost.FieldByName("ABREV").AsString()};
      // The same group under two shifts is one group of students: the first
      // shift listed is its own.
      if (groups.emplace(GroupKey{g.nivel, g.curso, g.grupo}, school.groups.size()).second)
        school.groups.push_back(std::move(g));
    }
  }

  table::Table asigt(fs);
  openReadOnly(asigt, kAsigtPath);
  // A lesson is a subject plus an optional group index, so ASIGT rows without any group merge by
  // subject alone.
  std::map<std::pair<std::string, std::optional<std::size_t>>, std::size_t> lessons;
  for (asigt.First(); !asigt.Eof(); asigt.Next()) {
    const std::string asig = asigt.FieldByName("CASIG").AsString();
    const std::string prof = asigt.FieldByName("CPROF").AsString();
    const GroupKey key{asigt.FieldByName("NIVEL").AsString(), asigt.FieldByName("CURSO").AsString(),
                       asigt.FieldByName("GRUPO").AsString()};
    const std::string sesiones = asigt.FieldByName("SESIONES").AsString();
    // The weekly count is the number of '1' characters in SESIONES; any other character counts for
    // nothing.
    const int count = int(std::count(sesiones.begin(), sesiones.end(), '1'));

    std::optional<std::size_t> group;
    // Only when NIVEL, CURSO and GRUPO are all empty does the row belong to no group.
    if (!(std::get<0>(key).empty() && std::get<1>(key).empty() && std::get<2>(key).empty())) {
      // An existing key returns its index. A new group takes CGRUP as its abrev and gets no shift.
      auto [at, added] = groups.emplace(key, school.groups.size());
      if (added)
        school.groups.push_back(
            Group{std::get<0>(key), std::get<1>(key), std::get<2>(key), {}, asigt.FieldByName("CGRUP").AsString()});
      group = at->second;
    }
    // A subject that only ASIGT names gets an empty name, so subjectNames stays parallel to
    // subjects.
    if (subjects.insert(asig).second) {
      school.subjects.push_back(asig);
      school.subjectNames.emplace_back();
    }
    // An empty CPROF is not listed as a teacher but still becomes a member below.
    if (!prof.empty()) addDistinct(school.teachers, teachers, prof);
    auto [at, added] = lessons.emplace(std::pair{asig, group}, school.lessons.size());
    if (added) school.lessons.push_back(Lesson{asig, group, {}});
    // Every row becomes its own member, even a repeated teacher, each with its own session count.
    school.lessons[at->second].members.push_back(Member{prof, count});
  }
  return school;
}

}  // namespace th::fet
