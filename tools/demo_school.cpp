// The demo school: a MIRSAL school data folder of invented but realistic
// data, for demos, tests and benchmarks.
// Per 1,000 students about 40 groups, 90 teachers, 250 subjects and 60 rooms;
// each student takes 8 subjects and each group has 30 timetabled periods a
// week. One to three centres, each with its class-period template. The tables
// keep MIRSAL's formats: asignat and centro as dBase IV with a production
// index, alumnos as a FoxPro table with its memo file, the rest dBase IV. A
// few awkward cases are always there: teachers sharing initials, a teacher
// who left, one without DNI, subjects sharing a short code, blank weekly
// hours, a student whose group is missing from grupos, a student with a
// one-character group code, and a student subject unknown to asignat.
#include <fmt/format.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "demo_school.h"
#include "foxpro_table.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace {

using th::table::FieldDef;
using th::table::FieldKind;
using th::table::Table;

// Surname pool, picked twice per person; some strings are broken after a hex escape so that the
// letters after it cannot be read as more digits of that escape.
const char* const kSurnames[] = {
    "Garc\xED"
    "a",
    "Mart\xED"
    "nez",
    "L\xF3pez",
    "S\xE1nchez",
    "P\xE9rez",
    "G\xF3mez",
    "Mu\xF1oz",
    "Jim\xE9nez",
    "Ib\xE1\xF1"
    "ez",
    "Ferrer",
    "Soler",
    "Llorca",
    "Climent",
    "Puig",
    "Bosch",
    "Navarro"};
// Given-name pool, picked once per person, after the two surnames.
const char* const kNames[] = {"Ana",
                              "Jos\xE9",
                              "Mar\xED"
                              "a",
                              "Vicent",
                              "Nuria",
                              "Joan",
                              "Roc\xED"
                              "o",
                              "\xC1lvaro",
                              "In\xE9s",
                              "Pau",
                              "Luc\xED"
                              "a",
                              "Sergi",
                              "Amparo",
                              "Xavier"};
// One catalogue entry: valencian and castilian fill VLITEASIG and CLITEASIG, shortCode fills both
// LITRES and LITRESV, and hours fills HORSEMTE and, times 35, HORANO.
struct Subject {
  const char* valencian;
  const char* castilian;
  const char* shortCode;
  int hours;
};
// writeSubjects takes entry i / 3, so three consecutive subjects share names and short code while
// their codes differ by level, e.g. 1ESO000, 1BAT001 and 1CFM002 all get MAT.
const Subject kSubjects[] = {{"Matem\xE0tiques", "Matem\xE1ticas", "MAT", 4},
                             {"Castell\xE0", "Castellano", "CAS", 3},
                             {"Valenci\xE0", "Valenciano", "VAL", 3},
                             {"Angl\xE9s", "Ingl\xE9s", "ING", 3},
                             {"F\xEDsica i Qu\xEDmica", "F\xEDsica y Qu\xEDmica", "FYQ", 3},
                             {"Geografia i Hist\xF2ria",
                              "Geograf\xED"
                              "a e Historia",
                              "GEH", 3},
                             {"Biologia",
                              "Biolog\xED"
                              "a",
                              "BIO", 3},
                             {"Educaci\xF3 F\xEDsica", "Educaci\xF3n F\xEDsica", "EF", 2},
                             {"Tecnologia",
                              "Tecnolog\xED"
                              "a",
                              "TEC", 2},
                             {"M\xFAsica", "M\xFAsica", "MUS", 2},
                             {"Filosofia",
                              "Filosof\xED"
                              "a",
                              "FIL", 2},
                             {"Dibuix", "Dibujo", "DIB", 2}};
struct Level {
  const char* code;
  int courses;
};
// Subjects and groups take level i % 3 in this order; only the level starting with C gets shift V
// in grupos.
const Level kLevels[] = {{"ESO", 4}, {"BAT", 2}, {"CFM", 2}};

