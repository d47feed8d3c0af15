// demo_school: writes a MIRSAL school data folder of invented but realistic
// data, for demos, tests and benchmarks.
//   demo_school --folder C:\MIRSAL [--students 1000] [--seed 1]
// Sizes follow a secondary school: per 1,000 students about 40 groups, 90
// teachers, 250 subjects and 60 rooms; each student takes 8 subjects.
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <iostream>
#include <random>

#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace {

using th::table::FieldDef;
using th::table::FieldKind;
using th::table::Table;

const char* const kSurnames[] = {"Garc\xED""a", "Mart\xEDnez", "L\xF3pez", "S\xE1nchez", "P\xE9rez", "G\xF3mez",
                                 "Mu\xF1oz", "Jim\xE9nez", "Ib\xE1\xF1""ez", "Ferrer", "Soler", "Llorca"};
const char* const kNames[] = {"Ana", "Jos\xE9", "Mar\xED""a", "Vicent", "Nuria", "Joan", "Roc\xEDo", "\xC1lvaro",
                              "In\xE9s", "Pau", "Luc\xED""a", "Sergi"};
const char* const kLevels[] = {"ESO", "BAT", "CFM"};
const char* const kSubjects[][2] = {{"Matem\xE1tiques", "Matem\xE1ticas"}, {"Castell\xE0", "Castellano"},
                                    {"Valenci\xE0", "Valenciano"},           {"Angl\xE9s", "Ingl\xE9s"},
                                    {"F\xEDsica i Qu\xEDmica", "F\xEDsica y Qu\xEDmica"},
                                    {"Hist\xF2ria", "Historia"},             {"Biologia", "Biolog\xED""a"},
                                    {"Educaci\xF3 F\xEDsica", "Educaci\xF3n F\xEDsica"}};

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

  void finish() {
    if (table_) table_->Close();
    table_.reset();
  }

 private:
  th::files::FileSystem& fs_;
  std::string folder_;
  std::unique_ptr<Table> table_;
};

std::string person(std::mt19937& rng) {
  auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
  return fmt::format("{} {}, {}", pick(kSurnames), pick(kSurnames), pick(kNames));
}

