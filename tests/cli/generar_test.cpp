// `transhorvex generar` end to end with the real fet-cl on a demo school in a
// Wine-style drive: the timetable FET finds is imported with every session of
// every teacher, and the report finds no clash; a school that cannot fit its
// hour template is refused before FET runs, naming the groups, and a plain
// export warns about the same.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "support/cli_run.h"
#include "support/school_fixture.h"

namespace {

namespace stdfs = std::filesystem;
using th::test::CommandRun;
using th::test::readTable;
using th::test::Record;

class GenerarCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    stdfs::create_directories(prefix / "drive_c");
    stdfs::create_directories(prefix / "dosdevices");
    stdfs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 200, 1);
    // The demo's teacher without DNI would stop the import at its review.
    th::table::Table profesor(fs);
    profesor.setTableName("C:\\MIRSAL\\profesor.dbf");
    profesor.Open();
    int next = 90000000;
    for (profesor.First(); !profesor.Eof(); profesor.Next())
      if (profesor.FieldByName("DNI").AsInteger() == 0) {
        profesor.Edit();
        profesor.FieldByName("DNI").SetAsInteger(next++);
        profesor.Post();
      }
    profesor.Close();
  }
  void TearDown() override { stdfs::remove_all(prefix); }

  CommandRun run(const std::string& args) { return th::test::runCli(prefix, args); }
  stdfs::path host(const std::string& relative) const { return prefix / "drive_c" / relative; }

  // Sessions per (codasig, codgrup, dni) that the import makes of each ASIGT
  // row, with the import's own lookups (ASIGVALT in CODVALEN order, the last
  // row when none matches; PROFT's first ABREV).
  std::map<std::tuple<std::string, std::string, std::string>, int> expectedSessions() {
    const auto asigvalt = readTable(fs, "C:\\HXTEMP\\ASIGVALT.DBF", "CODVALEN");
    const auto proft = readTable(fs, "C:\\HXTEMP\\PROFT.DBF");
    std::map<std::tuple<std::string, std::string, std::string>, int> out;
    for (const Record& a : readTable(fs, "C:\\HXTEMP\\ASIGT.DBF")) {
      std::string codvalen = asigvalt.empty() ? "" : asigvalt.back().at("CODVALEN");
      for (const Record& s : asigvalt)
        if (s.at("NIVEL") == a.at("NIVEL") && s.at("CURSO") == a.at("CURSO") && s.at("COD") == a.at("CASIG")) {
          codvalen = s.at("CODVALEN");
          break;
        }
      std::string dni = "0";
      for (const Record& p : proft)
        if (p.at("ABREV") == a.at("CPROF")) {
          dni = p.at("DNI");
          break;
        }
      out[{codvalen, codvalen.substr(0, 4) + a.at("GRUPO"), dni}] +=
          int(std::count(a.at("SESIONES").begin(), a.at("SESIONES").end(), '1'));
    }
    return out;
  }

  stdfs::path prefix = stdfs::temp_directory_path() / fmt::format("th-generar-cli-{}", ::getpid());
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.string())};
};

TEST_F(GenerarCommandTest, GeneratesAndImportsEverySessionWithoutClashes) {
  const CommandRun r =
      run("generar --school 'C:\\MIRSAL' --seed 3 --time-limit 120 --import --report "
          "'C:\\HXTEMP\\informe.html'");
  ASSERT_EQ(r.status, 0) << r.err << r.out;
  EXPECT_NE(r.out.find("Horario generado con FET: "), std::string::npos) << r.out;
  EXPECT_TRUE(stdfs::exists(host("HXTEMP/HORARIO.fet")));

  std::map<std::tuple<std::string, std::string, std::string>, int> imported;
  for (const Record& h : readTable(fs, "C:\\MIRSAL\\horgrup.dbf"))
    ++imported[{h.at("CODASIG"), h.at("CODGRUP"), h.at("DNI")}];
  EXPECT_EQ(imported, expectedSessions());

  std::ifstream in(host("HXTEMP/informe.html"), std::ios::binary);
  const std::string page{std::istreambuf_iterator<char>(in), {}};
  EXPECT_NE(page.find("Coincidencias para revisar (0)"), std::string::npos);
}

TEST_F(GenerarCommandTest, ASchoolBeyondItsTemplateIsRefusedBeforeFetRuns) {
  // Two periods a day in every centre's template: 10 a week (a period 0 is
  // no period).
  th::table::Table lhortipo(fs);
  lhortipo.setTableName("C:\\MIRSAL\\lhortipo.dbf");
  lhortipo.Open();
  for (lhortipo.First(); !lhortipo.Eof(); lhortipo.Next())
    if (lhortipo.FieldByName("NUMHORA").AsInteger() > 2) {
      lhortipo.Edit();
      lhortipo.FieldByName("NUMHORA").SetAsInteger(0);
      lhortipo.Post();
    }
  lhortipo.Close();

  const CommandRun exported = run("export --school 'C:\\MIRSAL'");
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_NE(exported.err.find("transhorvex: aviso: El grupo "), std::string::npos) << exported.err;
  EXPECT_NE(exported.err.find("y la plantilla horaria tiene 10 horas"), std::string::npos);

  const CommandRun r = run("generar --school 'C:\\MIRSAL'");
  EXPECT_EQ(r.status, 7) << r.err;
  EXPECT_NE(r.err.find("Los datos exportados no caben en la plantilla horaria:\n  El grupo "), std::string::npos)
      << r.err;
  EXPECT_FALSE(stdfs::exists(host("HXTEMP/HORARIO.fet")));
  EXPECT_FALSE(stdfs::exists(host("HXTEMP/SOLUC.DBF")));
}

TEST_F(GenerarCommandTest, AMissingFetSaysWhichToGive) {
  const CommandRun r = run("generar --school 'C:\\MIRSAL' --fet /no/hay/fet-cl");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "transhorvex: No se encuentra el programa FET indicado: /no/hay/fet-cl\n");
  EXPECT_EQ(run("generar --school 'C:\\MIRSAL' --time-limit 0").status, 2);
  EXPECT_EQ(run("generar --school 'C:\\MIRSAL' --report x.html").status, 2);  // a report of an import
}

}  // namespace
