// The import run: from the generator's SOLUC to MIRSAL's horprof and horgrup
// in the school data folder. The rows written are held against the lookups
// done the slow way (import_fixture.h), over data full of the awkward cases.
#include "import/import_run.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "data/centres.h"
#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "import/import_fixture.h"
#include "import/import_messages.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/file_error.h"
#include "platform/text/messages.h"
#include "support/error_text.h"

namespace th::importing::test {
namespace {

using th::test::readTable;
using th::test::schemaOf;

// PROFT in natural order: a repeated abbreviation (the first one counts), one
// differing only in letter case, a negative DNI.
const std::vector<Row> kProft = {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"},
                                 {"PRM", "PEREZ RUIZ, MARIA", "HIS", "222"},
                                 {"GLJ", "GOMEZ LARA, JOSE", "ING", "333"},
                                 {"glj", "GIL LUNA, JULIA", "MAT", "444"},
                                 {"ABCD", "ALBA BOSCH, CARLOS", "FIS", "-5"}};
// ASIGVALT: one subject twice (natural order differs from CODVALEN order), a
// CODVALEN shorter than 4, a COD differing only in case whose CODVALEN sorts last.
const std::vector<Row> kAsigvalt = {{"MAT", "MAT", "Matem\xE1tiques", "2ESO001", "4", "ESO", "2"},
                                    {"MAT", "MAT", "Matem\xE1tiques", "1ESO001", "4", "ESO", "2"},
                                    {"HIS", "HIS", "Hist\xF2ria", "3BA", "3", "BAT", "1"},
                                    {"mat", "mat", "Matem\xE1tiques", "9ZZZ9999", "4", "ESO", "2"},
                                    {"ING", "ING", "Angl\xE9s", "1ESO002", "3", "ESO", "1"}};
// DIA, HORA, AULA, PROF, NIVEL, CURSO, ASIG, GRUPO.
const std::vector<Row> kSoluc = {
    {"1", "1", "A1", "GLJ", "ESO", "2", "MAT", "A"},   // duplicate ABREV, several subject rows
    {"0", "2", "A9", "PRM", "ESO", "2", "MAT", "A"},   // not scheduled
    {"2", "0", "A2", "PRM", "BAT", "1", "HIS", "B"},   // period 0, short CODVALEN
    {"3", "-1", "A3", "glj", "ESO", "1", "ING", "C"},  // negative period, lower-case ABREV
    {"4", "21", "A4", "GLj", "ESO", "2", "mat", "A"},  // period 21, unknown teacher, lower-case COD
    {"5", "20", "A5", "XX", "ESO", "3", "MAT", "D"},   // no teacher, no subject: last in CODVALEN order
    {"1", "6", "", "", "", "", "", ""},                // all empty
    {"0", "0", "", "", "", "", "", ""},
    {"2", "3", "A1", "ABCD", "ESO", "2", "MAT", "AB"},  // negative DNI, group of two letters
    {"3", "4", "A6", "GLJ", "ESO", "2", "MAT", "A"},    // same teacher and subject again
};

class ImportRunTest : public ImportFixture {
 protected:
  Timetables written() { return {readTable(fs, school("horprof")), readTable(fs, school("horgrup"))}; }
  Timetables expected(const std::string& centre = kCentre) {
    return describedWalk(fs, centre, run, layoutOf(fs, school("horprof")), layoutOf(fs, school("horgrup")));
  }
  void expectSame(const Timetables& got, const Timetables& want) {
    EXPECT_EQ(got.horprof, want.horprof);
    EXPECT_EQ(got.horgrup, want.horgrup);
  }
};

TEST_F(ImportRunTest, WritesWhatTheDescribedWalksFind) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  const auto horgrupSchema = schemaOf(fs, school("horgrup")), horprofSchema = schemaOf(fs, school("horprof"));
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);

