// `transhorvex import` end to end on a Wine-style drive: a demo school is
// exported, the stand-in generator makes SOLUC.DBF from the export, and the
// command imports it with the reviews answered from the command line. The
// school folder must change only on a complete run, and then exactly as SOLUC
// says; every other ending leaves it byte for byte as it was.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"
#include "standin_generator.h"
#include "support/cli_run.h"
#include "support/school_fixture.h"

namespace {

namespace stdfs = std::filesystem;

void writeBytes(const stdfs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}
using th::test::readTable;
using th::test::Record;

using th::test::CommandRun;

// Changes every row of a table in place.
void editRows(th::files::FileSystem& fs, const std::string& path,
              const std::function<void(th::table::Table&)>& change) {
  th::table::Table t(fs);
  t.setTableName(path);
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    t.Edit();
    change(t);
    t.Post();
  }
  t.Close();
}

std::string utf8(const std::string& cp1252) { return th::text::cp1252ToUtf8(cp1252); }

std::string bytesOf(const stdfs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The command's output has a line naming `path` with `rows` rows.
bool reports(const std::string& out, const std::string& path, std::size_t rows) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(path + " ", 0) == 0 && line.ends_with(fmt::format(" {} filas", rows))) return true;
  return false;
}

class ImportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(prefix / "drive_c");
    stdfs::create_directories(prefix / "dosdevices");
    stdfs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 200, 1);  // two centres, one teacher without DNI
    ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
    placed = th::tools::writeStandinSolution(fs, 3).placed;
    ASSERT_GT(placed, 100u);
    for (const Record& r : readTable(fs, "C:\\HXTEMP\\PROFT.DBF"))
      if (r.at("DNI") == "0") {
        withoutDni.push_back(r.at("ABREV"));
        withoutDniName = r.at("NOMBRE");
      }
    ASSERT_EQ(withoutDni.size(), 1u);
    for (const Record& r : readTable(fs, "C:\\MIRSAL\\centro.dbf")) centres.push_back(r.at("CODCEN"));
    ASSERT_EQ(centres.size(), 2u);
    before = schoolFiles();
  }
  void TearDown() override { stdfs::remove_all(prefix); }

  CommandRun run(const std::string& args) { return th::test::runCli(prefix, args); }
  std::string import(const std::string& extra) { return fmt::format("import --school 'C:\\MIRSAL' {}", extra); }
  std::string dniAnswer() const { return fmt::format("--dni '{}=12345678'", th::text::cp1252ToUtf8(withoutDni[0])); }
  stdfs::path host(const std::string& relative) const { return prefix / "drive_c" / relative; }
  std::map<std::string, std::string> schoolFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : stdfs::directory_iterator(host("MIRSAL"))) files[e.path().filename()] = bytesOf(e.path());
    return files;
  }
  std::size_t scheduledRows() {
    std::size_t n = 0;
    for (const Record& r : readTable(fs, "C:\\HXTEMP\\SOLUC.DBF")) n += r.at("DIA") != "0";
    return n;
  }

  stdfs::path prefix = stdfs::temp_directory_path() / fmt::format("th-import-cli-{}", ::getpid());
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
  std::size_t placed = 0;
  std::vector<std::string> withoutDni, centres;
  std::string withoutDniName;
  std::map<std::string, std::string> before;
};