// State shared between the writers: subjects and subjectCourse are parallel, as are groups and
// groupShift, and dnis holds one entry per profesor row in order (0 where no DNI). The subject,
// teacher and group writers fill it before writeStudents and writeTimetables read it, so
// writeDemoSchool must keep that order.
struct School {
  // Each subjectCourse entry is the course digit plus level code, such as 1ESO from 1ESO000;
  // subjectsOf compares it with a group code's first four characters.
  std::vector<std::string> groups, groupShift, subjects, subjectCourse;  // subjectCourse: first 4 chars
  std::vector<int> dnis;
};

// Keeps at most one table open: each create destroys the previous Table, so a reference it
// returned must not be used after the next create or finish.
class Writer {
 public:
  Writer(th::files::FileSystem& fs, std::string folder) : fs_(fs), folder_(std::move(folder)) {}
  // Creates and opens a table; the one created before is closed first.
  Table& create(const std::string& name, std::vector<FieldDef> fields, std::vector<th::table::IndexDef> tags = {}) {
    finish();
    table_ = std::make_unique<Table>(fs_);
    table_->setDatabaseName(folder_);
    table_->setTableName(name);
    table_->FieldDefs = std::move(fields);
    table_->IndexDefs = std::move(tags);
    table_->CreateTable();
    table_->Open();
    return *table_;
  }
  // With no table open this does nothing; writers call it before other files are written so the
  // last table is closed.
  void finish() {
    if (table_) table_->Close();
    table_.reset();
  }

 private:
  th::files::FileSystem& fs_;
  std::string folder_;
  std::unique_ptr<Table> table_;
};

// Builds "SURNAME SURNAME, NAME" from three rng draws and uppercases it; both surnames can be the
// same.
std::string person(std::mt19937& rng) {
  auto pick = [&](auto& list) { return std::string(list[rng() % std::size(list)]); };
  return th::text::upper(fmt::format("{} {}, {}", pick(kSurnames), pick(kSurnames), pick(kNames)));
}

void writeCentres(Writer& w, std::mt19937& rng, std::vector<std::string>& centres) {
  // One to three centres.
  const int count = 1 + int(rng() % 3);
  Table& centro = w.create("centro.dbf",
                           {{"CODCEN", FieldKind::Float},
                            {"DENOM", FieldKind::String, 40},
                            {"LOCALIDAD", FieldKind::String, 30},
                            {"TELEFONO", FieldKind::String, 12}},
                           {{"CODCEN", "CODCEN"}});
  for (int c = 0; c < count; ++c) {
    // Codes run from 46000000 to 46089999 and are kept as text for lhortipo's CODCEN, though
    // centro stores them in a Float field.
    centres.push_back(std::to_string(46000000 + int(rng() % 90000)));
    centro.Append();
    centro.FieldByName("CODCEN").SetAsString(centres.back());
    centro.FieldByName("DENOM").SetAsString(c == 0 ? "IES Llu\xEDs Vives" : "IES Joan Fuster");
    centro.FieldByName("LOCALIDAD").SetAsString("Val\xE8ncia");
    centro.Post();
  }
  // The class-period template: one row per period of each centre.
  Table& lhortipo = w.create("lhortipo.dbf", {{"CODCEN", FieldKind::String, 10},
                                              {"NUMHORA", FieldKind::Integer},
                                              {"DESDE", FieldKind::String, 5},
                                              {"HASTA", FieldKind::String, 5}});
  for (std::size_t c = 0; c < centres.size(); ++c) {
    // Even-indexed centres get 6 periods and odd ones 7; centre 0 starts at 08:00, centre 1 at
    // 08:15, centre 2 at 08:30.
    const int periods = 6 + int(c % 2), start = 8 * 60 + 15 * int(c);
    for (int h = 1; h <= periods; ++h) {
      // Centre 0: period 3 runs 09:50–10:45, and period 4 starts at 480 + 165 + 30 = 675 minutes,
      // 11:15, leaving a 30-minute break.
      int from = start + (h - 1) * 55 + (h > 3 ? 30 : 0);  // a break after the third period
      lhortipo.Append();
      lhortipo.FieldByName("CODCEN").SetAsString(centres[c]);
      lhortipo.FieldByName("NUMHORA").SetAsInteger(h);
      lhortipo.FieldByName("DESDE").SetAsString(fmt::format("{:02}:{:02}", from / 60, from % 60));
      // Periods last 55 minutes with no gap other than the break.
      lhortipo.FieldByName("HASTA").SetAsString(fmt::format("{:02}:{:02}", (from + 55) / 60, (from + 55) % 60));
      lhortipo.Post();
    }
  }
}