  const Timetables got = written();
  expectSame(got, expected());
  // The walks themselves, on the cases that matter.
  ASSERT_EQ(got.horprof.size(), 8u);
  ASSERT_EQ(got.horgrup.size(), 8u);
  const struct {
    std::size_t row;
    const char *dni, *codasig, *codgrup, *horad;
  } cases[] = {
      {0, "111", "1ESO001", "1ESOA", "08:00"},  // first ABREV in natural order, first CODVALEN
      {1, "222", "3BA", "3BAB", ""},            // period 0: no times
      {2, "444", "1ESO002", "1ESOC", ""},       // exact case
      {3, "0", "9ZZZ9999", "9ZZZA", ""},        // teacher not found; COD matched exactly
      {4, "0", "9ZZZ9999", "9ZZZD", ""},        // subject not found: last row in CODVALEN order
      {5, "0", "9ZZZ9999", "9ZZZ", "13:00"},    // period 6
      {6, "-5", "1ESO001", "1ESOA", "10:00"},   // codgrup cut to its width of 5
      {7, "111", "1ESO001", "1ESOA", "11:00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(got.horprof[c.row].at("DNI"), c.dni) << c.row;
    EXPECT_EQ(got.horgrup[c.row].at("DNI"), c.dni) << c.row;
    EXPECT_EQ(got.horgrup[c.row].at("CODASIG"), c.codasig) << c.row;
    EXPECT_EQ(got.horgrup[c.row].at("CODGRUP"), c.codgrup) << c.row;
    EXPECT_EQ(got.horprof[c.row].at("HORAD"), c.horad) << c.row;
    EXPECT_EQ(got.horgrup[c.row].at("HORDIADES"), c.horad) << c.row;
  }
  EXPECT_EQ(got.horprof[0].at("HORAH"), "08:55");
  EXPECT_EQ(got.horprof[0].at("CODCEN"), kCentre);
  EXPECT_EQ(got.horprof[0].at("OCUPA"), "A1");
  EXPECT_EQ(got.horprof[0].at("OBSERVA"), "");
  EXPECT_EQ(got.horgrup[0].at("CODAULA"), "");
  EXPECT_EQ(got.horprof[2].at("NUMHORA"), "-1");
  EXPECT_EQ(got.horprof[3].at("NUMHORA"), "21");
  // The school's structure is kept.
  EXPECT_EQ(schemaOf(fs, school("horgrup")), horgrupSchema);
  EXPECT_EQ(schemaOf(fs, school("horprof")), horprofSchema);
}

TEST_F(ImportRunTest, EdgeDataSetsAgreeWithTheDescribedWalks) {
  const struct {
    const char* name;
    std::vector<Row> proft, asigvalt, soluc;
    std::size_t rows;
  } cases[] = {
      {"empty ASIGVALT: codgrup is GRUPO", kProft, {}, kSoluc, 8},
      {"empty PROFT: every DNI 0", {}, kAsigvalt, kSoluc, 8},
      {"empty SOLUC", kProft, kAsigvalt, {}, 0},
      {"nothing scheduled", kProft, kAsigvalt, {{"0", "1", "A1", "GLJ", "ESO", "2", "MAT", "A"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tables.closeAll();
    makeSchool(c.proft, c.asigvalt, c.soluc);
    ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
    const Timetables got = written();
    EXPECT_EQ(got.horprof.size(), c.rows);
    expectSame(got, expected());
  }
  // The last case left the old timetables empty, structure and all.
  EXPECT_EQ(schemaOf(fs, school("horgrup")).size(), kHorgrupFields.size());
}

TEST_F(ImportRunTest, EmptyAsigvaltGivesTheGroupLetterAlone) {
  makeSchool(kProft, {}, {{"1", "1", "A1", "GLJ", "ESO", "2", "MAT", "A"}});
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  const auto horgrup = readTable(fs, school("horgrup"));
  ASSERT_EQ(horgrup.size(), 1u);
  EXPECT_EQ(horgrup[0].at("CODGRUP"), "A");
  EXPECT_EQ(horgrup[0].at("CODASIG"), "");
}

TEST_F(ImportRunTest, MessagesCursorAndFlagOfACompleteRun) {
  for (int parameters : {0, 2}) {
    SCOPED_TRACE(parameters);
    tables.closeAll();
    ui = {};
    state = {};
    state.NumParametros = parameters;
    makeSchool(kProft, kAsigvalt, {{"1", "1", "A1", "GLJ", "ESO", "2", "MAT", "A"}});
    ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
    // The last message says what was written where.
    EXPECT_EQ(ui.notices, (std::vector<std::string>{
                              msg::kImportDurationNotice,
                              "Proceso finalizado\n\nHorario grabado en la carpeta de datos del centro C:\\MIRSAL:\n"
                              "C:\\MIRSAL\\horgrup.dbf: 1 filas\nC:\\MIRSAL\\horprof.dbf: 1 filas\n"
                              "Copia del horario anterior: " +
                                  run.backupFolder()}));
    EXPECT_TRUE(fs.fileExists(run.backupFolder() + "\\horprof.dbf"));
    // On, on again after the hour review, off before the last message.
    EXPECT_EQ(ui.busyCalls, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(state.Transformado, 1);
    EXPECT_EQ(ui.closes, parameters == 2 ? 1 : 0);
  }
}

TEST_F(ImportRunTest, TheWindowsLastBoxOfAStandaloneRunIsItsOwn) {
  // Standalone: the hook shows "Proceso finalizado" (after the write-back, so
  // the backup is known) and the plain notice is not shown; embedded: the
  // plain notice and the window closes, whatever the hook.
  for (int parameters : {0, 2}) {
    SCOPED_TRACE(parameters);
    tables.closeAll();
    ui = {};
    state = {};
    state.NumParametros = parameters;
    makeSchool(kProft, kAsigvalt, {{"1", "1", "A1", "GLJ", "ESO", "2", "MAT", "A"}});
    std::vector<std::string> finished, backups;
    run.standaloneFinish = [&](const std::string& text) {
      finished.push_back(text);
      backups.push_back(run.backupFolder());
    };
    ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
    if (parameters == 2) {
      EXPECT_TRUE(finished.empty());
      EXPECT_TRUE(ui.notices.back().starts_with("Proceso finalizado\n\nHorario grabado")) << ui.notices.back();
      EXPECT_EQ(ui.closes, 1);
    } else {
      ASSERT_EQ(finished.size(), 1u);
      EXPECT_TRUE(finished[0].starts_with("Proceso finalizado\n\nHorario grabado")) << finished[0];
      ASSERT_EQ(backups.size(), 1u);
      EXPECT_TRUE(fs.fileExists(backups[0] + "\\horgrup.dbf"));
      EXPECT_EQ(ui.notices, std::vector<std::string>{msg::kImportDurationNotice});
      EXPECT_EQ(ui.closes, 0);
    }
    EXPECT_EQ(state.Transformado, 1);
    run.standaloneFinish = nullptr;
  }
}

TEST_F(ImportRunTest, SolucMissing) {
  for (int parameters : {0, 2}) {
    SCOPED_TRACE(parameters);
    // No working folder yet: the run makes it, and changes nothing else.
    files::MemoryFileSystem bare;
    data::SchoolTables components(bare);
    th::test::RecordingUi face;
    data::RunState flags{parameters, 7};
    bare.createDirectories(kSchool);
    th::test::makeTable(bare, school("horgrup"), kHorgrupFields, {{"46000001", "1ESOA"}});
    const std::string before = bare.contents(school("horgrup"));
    Importador importer(bare, components, face, flags);
    importer.setSchoolFolder(kSchool);
    EXPECT_EQ(importer.BImportarClick(), ImportOutcome::SolucMissing);
    EXPECT_EQ(face.notices, (std::vector<std::string>{msg::kImportDurationNotice,
                                                      "No se encuentra archivo SOLUC.DBF en C:\\HXTEMP"}));
    EXPECT_EQ(face.busyCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(flags.Transformado, parameters == 2 ? 0 : 7);
    EXPECT_EQ(face.closes, parameters == 2 ? 1 : 0);
    EXPECT_TRUE(bare.directoryExists("C:\\HXTEMP\\VALENCIA"));
    EXPECT_FALSE(bare.fileExists(working("horgrup")));
    EXPECT_EQ(bare.contents(school("horgrup")), before);
  }
}

TEST_F(ImportRunTest, RunningTwiceGivesTheSameTables) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  const Timetables first = written();
  // Each run keeps the old timetable in a backup of its own, which the last
  // message names; apart from that the messages are the same.
  const std::string firstBackup = run.backupFolder();
  const auto firstNotices = ui.notices;
  ui.notices.clear();
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  expectSame(written(), first);
  ASSERT_NE(run.backupFolder(), firstBackup);
  ASSERT_EQ(ui.notices.size(), firstNotices.size());
  ASSERT_TRUE(ui.notices.back().ends_with(run.backupFolder()));
  ui.notices.back().replace(ui.notices.back().size() - run.backupFolder().size(), std::string::npos, firstBackup);
  EXPECT_EQ(ui.notices, firstNotices);
  EXPECT_EQ(run.rowsWithoutTeacher(), 3);
}

// Teachers and subjects the export does not hold, and periods the template
// does not have, are asked about once before the reviews; after the
// write-back only what is normal is said, plainly.
TEST_F(ImportRunTest, AsksOnceAboutWhatIsNotFoundAndSaysTheRestPlainly) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  EXPECT_EQ(run.missingTeachers(), (std::vector<std::string>{"GLj", "XX", ""}));
  EXPECT_EQ(run.missingSubjects(), (std::vector<std::string>{"ESO/3/MAT", "//"}));
  EXPECT_EQ(run.rowsWithoutTeacher(), 3);
  EXPECT_EQ(run.rowsWithoutSubject(), 2);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0],
            std::string(msg::kSolutionIntro) +
                "\n- 2 sesiones con un profesor que no est\xE1 entre los profesores exportados: GLj, XX"
                "\n- 1 sesiones con una asignatura que no est\xE1 entre las asignaturas exportadas "
                "(nivel/curso/asignatura): ESO/3/MAT"
                "\n- 4 sesiones en horas de clase que la plantilla horaria del centro 46000001 no tiene (tiene 6): "
                "-1, 0, 20, 21; se grabar\xED"
                "an sin hora de inicio ni de final\n" +
                fmt::format(fmt::runtime(msg::kSolutionQuestionFmt), kSchool));
  ASSERT_EQ(ui.notices.size(), 2u);
  EXPECT_EQ(ui.notices[1],
            "Proceso finalizado\n\nHorario grabado en la carpeta de datos del centro C:\\MIRSAL:\n"
            "C:\\MIRSAL\\horgrup.dbf: 8 filas\nC:\\MIRSAL\\horprof.dbf: 8 filas\n"
            "1 sesiones sin profesor asignado: se graban con DNI 0\n"
            "1 sesiones sin asignatura: se graban con la asignatura 9ZZZ9999\n"
            "Copia del horario anterior: " +
                run.backupFolder());
}

TEST_F(ImportRunTest, LongListsOfMissingTeachersAreCut) {
  std::vector<Row> soluc;
  std::string listedTeachers;
  for (int i = 1; i <= 25; ++i) {
    const std::string abrev = fmt::format("T{:02}", i);
    soluc.push_back({"1", "1", "A1", abrev, "ESO", "2", "MAT", "A"});
    if (i <= 20) listedTeachers += (i > 1 ? ", " : "") + abrev;
  }
  soluc.push_back({"1", "2", "A1", "T01", "ESO", "2", "MAT", "A"});  // counted, listed once
  makeSchool(kProft, kAsigvalt, soluc);
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  EXPECT_EQ(run.missingTeachers().size(), 25u);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("\n- 26 sesiones con un profesor que no est\xE1 entre los profesores exportados: " +
                                 listedTeachers + " y 5 m\xE1s\n"),
            std::string::npos)
      << ui.questions[0];
  EXPECT_EQ(ui.notices.size(), 2u);
}

TEST_F(ImportRunTest, WriteBackKeepsTheOldTimetablesInABackup) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  const std::string oldHorgrup = fs.contents(school("horgrup")), oldHorprof = fs.contents(school("horprof"));
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  ASSERT_FALSE(run.backupFolder().empty());
  EXPECT_EQ(fs.contents(run.backupFolder() + "\\horgrup.dbf"), oldHorgrup);
  EXPECT_EQ(fs.contents(run.backupFolder() + "\\horprof.dbf"), oldHorprof);
  // The school now holds exactly the rebuilt working copies.
  EXPECT_EQ(fs.contents(school("horgrup")), fs.contents(working("horgrup")));
  EXPECT_EQ(fs.contents(school("horprof")), fs.contents(working("horprof")));
}