TEST_F(ImportCommandTest, RebuildsTheSchoolTimetableAndKeepsTheOldOne) {
  const CommandRun r = run(import(dniAnswer()));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::size_t rows = scheduledRows();
  ASSERT_EQ(rows, placed);
  const std::vector<Record> soluc = readTable(fs, "C:\\HXTEMP\\SOLUC.DBF");
  const std::vector<Record> horprof = readTable(fs, "C:\\MIRSAL\\horprof.dbf");
  const std::vector<Record> horgrup = readTable(fs, "C:\\MIRSAL\\horgrup.dbf");
  ASSERT_EQ(horprof.size(), rows);
  ASSERT_EQ(horgrup.size(), rows);
  for (const char* name : {"horgrup", "horprof"})
    EXPECT_TRUE(reports(r.out, fmt::format("C:\\MIRSAL\\{}.dbf", name), rows)) << r.out;
  // The teacher answered on the command line reaches MIRSAL with that DNI;
  // every row is the first centre's.
  std::size_t answered = 0;
  for (std::size_t i = 0; i < rows; ++i) {
    EXPECT_EQ(horprof[i].at("DIASEM"), soluc[i].at("DIA"));
    EXPECT_EQ(horprof[i].at("CODCEN"), centres[0]);
    EXPECT_EQ(horgrup[i].at("DNI"), horprof[i].at("DNI"));
    if (horprof[i].at("NUMHORA") == "1") {  // the first centre's template starts at 08:00
      EXPECT_EQ(horprof[i].at("HORAD") + "-" + horprof[i].at("HORAH"), "08:00-08:55");
    }
    if (soluc[i].at("PROF") == withoutDni[0]) {
      ++answered;
      EXPECT_EQ(horprof[i].at("DNI"), "12345678");
    }
  }
  EXPECT_GT(answered, 0u);
  // The old timetable is in the backup folder the command names.
  const std::string marker = "Copia de seguridad del horario anterior: C:\\HXTEMP\\COPIAS\\";
  const auto at = r.out.find(marker);
  ASSERT_NE(at, std::string::npos) << r.out;
  const std::string stamp = r.out.substr(at + marker.size(), r.out.find('\n', at) - at - marker.size());
  for (const char* name : {"horgrup.dbf", "horprof.dbf"})
    EXPECT_EQ(bytesOf(host("HXTEMP/COPIAS/" + stamp + "/" + name)), before.at(name)) << name;
  // Routine notices stay off a stderr that is no terminal.
  EXPECT_EQ(r.err.find("Proceso finalizado"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("La duraci\u00f3n"), std::string::npos) << r.err;
}

TEST_F(ImportCommandTest, HourAnswersAndTheChosenCentreReachTheRows) {
  // Period 5 cleared while the solution uses it: asked about, written with --force.
  const std::string answers =
      dniAnswer() + fmt::format(" --centre {} --hour 3=09:00-09:55 --hour 5=- --hour 2=9:10-10:05", centres[1]);
  const CommandRun refused = run(import(answers));
  EXPECT_EQ(refused.status, 5) << refused.err;
  EXPECT_NE(refused.err.find(fmt::format(
                "sesiones en horas de clase sin hora de inicio o de final en la plantilla horaria del centro {}: 5\n",
                centres[1])),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(schoolFiles(), before);
  const CommandRun r = run(import(answers + " --force"));
  ASSERT_EQ(r.status, 0) << r.err;
  // The second centre's template starts at 08:15 (after the first's 08:00).
  // Times are stored as written: H:MM as H:MM.
  std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"1", {"08:15", "09:10"}}, {"2", {"9:10", "10:05"}}, {"3", {"09:00", "09:55"}}, {"5", {"", ""}}};
  std::set<std::string> seen;
  for (const Record& p : readTable(fs, "C:\\MIRSAL\\horprof.dbf")) {
    EXPECT_EQ(p.at("CODCEN"), centres[1]);
    const auto it = expected.find(p.at("NUMHORA"));
    if (it == expected.end()) continue;
    seen.insert(it->first);
    EXPECT_EQ(p.at("HORAD"), it->second.first) << it->first;
    EXPECT_EQ(p.at("HORAH"), it->second.second) << it->first;
  }
  EXPECT_EQ(seen.size(), 4u);
  for (const Record& g : readTable(fs, "C:\\MIRSAL\\horgrup.dbf"))
    if (g.at("NUMHORA") == "3") {
      EXPECT_EQ(g.at("HORDIADES") + "-" + g.at("HORDIAHAS"), "09:00-09:55");
    }
}

// A period that starts after it ends is taken, with a warning.
TEST_F(ImportCommandTest, AStartAfterItsEndIsWrittenWithAWarning) {
  const CommandRun r = run(import(dniAnswer() + " --hour 3=10:00-09:00"));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("la hora de clase 3 empieza (10:00) despu\u00e9s de acabar (09:00)"), std::string::npos)
      << r.err;
  for (const Record& p : readTable(fs, "C:\\MIRSAL\\horprof.dbf"))
    if (p.at("NUMHORA") == "3") {
      EXPECT_EQ(p.at("HORAD") + "-" + p.at("HORAH"), "10:00-09:00");
    }
}

