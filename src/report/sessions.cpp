/*
 * Reads horgrup and horprof into one list of Session. horprof is read first: each of its rows
 * becomes a session without group, and its position is queued under its DNI, day and period. Each
 * horgrup row then takes the front of its slot's queue, getting that row's room and any times it
 * lacks, and marks the row taken. The result holds the horgrup rows in stored order, then every
 * untaken horprof row in stored order.
 */
#include "report/sessions.h"

#include <deque>
#include <map>
#include <tuple>

#include "platform/table/table.h"

namespace th::report {
namespace {

using SlotKey = std::tuple<std::int32_t, int, int>;  // DNI, day, period

// A table opened for reading, or nullptr when its file does not exist.
std::unique_ptr<table::Table> openIfPresent(files::FileSystem& fs, const std::string& path) {
  // An absent file yields nullptr, which readSessions treats as a table with no rows.
  if (!fs.fileExists(path)) return nullptr;
  auto t = std::make_unique<table::Table>(fs);
  t->setTableName(path);
  t->setReadOnly(true);
  t->Open();
  return t;
}

// A field that FindField did not find is null here and reads as empty text.
std::string textOf(table::Field* field) { return field ? field->AsString() : std::string(); }

// horprof's rows as sessions without group, and for each slot the rows in
// stored order, for horgrup to take.
std::vector<Session> teacherRows(table::Table& horprof, std::map<SlotKey, std::deque<std::size_t>>& bySlot) {
  std::vector<Session> rows;
  table::Field& diasem = horprof.FieldByName("Diasem");
  table::Field& numhora = horprof.FieldByName("Numhora");
  table::Field& dni = horprof.FieldByName("dni");
  // Optional columns are looked up with FindField and may be null; the required ones go through
  // FieldByName.
  table::Field* ocupa = horprof.FindField("Ocupa");
  table::Field* codcen = horprof.FindField("Codcen");
  table::Field* horad = horprof.FindField("Horad");
  table::Field* horah = horprof.FindField("Horah");
  for (horprof.First(); !horprof.Eof(); horprof.Next()) {
    Session s;
    s.day = diasem.AsInteger();
    s.period = numhora.AsInteger();
    s.dni = dni.AsInteger();
    s.room = textOf(ocupa);
    s.centre = textOf(codcen);
    s.start = textOf(horad);
    s.end = textOf(horah);
    // The index is taken before the push, so it equals the row's position in rows.
    bySlot[{s.dni, s.day, s.period}].push_back(rows.size());
    rows.push_back(std::move(s));
  }
  return rows;
}

}  // namespace

std::vector<Session> readSessions(files::FileSystem& fs, const std::string& horgrupPath,
                                  const std::string& horprofPath) {
  std::map<SlotKey, std::deque<std::size_t>> bySlot;
  std::vector<Session> teacherOnly;
  if (auto horprof = openIfPresent(fs, horprofPath)) teacherOnly = teacherRows(*horprof, bySlot);
  // One flag per horprof row; a row left false at the end is kept as a teacher's period without
  // group.
  std::vector<bool> taken(teacherOnly.size(), false);

  std::vector<Session> sessions;
  if (auto horgrup = openIfPresent(fs, horgrupPath)) {
    table::Field& diasem = horgrup->FieldByName("Diasem");
    table::Field& numhora = horgrup->FieldByName("Numhora");
    table::Field& dni = horgrup->FieldByName("dni");
    table::Field& codgrup = horgrup->FieldByName("codgrup");
    table::Field& codasig = horgrup->FieldByName("codasig");
    table::Field* codcen = horgrup->FindField("Codcen");
    table::Field* desde = horgrup->FindField("Hordiades");
    table::Field* hasta = horgrup->FindField("Hordiahas");
    // Some schools keep the room in horgrup too; it serves when no teacher row pairs.
    table::Field* codaula = horgrup->FindField("Codaula");
    for (horgrup->First(); !horgrup->Eof(); horgrup->Next()) {
      Session s;
      s.day = diasem.AsInteger();
      s.period = numhora.AsInteger();
      s.dni = dni.AsInteger();
      s.group = codgrup.AsString();
      s.subject = codasig.AsString();
      s.centre = textOf(codcen);
      s.start = textOf(desde);
      s.end = textOf(hasta);
      s.room = textOf(codaula);
      // Example: horprof rows 3 and 7 share DNI, day and period. The first horgrup row of that
      // slot takes row 3 and the second takes row 7. A third finds the queue empty and keeps its
      // own Codaula.
      if (auto it = bySlot.find({s.dni, s.day, s.period}); it != bySlot.end() && !it->second.empty()) {
        const std::size_t row = it->second.front();
        it->second.pop_front();
        taken[row] = true;
        // A horprof room replaces horgrup's Codaula only when it is not empty; times stay
        // horgrup's and are only filled in where horgrup left them empty.
        if (!teacherOnly[row].room.empty()) s.room = teacherOnly[row].room;
        if (s.start.empty()) s.start = teacherOnly[row].start;
        if (s.end.empty()) s.end = teacherOnly[row].end;
      }
      sessions.push_back(std::move(s));
    }
  }
  for (std::size_t i = 0; i < teacherOnly.size(); ++i)
    if (!taken[i]) sessions.push_back(std::move(teacherOnly[i]));
  return sessions;
}

}  // namespace th::report