TEST_F(ImportRunTest, DryRunLeavesTheSchoolFolderAlone) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  const std::string oldHorgrup = fs.contents(school("horgrup")), oldHorprof = fs.contents(school("horprof"));
  run.setDryRun(true);
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::DryRun);
  EXPECT_EQ(fs.contents(school("horgrup")), oldHorgrup);
  EXPECT_EQ(fs.contents(school("horprof")), oldHorprof);
  EXPECT_TRUE(run.backupFolder().empty());
  EXPECT_FALSE(fs.directoryExists(kBackupRoot));
  // The rebuilt tables wait in the working copy.
  const Timetables want =
      describedWalk(fs, kCentre, run, layoutOf(fs, working("horprof")), layoutOf(fs, working("horgrup")));
  EXPECT_EQ(readTable(fs, working("horprof")), want.horprof);
  EXPECT_EQ(readTable(fs, working("horgrup")), want.horgrup);
  ASSERT_EQ(ui.notices.size(), 3u);
  EXPECT_EQ(ui.notices[1],
            "Simulaci\xF3n: las tablas reconstruidas quedan en C:\\HXTEMP\\VALENCIA; no se ha modificado la carpeta "
            "de datos del centro.");
  EXPECT_EQ(ui.notices[2],
            fmt::format("Proceso finalizado\n\nTablas reconstruidas en C:\\HXTEMP\\VALENCIA (la carpeta de "
                        "datos del centro no se ha modificado):\n"
                        "C:\\HXTEMP\\VALENCIA\\horgrup.dbf: {0} filas\n"
                        "C:\\HXTEMP\\VALENCIA\\horprof.dbf: {0} filas\n"
                        "1 sesiones sin profesor asignado: se graban con DNI 0\n"
                        "1 sesiones sin asignatura: se graban con la asignatura 9ZZZ9999",
                        want.horprof.size()));
}