TEST_F(ImportCommandTest, StopsAndTouchesNothing) {
  struct Case {
    std::string args;
    int status;
    const char* err;
  };
  ASSERT_NE(th::text::lower(withoutDni[0]), withoutDni[0]);
  const std::string lowerCase = th::text::cp1252ToUtf8(th::text::lower(withoutDni[0]));
  const Case cases[] = {
      {"", 3,
       "\u00a1Atenci\u00f3n! Sigue habiendo alg\u00fan Profesor sin D.N.I.\n"
       "Este proceso se dentendr\u00e1 y deber\u00e1 volver a ejecutar\n"
       "la Importaci\u00f3n, para poder corregir la incidencia\n"},
      // Abbreviations match exactly, letter case included.
      {fmt::format("--dni '{}=5'", lowerCase), 3, "ning\u00fan profesor de PROFT tiene esa abreviatura"},
      {"--centre 99999999", 2, "--centre: el centro '99999999' no est\u00e1 en la lista de centros"},
      {"--dni 12345678", 2, "--dni: se espera ABREV=NUMERO"},
      {"--dni 'X='", 2, "--dni: se espera ABREV=NUMERO"},
      {"--dni X=12a", 2, "--dni: se espera ABREV=NUMERO"},
      {"--dni X=99999999999", 2, "--dni: se espera ABREV=NUMERO"},
      {"--hour 0=08:00-09:00", 2, "--hour: se espera N=INICIO-FINAL"},
      {"--hour 21=08:00-09:00", 2, "--hour: se espera N=INICIO-FINAL"},
      {"--hour 3=08:00", 2, "--hour: se espera N=INICIO-FINAL"},
      // A time is empty, H:MM or HH:MM from 0:00 to 23:59; the message names the period.
      {"--hour 3=08:00:00-09:00", 2,
       "--hour: hora de clase 3: '08:00:00' tiene m\u00e1s de 5 caracteres: una hora se escribe H:MM o HH:MM"},
      {"--hour 4=15:22:30-16:12:30", 2, "hora de clase 4: '15:22:30' tiene m\u00e1s de 5 caracteres"},
      {"--hour 3=xx-yy", 2,
       "--hour: hora de clase 3: 'xx' no es una hora: una hora se escribe H:MM o HH:MM (de 0:00 a 23:59)"},
      {"--hour 3=25:99-10:00", 2, "hora de clase 3: '25:99' no es una hora"},
      {"--hour 7=08:00-24:00", 2, "hora de clase 7: '24:00' no es una hora"},
      {"--hour 3=8:5-9:55", 2, "hora de clase 3: '8:5' no es una hora"},
      {"--hour 3=08:00-955", 2, "hora de clase 3: '955' no es una hora"},
      {"--hour 3=08:00-009:55", 2, "hora de clase 3: '009:55' tiene m\u00e1s de 5 caracteres"},
      {"--hour x=08:00-09:00", 2, "--hour: se espera N=INICIO-FINAL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = run(import(c.args));
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    // A stop at the review names the teacher and says how to answer.
    if (c.status == 3) {
      EXPECT_NE(r.err.find(fmt::format("Profesores sin D.N.I.:\n{} - {}\n", utf8(withoutDni[0]), utf8(withoutDniName))),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find(fmt::format("--dni ABREV=NUMERO (por ejemplo --dni '{}=12345678')", utf8(withoutDni[0]))),
                std::string::npos)
          << r.err;
    }
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(schoolFiles(), before);
  }
  EXPECT_FALSE(stdfs::exists(host("HXTEMP/COPIAS")));
  EXPECT_EQ(run("import").status, 2);
  const CommandRun nowhere = run("import --school /nonexistent/school");
  EXPECT_EQ(nowhere.status, 2);
  EXPECT_NE(nowhere.err.find("--school: la carpeta /nonexistent/school no est\u00e1 en ninguna unidad"),
            std::string::npos)
      << nowhere.err;

  stdfs::remove(host("HXTEMP/SOLUC.DBF"));
  const CommandRun missing = run(import(dniAnswer()));
  EXPECT_EQ(missing.status, 4);
  EXPECT_EQ(missing.err, "No se encuentra archivo SOLUC.DBF en C:\\HXTEMP\n");
  EXPECT_EQ(schoolFiles(), before);
}

// The school folder named by its host path on drive C:.
TEST_F(ImportCommandTest, DryRunRebuildsOnlyTheWorkingCopies) {
  const CommandRun r = run(fmt::format("import --school '{}' {} --dry-run", host("MIRSAL").string(), dniAnswer()));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(schoolFiles(), before);
  EXPECT_FALSE(stdfs::exists(host("HXTEMP/COPIAS")));
  for (const char* name : {"horgrup", "horprof"}) {
    const std::string path = fmt::format("C:\\HXTEMP\\VALENCIA\\{}.dbf", name);
    EXPECT_EQ(readTable(fs, path).size(), placed) << name;
    EXPECT_TRUE(reports(r.out, path, placed)) << r.out;
  }
}

// An answer on the command line goes into PROFT even when the review has
// nothing to ask, and an empty abbreviation is a teacher's like any other.
TEST_F(ImportCommandTest, DniAnswersApplyInEveryCase) {
  const std::string proftPath = "C:\\HXTEMP\\PROFT.DBF", solucPath = "C:\\HXTEMP\\SOLUC.DBF";
  std::string other;
  for (const Record& r : readTable(fs, solucPath))
    if (r.at("DIA") != "0" && !r.at("PROF").empty() && r.at("PROF") != withoutDni[0]) other = r.at("PROF");
  ASSERT_FALSE(other.empty());
  // Nobody lacks a DNI, so the review is skipped; the answer for `other`
  // still holds. The teacher that lacked one loses its abbreviation, in PROFT
  // and in SOLUC, and is answered by "=NUMBER".
  editRows(fs, proftPath, [&](th::table::Table& t) {
    if (t.FieldByName("ABREV").AsString() == withoutDni[0]) t.FieldByName("ABREV").SetAsString("");
  });
  editRows(fs, solucPath, [&](th::table::Table& t) {
    if (t.FieldByName("PROF").AsString() == withoutDni[0]) t.FieldByName("PROF").SetAsString("");
  });
  const CommandRun r = run(import(fmt::format("--dni '=77' --dni '{}=42'", utf8(other))));
  ASSERT_EQ(r.status, 0) << r.err;
  for (const Record& p : readTable(fs, proftPath)) {
    if (p.at("ABREV") == other) {
      EXPECT_EQ(p.at("DNI"), "42");
    }
    if (p.at("ABREV").empty()) {
      EXPECT_EQ(p.at("DNI"), "77");
    }
  }
  const std::vector<Record> soluc = readTable(fs, solucPath);
  const std::vector<Record> horprof = readTable(fs, "C:\\MIRSAL\\horprof.dbf");
  std::size_t otherRows = 0, emptyRows = 0, i = 0;
  for (const Record& s : soluc) {
    if (s.at("DIA") == "0") continue;
    const Record& p = horprof.at(i++);
    if (s.at("PROF") == other) {
      EXPECT_EQ(p.at("DNI"), "42");
      ++otherRows;
    }
    if (s.at("PROF").empty()) {
      EXPECT_EQ(p.at("DNI"), "77");
      ++emptyRows;
    }
  }
  EXPECT_GT(otherRows, 0u);
  EXPECT_GT(emptyRows, 0u);
}

// A solution that does not belong to the export is refused without --force
// (exit 5, the findings on stderr, the school untouched) and imported with it.
TEST_F(ImportCommandTest, ASolutionThatDoesNotMatchNeedsForce) {
  const stdfs::path solucFile = host("HXTEMP/SOLUC.DBF");
  const std::string solucBytes = bytesOf(solucFile);
  const std::string solucPath = "C:\\HXTEMP\\SOLUC.DBF";
  // Changes the first scheduled SOLUC row's field.
  auto firstRow = [&](const char* field, const char* value) {
    return [=, this] {
      bool done = false;
      editRows(fs, solucPath, [&](th::table::Table& t) {
        if (done || t.FieldByName("DIA").AsInteger() == 0) return;
        t.FieldByName(field).SetAsString(value);
        done = true;
      });
    };
  };
  auto backupCount = [this]() -> std::size_t {
    if (!stdfs::exists(host("HXTEMP/COPIAS"))) return 0;
    return std::size_t(std::distance(stdfs::directory_iterator(host("HXTEMP/COPIAS")), {}));
  };
  std::string allHoursCleared;
  for (int h = 1; h <= 20; ++h) allHoursCleared += fmt::format(" --hour {}=-", h);
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string extra;
    std::string finding;
  } cases[] = {
      {"older than the export",
       [&] {
         stdfs::last_write_time(solucFile, stdfs::last_write_time(host("HXTEMP/ASIGT.DBF")) - std::chrono::hours(1));
       },
       "", "- SOLUC.DBF es anterior a las tablas de la exportaci\u00f3n"},
      {"unknown teacher", firstRow("PROF", "ZZZ"), "",
       "- 1 sesiones con un profesor que no est\u00e1 entre los profesores exportados: ZZZ"},
      {"unknown subject", firstRow("ASIG", "QQQ"), "",
       "- 1 sesiones con una asignatura que no est\u00e1 entre las asignaturas exportadas (nivel/curso/asignatura): "},
      {"unknown group", firstRow("GRUPO", "Q"), "",
       "- 1 sesiones con un grupo que no est\u00e1 entre los grupos exportados (nivel/curso/grupo): "},
      {"export without a record", [&] { stdfs::remove(host("HXTEMP/ORIGEN.TXT")); }, "",
       "no se sabe de qu\u00e9 centro es"},
      {"empty hour template", [] {}, allHoursCleared,
       fmt::format("- El centro {} no tiene horas en la plantilla horaria", centres[0])},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(solucFile, solucBytes);
    c.spoil();
    const std::size_t backups = backupCount();
    const CommandRun refused = run(import(dniAnswer() + c.extra));
    EXPECT_EQ(refused.status, 5) << refused.err;
    EXPECT_NE(refused.err.find("no parece corresponder a este centro y a su \u00faltima exportaci\u00f3n:\n"),
              std::string::npos)
        << refused.err;
    EXPECT_NE(refused.err.find(c.finding), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("sin --force"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(schoolFiles(), before);
    EXPECT_EQ(backupCount(), backups);

    const CommandRun forced = run(import(dniAnswer() + c.extra + " --force"));
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(forced.err.find(c.finding), std::string::npos) << forced.err;
    // The school's timetable was replaced (the five newest backups are kept).
    EXPECT_EQ(backupCount(), std::min<std::size_t>(backups + 1, 5));
    EXPECT_EQ(readTable(fs, "C:\\MIRSAL\\horprof.dbf").size(), placed);
    before = schoolFiles();
    // The next case starts from a whole export.
    ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
  }
}

// Another school's export, generated and imported into this school: refused
// naming both folders, this school byte for byte as it was.
TEST_F(ImportCommandTest, AnotherSchoolsSolutionIsRefusedNamingBothFolders) {
  th::tools::writeDemoSchool(fs, "C:\\ESCUELA\\OTRO", 200, 7);
  ASSERT_EQ(run("export --school 'C:\\ESCUELA\\OTRO'").status, 0);
  ASSERT_GT(th::tools::writeStandinSolution(fs, 5).placed, 50u);
  const CommandRun r = run(import(dniAnswer()));
  EXPECT_EQ(r.status, 5) << r.err;
  EXPECT_NE(r.err.find("- La exportaci\u00f3n se hizo desde la carpeta de datos C:\\ESCUELA\\OTRO y se va a importar "
                       "en C:\\MIRSAL: el horario es de otro centro"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.err.find("sin --force"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(schoolFiles(), before);
  EXPECT_FALSE(stdfs::exists(host("HXTEMP/COPIAS")));
}

// Export, generate, export again with nothing changed: the solution is still
// the export's, and imports without --force.
TEST_F(ImportCommandTest, AReExportOfUnchangedDataKeepsTheSolutionCurrent) {
  std::map<std::string, stdfs::file_time_type> times;
  for (const auto& e : stdfs::directory_iterator(host("HXTEMP")))
    if (e.is_regular_file() && e.path().filename() != "SOLUC.DBF" && e.path().filename() != "TRANSHORVEX.LCK")
      times[e.path().filename()] = e.last_write_time();
  ASSERT_TRUE(times.contains("ORIGEN.TXT"));
  ASSERT_EQ(run("export --school 'C:\\MIRSAL'").status, 0);
  for (const auto& [name, time] : times) EXPECT_EQ(stdfs::last_write_time(host("HXTEMP") / name), time) << name;
  const CommandRun r = run(import(dniAnswer()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no parece corresponder"), std::string::npos) << r.err;
  EXPECT_EQ(readTable(fs, "C:\\MIRSAL\\horprof.dbf").size(), placed);
}

// A solution with periods the centre's template does not have is refused
// (it would be written without times); the periods answered with --hour
// count as the template's.
TEST_F(ImportCommandTest, PeriodsBeyondTheTemplateAreRefused) {
  // Every fifth session moved to one of periods 7 to 10.
  int row = 0;
  editRows(fs, "C:\\HXTEMP\\SOLUC.DBF", [&](th::table::Table& t) {
    if (t.FieldByName("DIA").AsInteger() == 0) return;
    if (row % 5 == 0) t.FieldByName("HORA").SetAsInteger(7 + row / 5 % 4);
    ++row;
  });
  int highest = 0;
  for (const Record& r : readTable(fs, "C:\\HXTEMP\\SOLUC.DBF"))
    if (r.at("DIA") != "0") highest = std::max(highest, std::stoi(r.at("HORA")));
  ASSERT_EQ(highest, 10);
  const CommandRun refused = run(import(dniAnswer()));
  EXPECT_EQ(refused.status, 5) << refused.err;
  EXPECT_NE(refused.err.find(
                fmt::format("en horas de clase que la plantilla horaria del centro {} no tiene (tiene ", centres[0])),
            std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find(fmt::format(", {}; se grabar\u00edan sin hora de inicio ni de final", highest)),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(schoolFiles(), before);

  std::string hours;
  for (int h = 7; h <= 10; ++h) hours += fmt::format(" --hour {}={:02}:00-{:02}:50", h, h + 8, h + 8);
  const CommandRun answered = run(import(dniAnswer() + hours));
  EXPECT_EQ(answered.status, 0) << answered.err;
  for (const Record& r : readTable(fs, "C:\\MIRSAL\\horprof.dbf")) {
    EXPECT_FALSE(r.at("HORAD").empty()) << r.at("NUMHORA");
    EXPECT_FALSE(r.at("HORAH").empty()) << r.at("NUMHORA");
  }
}

// What split and combined classes look like is no finding: sessions without
// a teacher, and one teacher, group and room twice at the same time.
TEST_F(ImportCommandTest, SessionsWithoutTeacherOrAtTheSameTimeAreNoFindings) {
  int row = 0;
  std::string day, period;
  editRows(fs, "C:\\HXTEMP\\SOLUC.DBF", [&](th::table::Table& t) {
    if (t.FieldByName("DIA").AsInteger() == 0) return;
    if (row == 0) {
      day = t.FieldByName("DIA").AsString();
      period = t.FieldByName("HORA").AsString();
    } else if (row == 1) {
      t.FieldByName("DIA").SetAsString(day);
      t.FieldByName("HORA").SetAsString(period);
    } else if (row % 7 == 0) {
      t.FieldByName("PROF").SetAsString("");
    }
    ++row;
  });
  const CommandRun r = run(import(dniAnswer()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("no parece corresponder"), std::string::npos) << r.err;
  EXPECT_EQ(readTable(fs, "C:\\MIRSAL\\horprof.dbf").size(), placed);
}

// Once the school's files are replaced, a row count that fails on MIRSAL's
// damaged index is a warning: the command ends as done.
TEST_F(ImportCommandTest, AFailingReportAfterTheWriteBackIsAWarning) {
  // horprof.dbf says it has a production index; its .MDX is garbage.
  std::string dbf = bytesOf(host("MIRSAL/horprof.dbf"));
  dbf[28] = '\x01';
  writeBytes(host("MIRSAL/horprof.dbf"), dbf);
  writeBytes(host("MIRSAL/horprof.mdx"), std::string(1024, '\x7f'));
  const std::string oldHorprof = bytesOf(host("MIRSAL/horprof.dbf"));
  const CommandRun r = run(import(dniAnswer()));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(
      r.err.find("transhorvex: aviso: el horario se ha grabado, pero no se ha podido leer C:\\MIRSAL\\horprof.dbf"),
      std::string::npos)
      << r.err;
  EXPECT_TRUE(reports(r.out, "C:\\MIRSAL\\horgrup.dbf", placed)) << r.out;
  EXPECT_NE(r.out.find("Copia de seguridad del horario anterior: "), std::string::npos) << r.out;
  EXPECT_TRUE(bytesOf(host("MIRSAL/horprof.dbf")) != oldHorprof);

  // The same for a report that cannot be written after a real write-back.
  // Its folder is a file.
  writeBytes(prefix / "a-file", "x");
  const stdfs::path nowhere = prefix / "a-file" / "informe.html";
  const CommandRun reported = run(import(dniAnswer() + " --report '" + nowhere.string() + "'"));
  EXPECT_EQ(reported.status, 0) << reported.err;
  EXPECT_NE(reported.err.find("transhorvex: aviso: el horario se ha grabado, pero no se ha podido escribir el informe"),
            std::string::npos)
      << reported.err;
  EXPECT_FALSE(stdfs::exists(nowhere));
}

}  // namespace