// Uses no rng, so subject codes depend only on the count; RAMAESPEC, HORSEMPR, OPTATIVA, NUMALGR
// and ACP are left unset.
void writeSubjects(Writer& w, School& s, int subjects) {
  Table& asignat = w.create("asignat.dbf",
                            {{"CODASIG", FieldKind::String, 8},
                             {"VLITEASIG", FieldKind::String, 30},
                             {"CLITEASIG", FieldKind::String, 30},
                             {"RAMAESPEC", FieldKind::String, 4},
                             {"HORSEMTE", FieldKind::String, 5},
                             {"HORSEMPR", FieldKind::String, 5},
                             {"OPTATIVA", FieldKind::String, 1},
                             {"LITRES", FieldKind::String, 3},
                             {"LITRESV", FieldKind::String, 3},
                             {"NUMALGR", FieldKind::SmallInt},
                             {"HORANO", FieldKind::SmallInt},
                             {"ACP", FieldKind::String, 3}},
                            {{"CODASIG", "CODASIG"}});
  for (int i = 0; i < subjects; ++i) {
    const Level& level = kLevels[std::size_t(i) % std::size(kLevels)];
    // Course cycles once per full round of levels: for i = 4 the level is BAT and the course 1 +
    // (4 / 3) % 2 = 2, giving code 2BAT004.
    const int course = 1 + (i / int(std::size(kLevels))) % level.courses;
    const Subject& subject = kSubjects[std::size_t(i / 3) % std::size(kSubjects)];
    const std::string code = fmt::format("{}{}{:03}", course, level.code, i);
    s.subjects.push_back(code);
    s.subjectCourse.push_back(code.substr(0, 4));
    asignat.Append();
    asignat.FieldByName("CODASIG").SetAsString(code);
    asignat.FieldByName("VLITEASIG").SetAsString(subject.valencian);
    asignat.FieldByName("CLITEASIG").SetAsString(subject.castilian);
    // Some subjects have no weekly hours written: the export counts them as 1.
    asignat.FieldByName("HORSEMTE").SetAsString(i % 29 == 3 ? "" : std::to_string(subject.hours));
    asignat.FieldByName("LITRES").SetAsString(subject.shortCode);
    asignat.FieldByName("LITRESV").SetAsString(subject.shortCode);
    // Written even where HORSEMTE is blank, e.g. 4 hours gives 140.
    asignat.FieldByName("HORANO").SetAsInteger(subject.hours * 35);
    asignat.Post();
  }
}

// DNIs are drawn from 20000000 to 28999999; the minimum of 10 teachers guarantees both the teacher
// at index 5 and the one at index 7 exist.
void writeTeachers(Writer& w, School& s, std::mt19937& rng, int teachers) {
  Table& profesor = w.create("profesor.dbf", {{"APENOMPROF", FieldKind::String, 40},
                                              {"DNI", FieldKind::Integer},
                                              {"DEPARTA", FieldKind::String, 20},
                                              {"FBAJA", FieldKind::Date},
                                              {"TELEFONO", FieldKind::String, 12}});
  for (int i = 0; i < teachers; ++i) {
    int dni = 20000000 + int(rng() % 9000000);
    if (i == 5) dni = 0;  // a teacher whose DNI was never entered
    s.dnis.push_back(dni);
    profesor.Append();
    profesor.FieldByName("APENOMPROF").SetAsString(person(rng));
    // With no DNI the field stays empty rather than holding 0.
    if (dni) profesor.FieldByName("DNI").SetAsInteger(dni);
    // Departments cycle through the castilian subject names.
    profesor.FieldByName("DEPARTA").SetAsString(kSubjects[std::size_t(i) % std::size(kSubjects)].castilian);
    if (i == 7) profesor.FieldByName("FBAJA").SetAsDateTime(45200);  // left the school
    profesor.Post();
  }
}