TEST_F(ImportRunTest, RefusesTheWorkingFolderAsSchoolFolder) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  th::test::makeTable(fs, working("horgrup"), kHorgrupFields, {{"46000001", "1ESOA"}});
  const std::string before = fs.contents(working("horgrup"));
  for (const char* folder : {"C:\\HXTEMP\\VALENCIA", "c:\\hxtemp\\valencia\\", "C:\\HXTEMP\\X\\..\\Valencia"}) {
    SCOPED_TRACE(folder);
    run.setSchoolFolder(folder);
    EXPECT_ERROR_TEXT(run.BImportarClick(), msg::kSchoolFolderIsWorkingFolder);
    EXPECT_EQ(fs.contents(working("horgrup")), before);
  }
  EXPECT_EQ(state.Transformado, 0);
}

// The phases are named as they begin; an error in any of them, after the
// review turned the hourglass off and on again, still ends with it off.
TEST_F(ImportRunTest, NamesItsPhasesAndAnErrorEndsWithTheNormalCursor) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  EXPECT_EQ(ui.steps, (std::vector<std::string>{msg::kPhaseWorkingCopy, msg::kPhaseCheck, msg::kPhaseTeachers,
                                                msg::kPhaseHours, msg::kPhaseTimetables, msg::kPhaseWriteBack}));
  struct Failure {
    const char* name;
    std::function<void()> make;
  };
  for (const Failure& f : std::vector<Failure>{{"horgrup missing", [&] { fs.remove(school("horgrup")); }},
                                               {"ASIGVALT missing", [&] { fs.remove(exchange("ASIGVALT")); }},
                                               {"lhortipo missing", [&] { fs.remove(working("lhortipo")); }}}) {
    SCOPED_TRACE(f.name);
    tables.closeAll();
    ui = {};
    makeSchool(kProft, kAsigvalt, kSoluc);
    f.make();
    // A run of its own: a failed run keeps PROFT open until it runs again.
    Importador failing(fs, tables, ui, state);
    failing.setSchoolFolder(kSchool);
    failing.setCentre(kCentre);
    EXPECT_THROW(failing.BImportarClick(), Error);
    ASSERT_FALSE(ui.busyCalls.empty());
    EXPECT_EQ(ui.busyCalls.front(), true);
    EXPECT_EQ(ui.busyCalls.back(), false);
  }
}

