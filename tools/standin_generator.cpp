// The STAND-IN timetable generator (not part of the product; see the header).
//
// Greedy placement: assignments are taken in a shuffled order, and each of an
// assignment's class periods tries the week's slots in a shuffled order,
// first on a day the assignment does not use yet (so that a subject spreads
// over the week, as a real timetable would), then on any day. A slot is taken
// when the teacher and the group are free there and a room is free; rooms are
// tried in a shuffled order too. Busy slots are kept as one bit set per
// teacher, group and room, so a school costs a few passes over small sets.
#include "standin_generator.h"

#include <fmt/format.h>

#include <algorithm>
#include <bitset>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/error.h"
#include "platform/table/table.h"

namespace th::tools {
namespace {

using table::FieldDef;
using table::FieldKind;
using table::Table;

constexpr int kMaxSlots = kStandinDays * 7;
using Week = std::bitset<kMaxSlots>;

constexpr const char* kBadPeriods =
    "El generador de prueba admite 6 o 7 horas al d\xED"
    "a, no {}";

struct Assignment {
  std::string asig, prof, nivel, curso, grupo;
  int count = 0;  // class periods a week
};

struct Placement {
  std::size_t assignment;
  int slot;
  std::string room;
};

void openExchange(Table& t, const char* path) {
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
}

std::vector<Assignment> readAssignments(files::FileSystem& fs) {
  Table asigt(fs);
  openExchange(asigt, kStandinAsigt);
  std::vector<Assignment> all;
  for (asigt.First(); !asigt.Eof(); asigt.Next()) {
    Assignment a{asigt.FieldByName("CASIG").AsString(), asigt.FieldByName("CPROF").AsString(),
                 asigt.FieldByName("NIVEL").AsString(), asigt.FieldByName("CURSO").AsString(),
                 asigt.FieldByName("GRUPO").AsString()};
    const std::string sesiones = asigt.FieldByName("SESIONES").AsString();
    a.count = int(std::count(sesiones.begin(), sesiones.end(), '1'));
    all.push_back(std::move(a));
  }
  asigt.Close();
  return all;
}

std::vector<std::string> readRooms(files::FileSystem& fs) {
  Table aulat(fs);
  openExchange(aulat, kStandinAulat);
  std::vector<std::string> rooms;
  for (aulat.First(); !aulat.Eof(); aulat.Next()) rooms.push_back(aulat.FieldByName("ABREV").AsString());
  aulat.Close();
  return rooms;
}

class Planner {
 public:
  Planner(std::vector<std::string> rooms, int periods, unsigned seed)
      : rooms_(std::move(rooms)), slots_(kStandinDays * periods), periods_(periods), rng_(seed) {}

  // Places the assignment's class periods; returns how many it could not place.
  std::size_t place(std::size_t index, const Assignment& a, std::vector<Placement>& out) {
    Week& teacher = busy(teachers_, a.prof);
    Week& group = busy(groups_, a.nivel + '\x1F' + a.curso + '\x1F' + a.grupo);
    const bool hasGroup = !(a.nivel.empty() && a.curso.empty() && a.grupo.empty());
    std::vector<int> order(static_cast<std::size_t>(slots_));
    for (int s = 0; s < slots_; ++s) order[std::size_t(s)] = s;
    std::size_t missed = 0;
    std::vector<bool> dayUsed(kStandinDays, false);
    for (int n = 0; n < a.count; ++n) {
      std::shuffle(order.begin(), order.end(), rng_);
      std::optional<Placement> found;
      for (int pass = 0; pass < 2 && !found; ++pass)
        for (int slot : order) {
          if (pass == 0 && dayUsed[std::size_t(slot / periods_)]) continue;
          if ((!a.prof.empty() && teacher[std::size_t(slot)]) || (hasGroup && group[std::size_t(slot)])) continue;
          if (std::optional<std::string> room = freeRoom(slot)) {
            found = Placement{index, slot, *room};
            break;
          }
        }
      if (!found) {
        ++missed;
        continue;
      }
      const auto bit = std::size_t(found->slot);
      if (!a.prof.empty()) teacher.set(bit);
      if (hasGroup) group.set(bit);
      if (!found->room.empty()) roomsBusy_[found->room].set(bit);
      dayUsed[std::size_t(found->slot / periods_)] = true;
      out.push_back(std::move(*found));
    }
    return missed;
  }

 private:
  static Week& busy(std::unordered_map<std::string, Week>& map, const std::string& key) { return map[key]; }

  // A room free at that slot (the empty text when the school lists no rooms),
  // or nothing.
  std::optional<std::string> freeRoom(int slot) {
    if (rooms_.empty()) return std::string();
    std::shuffle(rooms_.begin(), rooms_.end(), rng_);
    for (const std::string& room : rooms_)
      if (!roomsBusy_[room][std::size_t(slot)]) return room;
    return std::nullopt;
  }

  std::vector<std::string> rooms_;
  int slots_, periods_;
  std::mt19937 rng_;
  std::unordered_map<std::string, Week> teachers_, groups_, roomsBusy_;
};

void writeSoluc(files::FileSystem& fs, const std::vector<Assignment>& assignments,
                const std::vector<Placement>& placements, int periods) {
  Table soluc(fs);
  soluc.setTableName(kStandinSoluc);
  soluc.FieldDefs = {FieldDef{"DIA", FieldKind::Numeric, 1},  FieldDef{"HORA", FieldKind::Numeric, 2},
                     FieldDef{"AULA", FieldKind::String, 4},  FieldDef{"PROF", FieldKind::String, 4},
                     FieldDef{"NIVEL", FieldKind::String, 5}, FieldDef{"CURSO", FieldKind::String, 3},
                     FieldDef{"ASIG", FieldKind::String, 4},  FieldDef{"GRUPO", FieldKind::String, 2}};
  soluc.CreateTable();
  soluc.Open();
  for (const Placement& p : placements) {
    const Assignment& a = assignments[p.assignment];
    soluc.Append();
    soluc.FieldByName("DIA").SetAsInteger(1 + p.slot / periods);
    soluc.FieldByName("HORA").SetAsInteger(1 + p.slot % periods);
    soluc.FieldByName("AULA").SetAsString(p.room);
    soluc.FieldByName("PROF").SetAsString(a.prof);
    soluc.FieldByName("NIVEL").SetAsString(a.nivel);
    soluc.FieldByName("CURSO").SetAsString(a.curso);
    soluc.FieldByName("ASIG").SetAsString(a.asig);
    soluc.FieldByName("GRUPO").SetAsString(a.grupo);
    soluc.Post();
  }
  soluc.Close();
}

}  // namespace

StandinResult writeStandinSolution(files::FileSystem& fs, unsigned seed, int periods) {
  if (periods != 6 && periods != 7) throw Error(fmt::format(kBadPeriods, periods));
  const std::vector<Assignment> assignments = readAssignments(fs);
  Planner planner(readRooms(fs), periods, seed);

  // Shuffled for placing, so no group or teacher is always served last; the
  // rows are then written back in ASIGT order.
  std::vector<std::size_t> order(assignments.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), std::mt19937(seed));
  std::vector<Placement> placements;
  StandinResult result;
  for (std::size_t i : order) result.leftOut += planner.place(i, assignments[i], placements);
  std::stable_sort(placements.begin(), placements.end(),
                   [](const Placement& a, const Placement& b) { return a.assignment < b.assignment; });
  result.placed = placements.size();
  writeSoluc(fs, assignments, placements, periods);
  return result;
}

}  // namespace th::tools