void writeSchool(th::files::FileSystem& fs, const std::string& folder, int students, unsigned seed) {
  std::mt19937 rng(seed);
  fs.createDirectories(folder);
  Writer w(fs, folder);
  const int groups = std::max(1, students / 25), teachers = std::max(2, students * 9 / 100),
            subjects = std::max(8, students / 4), rooms = std::max(2, students * 6 / 100);

  Table& centro = w.create("centro.dbf", {{"CODCEN", FieldKind::Float}, {"DENOM", FieldKind::String, 40}},
                           {{"CODCEN", "CODCEN"}});
  for (double code : {46001234.0, 46005678.0}) {
    centro.Append();
    centro.FieldByName("CODCEN").SetAsFloat(code);
    centro.FieldByName("DENOM").SetAsString("IES Llu\xEDs Vives");
    centro.Post();
  }

  std::vector<std::string> subjectCodes;
  Table& asignat = w.create("asignat.dbf",
                            {{"CODASIG", FieldKind::String, 8}, {"VLITEASIG", FieldKind::String, 30},
                             {"CLITEASIG", FieldKind::String, 30}, {"HORSEMTE", FieldKind::String, 5},
                             {"LITRES", FieldKind::String, 3}, {"LITRESV", FieldKind::String, 3},
                             {"HORANO", FieldKind::SmallInt}},
                            {{"CODASIG", "CODASIG"}});
  for (int i = 0; i < subjects; ++i) {
    const auto& name = kSubjects[i % std::size(kSubjects)];
    std::string code = fmt::format("{}{}{:03}", 1 + i % 4, kLevels[i % 3], i);
    subjectCodes.push_back(code);
    asignat.Append();
    asignat.FieldByName("CODASIG").SetAsString(code);
    asignat.FieldByName("VLITEASIG").SetAsString(name[0]);
    asignat.FieldByName("CLITEASIG").SetAsString(name[1]);
    asignat.FieldByName("HORSEMTE").SetAsString(i % 17 == 0 ? "" : std::to_string(1 + rng() % 5));
    std::string abbrev = th::text::upper(std::string(name[1]).substr(0, 3));
    asignat.FieldByName("LITRES").SetAsString(abbrev);
    asignat.FieldByName("LITRESV").SetAsString(abbrev);
    asignat.Post();
  }

  Table& profesor = w.create("profesor.dbf", {{"APENOMPROF", FieldKind::String, 40}, {"DNI", FieldKind::Integer},
                                              {"DEPARTA", FieldKind::String, 20}, {"FBAJA", FieldKind::Date}});
  for (int i = 0; i < teachers; ++i) {
    profesor.Append();
    profesor.FieldByName("APENOMPROF").SetAsString(person(rng));
    if (i % 23 != 5) profesor.FieldByName("DNI").SetAsInteger(20000000 + int(rng() % 9000000));
    profesor.FieldByName("DEPARTA").SetAsString(kSubjects[i % std::size(kSubjects)][1]);
    if (i % 31 == 7) profesor.FieldByName("FBAJA").SetAsDateTime(45000);
    profesor.Post();
  }

  Table& aulas = w.create("aulas.dbf", {{"CODAULA", FieldKind::String, 4}, {"LITAULA", FieldKind::String, 30}});
  for (int i = 0; i < rooms; ++i) {
    aulas.Append();
    aulas.FieldByName("CODAULA").SetAsString(fmt::format("A{:03}", i + 1));
    aulas.FieldByName("LITAULA").SetAsString(fmt::format("Aula {}", i + 1));
    aulas.Post();
  }

  std::vector<std::string> groupCodes;
  Table& grupos = w.create("grupos.dbf", {{"CODGRUP", FieldKind::String, 5}, {"TURNO", FieldKind::String, 1}});
  for (int i = 0; i < groups; ++i) {
    std::string code = fmt::format("{}{}{}", 1 + i % 4, kLevels[(i / 4) % 3], char('A' + (i / 12) % 26));
    groupCodes.push_back(code);
    grupos.Append();
    grupos.FieldByName("CODGRUP").SetAsString(code);
    grupos.FieldByName("TURNO").SetAsString(i % 5 == 4 ? "V" : "M");
    grupos.Post();
  }

  Table& alumnos = w.create("alumnos.dbf", {{"CODIGO", FieldKind::String, 10}, {"APENOM", FieldKind::String, 45},
                                            {"CODGRUP", FieldKind::String, 5}, {"CODCUR", FieldKind::String, 4},
                                            {"REPITE", FieldKind::SmallInt}});
  for (int i = 0; i < students; ++i) {
    const std::string& group = groupCodes[std::size_t(i) % groupCodes.size()];
    alumnos.Append();
    alumnos.FieldByName("CODIGO").SetAsString(std::to_string(10000 + i));
    alumnos.FieldByName("APENOM").SetAsString(person(rng));
    alumnos.FieldByName("CODGRUP").SetAsString(group);
    alumnos.FieldByName("CODCUR").SetAsString(group.substr(0, 4));
    alumnos.FieldByName("REPITE").SetAsInteger(rng() % 10 == 0 ? 1 : 0);
    alumnos.Post();
  }
  Table& subjectsOfStudents =
      w.create("asigalum.dbf", {{"CODIGO", FieldKind::String, 10}, {"CODASIG", FieldKind::String, 8}});
  for (int i = 0; i < students; ++i)
    for (int k = 0; k < 8; ++k) {
      subjectsOfStudents.Append();
      subjectsOfStudents.FieldByName("CODIGO").SetAsString(std::to_string(10000 + i));
      subjectsOfStudents.FieldByName("CODASIG").SetAsString(subjectCodes[(std::size_t(i) * 7 + std::size_t(k) * 13) %
                                                                         subjectCodes.size()]);
      subjectsOfStudents.Post();
    }

  Table& lhortipo = w.create("lhortipo.dbf", {{"CODCEN", FieldKind::String, 10}, {"NUMHORA", FieldKind::Integer},
                                              {"DESDE", FieldKind::String, 5}, {"HASTA", FieldKind::String, 5}});
  for (int h = 1; h <= 7; ++h) {
    lhortipo.Append();
    lhortipo.FieldByName("CODCEN").SetAsString("46001234");
    lhortipo.FieldByName("NUMHORA").SetAsInteger(h);
    lhortipo.FieldByName("DESDE").SetAsString(fmt::format("{:02}:00", 7 + h));
    lhortipo.FieldByName("HASTA").SetAsString(fmt::format("{:02}:55", 7 + h));
    lhortipo.Post();
  }

  const std::vector<FieldDef> timetable = {{"CODGRUP", FieldKind::String, 5}, {"CODASIG", FieldKind::String, 8},
                                           {"DNI", FieldKind::Integer},       {"DIASEM", FieldKind::Integer},
                                           {"NUMHORA", FieldKind::Integer},   {"HORDIADES", FieldKind::String, 5},
                                           {"HORDIAHAS", FieldKind::String, 5}, {"CODCEN", FieldKind::String, 10}};
  Table& horgrup = w.create("horgrup.dbf", timetable);
  for (std::size_t g = 0; g < groupCodes.size(); ++g)
    for (int s = 0; s < 30; ++s) {
      horgrup.Append();
      horgrup.FieldByName("CODGRUP").SetAsString(groupCodes[g]);
      horgrup.FieldByName("CODASIG").SetAsString(subjectCodes[(g * 5 + std::size_t(s) % 8) % subjectCodes.size()]);
      horgrup.FieldByName("DNI").SetAsInteger(20000000 + int((g * 7 + std::size_t(s)) % std::size_t(teachers)));
      horgrup.FieldByName("DIASEM").SetAsInteger(1 + s / 6);
      horgrup.FieldByName("NUMHORA").SetAsInteger(1 + s % 6);
      horgrup.Post();
    }
  w.create("horprof.dbf", {{"DIASEM", FieldKind::Integer}, {"NUMHORA", FieldKind::Integer},
                           {"HORAD", FieldKind::String, 5}, {"HORAH", FieldKind::String, 5},
                           {"OCUPA", FieldKind::String, 4}, {"CODCEN", FieldKind::String, 10},
                           {"DNI", FieldKind::Integer}});
  w.finish();
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Escribe un centro de demostraci\u00f3n con las tablas de MIRSAL"};
  std::string folder = "C:\\MIRSAL";
  int students = 1000;
  unsigned seed = 1;
  app.add_option("--folder", folder, "Carpeta de datos (ruta DOS o del sistema)");
  app.add_option("--students", students, "N\u00famero de alumnos")->check(CLI::Range(1, 1000000));
  app.add_option("--seed", seed, "Semilla");
  CLI11_PARSE(app, argc, argv);
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    writeSchool(fs, th::files::isDosPath(folder) ? th::text::utf8ToCp1252(folder) : folder, students, seed);
  } catch (const th::Error& e) {
    std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
    return 1;
  }
  return 0;
}