TEST_F(ImportRunTest, SchoolWithoutHorgrupFailsBeforeTouchingTheSchool) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  fs.remove(school("horgrup"));
  const std::string horprof = fs.contents(school("horprof"));
  EXPECT_ERROR_TEXT(run.BImportarClick(), "No se encuentra el archivo");
  EXPECT_FALSE(fs.fileExists(working("horgrup")));
  EXPECT_FALSE(fs.fileExists(school("horgrup")));
  EXPECT_EQ(fs.contents(school("horprof")), horprof);
  EXPECT_EQ(state.Transformado, 0);
}

// A school folder in which no new file may be made (read-only, a share
// mounted so): the copies the write-back makes beside the school's tables
// are refused first.
class ReadOnlySchoolFolder : public files::FaultFileSystem {
 public:
  using FaultFileSystem::FaultFileSystem;
  std::unique_ptr<files::File> create(const std::string& path, files::Share share,
                                      const files::Permissions& atMost) override {
    if (path.starts_with(std::string(kSchool) + "\\") && !fileExists(path))
      throw files::FileError(files::kAccessDenied, path);
    return FaultFileSystem::create(path, share, atMost);
  }
};

TEST_F(ImportRunTest, AReadOnlySchoolFolderNamesTheSchoolsTableAndKeepsTheTimetable) {
  makeSchool(kProft, kAsigvalt, kSoluc);
  const std::string oldHorgrup = fs.contents(school("horgrup")), oldHorprof = fs.contents(school("horprof"));
  ReadOnlySchoolFolder readOnly{fs};
  Importador blocked{readOnly, tables, ui, state};
  blocked.setSchoolFolder(kSchool);
  blocked.setCentre(kCentre);
  try {
    blocked.BImportarClick();
    ADD_FAILURE() << "wrote into a read-only school folder";
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "Acceso al archivo denegado");
    EXPECT_EQ(e.detail(), school("horgrup") + "\n" + msg::kTimetableKept);
  }
  EXPECT_EQ(fs.contents(school("horgrup")), oldHorgrup);
  EXPECT_EQ(fs.contents(school("horprof")), oldHorprof);
  EXPECT_EQ(state.Transformado, 0);
}

