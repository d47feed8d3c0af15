/*
 * Builds SchoolNames from the school's dbf tables. readSchoolNames reads teachers, then rooms and
 * subjects, then centres and period times. Each table goes through walk, which opens it read-only
 * and hands it to a row loop, or only records its path in missing when the file is absent. Every
 * map is filled with try_emplace, so for a key the first row read wins; as profesor is read before
 * PROFT, profesor's name wins for a DNI both tables hold. The abbreviation and teacherName lookups
 * then serve the report.
 */
#include "report/school_names.h"

#include <functional>
#include <memory>

#include "platform/table/table.h"

namespace th::report {
namespace {

// Walks a table that exists; records its path as missing otherwise.
void walk(files::FileSystem& fs, const std::string& path, std::vector<std::string>& missing,
          const std::function<void(table::Table&)>& rows) {
  // Only absence is checked here; a table that exists but cannot be opened throws out of Open and
  // stops the whole read.
  if (!fs.fileExists(path)) {
    missing.push_back(path);
    return;
  }
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  // The table is opened before the callback runs, so the callback can take its fields and loop
  // from First.
  t.Open();
  rows(t);
}

void readTeachers(files::FileSystem& fs, const NameSources& src, SchoolNames& names) {
  walk(fs, src.folder + "\\profesor.dbf", names.missing, [&](table::Table& t) {
    table::Field& name = t.FieldByName("Apenomprof");
    table::Field& dni = t.FieldByName("Dni");
    // DNI 0 means no DNI: it names nobody.
    for (t.First(); !t.Eof(); t.Next())
      if (const std::int32_t number = dni.AsInteger(); number != 0)
        names.teacherNames.try_emplace(number, name.AsString());
  });
  walk(fs, src.proft, names.missing, [&](table::Table& t) {
    table::Field& abrev = t.FieldByName("ABREV");
    table::Field& dni = t.FieldByName("DNI");
    table::Field& nombre = t.FieldByName("NOMBRE");
    for (t.First(); !t.Eof(); t.Next()) {
      const std::int32_t number = dni.AsInteger();
      if (number == 0) continue;
      // A second PROFT row with the same DNI keeps the first row's abbreviation.
      names.teacherAbbrevs.try_emplace(number, abrev.AsString());
      // A DNI typed in the teacher review is in PROFT only.
      names.teacherNames.try_emplace(number, nombre.AsString());
    }
  });
}

void readRoomsAndSubjects(files::FileSystem& fs, const NameSources& src, SchoolNames& names) {
  walk(fs, src.folder + "\\aulas.dbf", names.missing, [&](table::Table& t) {
    table::Field& code = t.FieldByName("Codaula");
    table::Field& name = t.FieldByName("Litaula");
    for (t.First(); !t.Eof(); t.Next()) names.roomNames.try_emplace(code.AsString(), name.AsString());
  });
  walk(fs, src.folder + "\\asignat.dbf", names.missing, [&](table::Table& t) {
    table::Field& code = t.FieldByName("Codasig");
    // Only the exact text CASTELLANO picks Cliteasig; any other language, the default included,
    // reads Vliteasig.
    table::Field& name = t.FieldByName(src.language == "CASTELLANO" ? "Cliteasig" : "Vliteasig");
    for (t.First(); !t.Eof(); t.Next()) names.subjectNames.try_emplace(code.AsString(), name.AsString());
  });
}

void readCentres(files::FileSystem& fs, const NameSources& src, SchoolNames& names) {
  walk(fs, src.folder + "\\centro.dbf", names.missing, [&](table::Table& t) {
    table::Field& code = t.FieldByName("Codcen");
    // The name field is looked up as Denom and then as Nombre; with neither present, each centre
    // gets an empty name.
    table::Field* name = t.FindField("Denom");
    if (name == nullptr) name = t.FindField("Nombre");
    for (t.First(); !t.Eof(); t.Next()) {
      // Kept in stored order with repeats, so centres.front() is the first row of centro, which
      // chooseCentre falls back on.
      names.centres.push_back(code.AsString());
      names.centreNames.try_emplace(code.AsString(), name ? name->AsString() : std::string());
    }
  });
  walk(fs, src.folder + "\\lhortipo.dbf", names.missing, [&](table::Table& t) {
    table::Field& centre = t.FieldByName("CODCEN");
    table::Field& period = t.FieldByName("Numhora");
    table::Field& from = t.FieldByName("Desde");
    table::Field& to = t.FieldByName("Hasta");
    for (t.First(); !t.Eof(); t.Next())
      names.hourTemplates[centre.AsString()].try_emplace(period.AsInteger(),
                                                         PeriodTimes{from.AsString(), to.AsString()});
  });
}

}  // namespace

// Example: "Ana Maria Lopez Ruiz" gives "AML", the first letter plus the letters after the first
// two spaces, where the size cap of 3 stops the loop. An empty name gives an empty result. The
// bound i + 1 < size keeps name[i + 1] in range, so a trailing space adds nothing.
std::string initials(const std::string& name) {
  std::string result = name.substr(0, 1);
  for (std::size_t i = 0; i + 1 < name.size() && result.size() < 3; ++i)
    if (name[i] == ' ') result += name[i + 1];
  return result;
}

std::string SchoolNames::abbreviation(std::int32_t dni) const {
  if (auto it = teacherAbbrevs.find(dni); it != teacherAbbrevs.end()) return it->second;
  // With no PROFT entry, an unknown DNI has an empty name and so an empty abbreviation.
  return initials(teacherName(dni));
}

std::string SchoolNames::teacherName(std::int32_t dni) const {
  auto it = teacherNames.find(dni);
  return it == teacherNames.end() ? std::string() : it->second;
}

// The order of the three reads matters only for missing, which lists absent tables in that order.
SchoolNames readSchoolNames(files::FileSystem& fs, const NameSources& sources) {
  SchoolNames names;
  readTeachers(fs, sources, names);
  readRoomsAndSubjects(fs, sources, names);
  readCentres(fs, sources, names);
  return names;
}

}  // namespace th::report