void writeRoomsAndGroups(Writer& w, School& s, int rooms, int groups) {
  Table& aulas = w.create("aulas.dbf", {{"CODAULA", FieldKind::String, 4}, {"LITAULA", FieldKind::String, 30}});
  for (int i = 0; i < rooms; ++i) {
    aulas.Append();
    // Codes are a letter plus two digits: i = 0 gives A01, i = 29 gives A30, i = 30 gives B01.
    aulas.FieldByName("CODAULA").SetAsString(fmt::format("{}{:02}", char('A' + i / 30), i % 30 + 1));
    // Every tenth room is a laboratory: i = 9 gives Laboratori 1, i = 19 Laboratori 2.
    aulas.FieldByName("LITAULA").SetAsString(i % 10 == 9 ? fmt::format("Laboratori {}", i / 10 + 1)
                                                         : fmt::format("Aula {}", i + 1));
    aulas.Post();
  }
  Table& grupos =
      w.create("grupos.dbf",
               {{"CODGRUP", FieldKind::String, 5}, {"TURNO", FieldKind::String, 1}, {"TUTOR", FieldKind::String, 40}});
  for (int i = 0; i < groups; ++i) {
    const Level& level = kLevels[std::size_t(i) % std::size(kLevels)];
    const int course = 1 + (i / int(std::size(kLevels))) % level.courses;
    // The letter advances every eight groups: i = 0..7 get A, 8..15 get B.
    const char letter = char('A' + (i / 8) % 26);
    s.groups.push_back(fmt::format("{}{}{}", course, level.code, letter));
    // TUTOR is left unset.
    s.groupShift.push_back(level.code[0] == 'C' ? "V" : "M");
    grupos.Append();
    grupos.FieldByName("CODGRUP").SetAsString(s.groups.back());
    grupos.FieldByName("TURNO").SetAsString(s.groupShift.back());
    grupos.Post();
  }
}

// The subjects of a group: those of its course and level, eight at most.
std::vector<std::size_t> subjectsOf(const School& s, const std::string& group) {
  std::vector<std::size_t> out;
  // Scans in asignat order and stops at eight; with the minimum 24 subjects, 1ESO matches only i =
  // 0 and i = 12, so such a group gets two.
  for (std::size_t i = 0; i < s.subjects.size() && out.size() < 8; ++i)
    if (s.subjectCourse[i] == group.substr(0, 4)) out.push_back(i);
  return out;
}

// alumnos is built in memory and written after asigalum, which goes through the Writer, has been
// closed.
void writeStudents(th::files::FileSystem& fs, const std::string& folder, Writer& w, const School& s, std::mt19937& rng,
                   int students) {
  th::tools::FoxProTable alumnos({{"CODIGO", 'C', 10},
                                  {"APENOM", 'C', 45},
                                  {"CODGRUP", 'C', 5},
                                  {"CODCUR", 'C', 4},
                                  {"REPITE", 'N', 2},
                                  {"FNACIM", 'D', 8},
                                  {"BECA", 'L', 1},
                                  {"OBSERV", 'M', 10}});
  Table& asigalum = w.create("asigalum.dbf", {{"CODIGO", FieldKind::String, 10}, {"CODASIG", FieldKind::String, 8}});
  for (int i = 0; i < students; ++i) {
    // Students are dealt round-robin over the groups.
    const std::size_t g = std::size_t(i) % s.groups.size();
    std::string group = s.groups[g];
    // The course is taken before the two alterations below, so students 3 and 4 keep a valid
    // CODCUR.
    std::string course = group.substr(0, 4);
    if (i == 3) group.back() = 'Z';    // a group missing from grupos: the course finds its shift
    if (i == 4) group.assign(1, '9');  // a code too short to place the student
    const std::string code = std::to_string(100000 + i);
    // Values follow alumnos's field order: REPITE 1 for about one in twelve, FNACIM years
    // 2008–2013 with day at most 28 so every month is valid, BECA T for about one in five, and a
    // memo only for every fiftieth student starting at 0.
    alumnos.addRow({code, person(rng), group, course, (rng() % 12 == 0) ? "1" : "0",
                    fmt::format("{:04}{:02}{:02}", 2008 + int(rng() % 6), 1 + int(rng() % 12), 1 + int(rng() % 28)),
                    rng() % 5 == 0 ? "T" : "F", i % 50 == 0 ? "Alumne amb adaptaci\xF3 curricular." : ""});
    // Subjects come from the unaltered group, so the students with an altered group code still get
    // theirs.
    for (std::size_t subject : subjectsOf(s, s.groups[g])) {
      asigalum.Append();
      asigalum.FieldByName("CODIGO").SetAsString(code);
      asigalum.FieldByName("CODASIG").SetAsString(s.subjects[subject]);
      asigalum.Post();
    }
    if (i == 6) {  // a subject that asignat does not know
      asigalum.Append();
      asigalum.FieldByName("CODIGO").SetAsString(code);
      asigalum.FieldByName("CODASIG").SetAsString("9XXX999");
      asigalum.Post();
    }
  }
  // Written as alumnos.dbf and alumnos.fpt under the folder.
  w.finish();
  alumnos.write(fs, folder + "\\alumnos");
}

