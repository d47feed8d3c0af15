/*
 * Compares two timetables class by class. compareTimetables first pairs DNIs that changed through
 * dniChanges. It then files each current session's placement under its class, with the DNI renamed
 * to the new one, and each rebuilt session's placement under its own class. compareClass runs on
 * each class in key order: exact matches count as unchanged; the same day and period in another
 * room is moved; the rest are paired in time order as moved, and leftovers become removed or
 * added. The three kind counts are tallied from the changes at the end.
 */
#include "report/timetable_diff.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "platform/text/cp1252.h"

namespace th::report {
namespace {

using ClassKey = std::tuple<std::string, std::string, std::int32_t>;  // group, subject, DNI
using Signature = std::set<std::pair<std::string, std::string>>;      // the classes a teacher teaches

// Trims spaces at both ends and upper-cases, so "  Perez " and "PEREZ" compare equal; an all-space
// name becomes empty, and the name test below treats empty as no name.
std::string comparableName(const std::string& name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text::upper(name.substr(first, name.find_last_not_of(' ') - first + 1));
}

std::map<std::int32_t, Signature> signatures(const std::vector<Session>& sessions) {
  std::map<std::int32_t, Signature> result;
  // Every session counts, DNI 0 and teacher periods without group included; the latter add an
  // empty group and subject pair.
  for (const Session& s : sessions) result[s.dni].insert({s.group, s.subject});
  return result;
}

// The DNI pairs of teachers who changed DNI (see the header).
std::vector<DniChange> dniChanges(const std::vector<Session>& current, const std::vector<Session>& rebuilt,
                                  const SchoolNames& names) {
  const auto before = signatures(current), after = signatures(rebuilt);
  std::vector<std::int32_t> gone, appeared;
  // gone may hold DNI 0, while appeared never does.
  for (const auto& [dni, sig] : before)
    if (!after.contains(dni)) gone.push_back(dni);
  for (const auto& [dni, sig] : after)
    if (!before.contains(dni) && dni != 0) appeared.push_back(dni);

  std::vector<DniChange> pairs;
  std::set<std::int32_t> paired;
  // Unique pairs only: a match that could be either of two teachers is no match.
  const auto pairBy = [&](auto same) {
    for (std::int32_t g : gone) {
      if (paired.contains(g)) continue;
      std::vector<std::int32_t> found;
      for (std::int32_t n : appeared)
        if (!paired.contains(n) && same(g, n)) found.push_back(n);
      if (found.size() != 1) continue;
      int rivals = 0;
      for (std::int32_t other : gone)
        if (!paired.contains(other) && same(other, found[0])) ++rivals;
      if (rivals != 1) continue;
      pairs.push_back({g, found[0]});
      paired.insert(g);
      paired.insert(found[0]);
    }
  };
  // The name pass runs first; paired carries over, so a DNI paired by name is out of the signature
  // pass.
  pairBy([&](std::int32_t g, std::int32_t n) {
    const std::string name = comparableName(names.teacherName(g));
    return g != 0 && !name.empty() && name == comparableName(names.teacherName(n));
  });
  // at() cannot throw, as g comes from before and n from after; the class sets must be exactly
  // equal.
  pairBy([&](std::int32_t g, std::int32_t n) { return before.at(g) == after.at(n); });
  std::sort(pairs.begin(), pairs.end(), [](const DniChange& a, const DniChange& b) { return a.from < b.from; });
  return pairs;
}

// Takes out of `a` and `b` the placements both hold, counting them.
std::size_t takeCommon(std::vector<Placement>& a, std::vector<Placement>& b) {
  std::size_t common = 0;
  for (auto it = a.begin(); it != a.end();) {
    auto match = std::find(b.begin(), b.end(), *it);
    if (match == b.end()) {
      ++it;
      continue;
    }
    b.erase(match);
    it = a.erase(it);
    ++common;
  }
  return common;
}

void compareClass(const ClassKey& key, std::vector<Placement> before, std::vector<Placement> after,
                  TimetableDiff& diff) {
  diff.unchanged += takeCommon(before, after);
  const auto change = [&](ChangeKind kind, const Placement& from, const Placement& to) {
    diff.changes.push_back(Change{kind, std::get<0>(key), std::get<1>(key), std::get<2>(key), from, to});
  };
  // Same time, another room.
  for (auto it = before.begin(); it != before.end();) {
    auto match = std::find_if(after.begin(), after.end(),
                              [&](const Placement& p) { return p.day == it->day && p.period == it->period; });
    if (match == after.end()) {
      ++it;
      continue;
    }
    change(ChangeKind::Moved, *it, *match);
    after.erase(match);
    it = before.erase(it);
  }
  // Another time: paired in time order.
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  const std::size_t moves = std::min(before.size(), after.size());
  for (std::size_t i = 0; i < moves; ++i) change(ChangeKind::Moved, before[i], after[i]);
  // A removed change keeps a default-built to, and an added change a default-built from.
  for (std::size_t i = moves; i < before.size(); ++i) change(ChangeKind::Removed, before[i], {});
  for (std::size_t i = moves; i < after.size(); ++i) change(ChangeKind::Added, {}, after[i]);
}

}  // namespace

TimetableDiff compareTimetables(const std::vector<Session>& current, const std::vector<Session>& rebuilt,
                                const SchoolNames& names) {
  TimetableDiff diff;
  diff.dniChanges = dniChanges(current, rebuilt, names);
  std::map<std::int32_t, std::int32_t> renamed;
  for (const DniChange& c : diff.dniChanges) renamed[c.from] = c.to;

  // The ordered map makes changes come out by group, subject, DNI and then by the pairing order
  // within each class.
  std::map<ClassKey, std::pair<std::vector<Placement>, std::vector<Placement>>> classes;
  for (const Session& s : current) {
    const auto it = renamed.find(s.dni);
    const std::int32_t dni = it == renamed.end() ? s.dni : it->second;
    classes[{s.group, s.subject, dni}].first.push_back({s.day, s.period, s.room});
  }
  // Rebuilt sessions already carry the new DNI, so they need no renaming.
  for (const Session& s : rebuilt) classes[{s.group, s.subject, s.dni}].second.push_back({s.day, s.period, s.room});
  for (auto& [key, placements] : classes)
    compareClass(key, std::move(placements.first), std::move(placements.second), diff);

  for (const Change& c : diff.changes) {
    if (c.kind == ChangeKind::Added) ++diff.added;
    if (c.kind == ChangeKind::Removed) ++diff.removed;
    if (c.kind == ChangeKind::Moved) ++diff.moved;
  }
  return diff;
}

}  // namespace th::report