// A whole round: a demo school exported, a solution made from what the export
// wrote, imported back into the school folder.
TEST_F(ImportRunTest, ImportsASolutionBuiltFromAnExport) {
  tools::writeDemoSchool(fs, kSchool, 80, 11);
  data::PrepararCopiaTrabajo(fs, kSchool, [&](std::string_view name) { tables.byName(name)->Close(); });
  const std::vector<std::string> centres = data::centreCodes(tables);
  ASSERT_FALSE(centres.empty());
  exporting::Exportador(fs, tables, ui, state).BExportarClick();

  const auto subjects = readTable(fs, exchange("ASIGVALT"));
  const auto teachers = readTable(fs, exchange("PROFT"));
  ASSERT_FALSE(subjects.empty());
  ASSERT_FALSE(teachers.empty());
  std::vector<Row> soluc;
  for (std::size_t i = 0; i < 40; ++i) {
    const auto& s = subjects[i % subjects.size()];
    soluc.push_back({std::to_string(i % 6), std::to_string(1 + i % 7), fmt::format("A{}", i % 9),
                     teachers[i % teachers.size()].at("ABREV"), s.at("NIVEL"), s.at("CURSO"), s.at("COD"),
                     std::string(1, char('A' + i % 3))});
  }
  makeSoluc(soluc);
  // Teachers the school has without DNI get one in the review.
  ui.onReviewTeachers = [](table::Table& proft) {
    for (proft.First(); !proft.Eof(); proft.Next()) {
      if (proft.FieldByName("DNI").AsInteger() != 0) continue;
      proft.Edit();
      proft.FieldByName("DNI").SetAsInteger(int(70000000 + proft.RecNo()));
      proft.Post();
    }
    return TodosConDNI(proft);
  };
  ui.notices.clear();
  run.setCentre(centres.front());
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);

  const Timetables got = written();
  EXPECT_EQ(got.horprof.size(), 40u - 40u / 6 - 1);  // DIA 0 every sixth row
  expectSame(got, expected(centres.front()));
  for (const Record& r : got.horgrup) {
    EXPECT_NE(r.at("DNI"), "0");
    EXPECT_FALSE(r.at("CODASIG").empty());
    EXPECT_EQ(r.at("CODCEN"), centres.front());
  }
  // The demo centre has six or seven periods: period 1 has times, 7 may not.
  EXPECT_FALSE(run.HoraInicio[1].empty());
  EXPECT_EQ(got.horprof[0].at("HORAD"), run.HoraInicio[std::stoul(got.horprof[0].at("NUMHORA"))]);
  EXPECT_TRUE(run.missingTeachers().empty());
  EXPECT_TRUE(run.missingSubjects().empty());
}

}  // namespace
}  // namespace th::importing::test