// CODCEN, HORDIADES, HORDIAHAS and CODAULA are left unset in horgrup, and horprof is created with
// no rows.
void writeTimetables(Writer& w, const School& s) {
  const std::vector<FieldDef> fields = {
      {"CODCEN", FieldKind::String, 10},   {"CODGRUP", FieldKind::String, 5},   {"CODASIG", FieldKind::String, 8},
      {"DNI", FieldKind::Integer},         {"DIASEM", FieldKind::Integer},      {"NUMHORA", FieldKind::Integer},
      {"HORDIADES", FieldKind::String, 5}, {"HORDIAHAS", FieldKind::String, 5}, {"CODAULA", FieldKind::String, 4}};
  Table& horgrup = w.create("horgrup.dbf", fields);
  for (std::size_t g = 0; g < s.groups.size(); ++g) {
    const std::vector<std::size_t> subjects = subjectsOf(s, s.groups[g]);
    // A group whose course has no subjects gets no timetable.
    if (subjects.empty()) continue;
    for (int period = 0; period < 30; ++period) {
      // Slots cycle over the group's subjects; with eight, 30 = 8 × 3 + 6, so the first six get
      // four periods and the last two get three.
      const std::size_t k = std::size_t(period) % subjects.size();
      horgrup.Append();
      horgrup.FieldByName("CODGRUP").SetAsString(s.groups[g]);
      horgrup.FieldByName("CODASIG").SetAsString(s.subjects[subjects[k]]);
      // Each subject of a group has one teacher.
      const int dni = s.dnis[(g * 3 + k * 7) % s.dnis.size()];
      if (dni) horgrup.FieldByName("DNI").SetAsInteger(dni);
      // Periods 0..29 map to days 1..5 and hours 1..6; period 13 is day 3, hour 2.
      horgrup.FieldByName("DIASEM").SetAsInteger(1 + period / 6);
      horgrup.FieldByName("NUMHORA").SetAsInteger(1 + period % 6);
      horgrup.Post();
    }
  }
  w.create("horprof.dbf", {{"CODCEN", FieldKind::String, 10},
                           {"DIASEM", FieldKind::Integer},
                           {"NUMHORA", FieldKind::Integer},
                           {"HORAD", FieldKind::String, 5},
                           {"HORAH", FieldKind::String, 5},
                           {"OCUPA", FieldKind::String, 4},
                           {"DNI", FieldKind::Integer}});
  w.finish();
}

}  // namespace

namespace th::tools {

// Every rng draw comes from the seed in a fixed call order, so the same seed and size repeat the
// school.
void writeDemoSchool(th::files::FileSystem& fs, const std::string& folder, int students, unsigned seed) {
  std::mt19937 rng(seed);
  fs.createDirectories(folder);
  Writer w(fs, folder);
  School s;
  std::vector<std::string> centres;
  writeCentres(w, rng, centres);
  // At 1,000 students this gives 250 subjects, 90 teachers, 60 rooms and 40 groups; at 10 the
  // minimums of 24, 10, 4 and 3 apply.
  writeSubjects(w, s, std::max(24, students / 4));
  writeTeachers(w, s, rng, std::max(10, students * 9 / 100));
  writeRoomsAndGroups(w, s, std::max(4, students * 6 / 100), std::max(3, students / 25));
  writeStudents(fs, folder, w, s, rng, students);
  writeTimetables(w, s);
}

}  // namespace th::tools
