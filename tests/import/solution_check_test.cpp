// A solution that does not belong to the export, or an export that does not
// belong to the school, is shown to the user before the first review; No
// leaves the school as it was and asks nothing more. A solution that
// matches, split and combined classes included, asks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/export_origin.h"
#include "import/import_fixture.h"
#include "import/import_messages.h"

namespace th::importing::test {
namespace {

using th::test::readTable;

// Both teachers carry a DNI, so the teacher review finds nothing to fill in;
// TheQuestionComesBeforeTheFirstReview zeroes the second DNI to make it come up.
const std::vector<Row> kProft = {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"},
                                 {"PRM", "PEREZ RUIZ, MARIA", "HIS", "222"}};
// Each subject is taught in one course only: MAT in ESO 1 and HIS in ESO 2. A MAT session in
// course 2 is therefore reported as ESO/2/MAT, not as a match.
const std::vector<Row> kAsigvalt = {{"MAT", "MAT", "Matematicas", "1ESO001", "4", "ESO", "1"},
                                    {"HIS", "HIS", "Historia", "2ESO002", "3", "ESO", "2"}};
const std::vector<FieldDef> kGrupostFields = {{"ABREV", FieldKind::String, 4},
                                              {"TURNO", FieldKind::String, 1},
                                              {"NIVEL", FieldKind::String, 5},
                                              {"CURSO", FieldKind::String, 3},
                                              {"GRUPO", FieldKind::String, 2}};
// The groups here are exactly those kMatching schedules, ESO/1/A and ESO/2/B. Changing a GRUPO to
// Q gives the finding ESO/1/Q.
const std::vector<Row> kGrupost = {{"ES1A", "M", "ESO", "1", "A"}, {"ES2B", "M", "ESO", "2", "B"}};

// Sessions of the export above: DIA, HORA, AULA, PROF, NIVEL, CURSO, ASIG, GRUPO.
const std::vector<Row> kMatching = {
    {"1", "1", "A1", "GLJ", "ESO", "1", "MAT", "A"},
    {"1", "2", "A2", "PRM", "ESO", "2", "HIS", "B"},
    // No teacher: a normal session.
    {"2", "1", "A1", "", "ESO", "1", "MAT", "A"},
    // One teacher, group and room twice at one time: a split class.
    {"3", "1", "A1", "GLJ", "ESO", "1", "MAT", "A"},
    {"3", "1", "A1", "GLJ", "ESO", "1", "MAT", "A"},
    {"0", "4", "ZZ", "ZZZ", "XXX", "9", "ZZZ", "Z"},   // not scheduled: never looked at
    {"0", "40", "ZZ", "GLJ", "ESO", "1", "MAT", "A"},  // not scheduled: its period neither
};

// Each test restages the school through makeSchool or makeExport, then drives the shared run and
// reads back the ui record and the school's tables.
class SolutionCheckTest : public ImportFixture {
 protected:
  // GRUPOST is written after makeSchool's SOLUC. Without the second makeSoluc, SOLUC would be
  // older than an export table, and the "older than the export" finding would be raised for every
  // case.
  void makeExport(const std::vector<Row>& soluc) {
    makeSchool(kProft, kAsigvalt, soluc);
    th::test::makeTable(fs, exchange("GRUPOST"), kGrupostFields, kGrupost);
    // The generator runs after the export.
    makeSoluc(soluc);
  }
  // Returns kMatching with one field of its first row replaced. Field indices follow the SOLUC
  // order: 1 HORA, 3 PROF, 5 CURSO, 6 ASIG, 7 GRUPO.
  std::vector<Row> with(std::size_t field, const std::string& value) const {
    std::vector<Row> rows = kMatching;
    rows[0][field] = value;
    return rows;
  }
};

// The recorded folder must match however its letter case is spelled, or an "export of another
// school folder" question would appear.
TEST_F(SolutionCheckTest, AMatchingSolutionAsksNothing) {
  // The school folder as recorded, or spelled otherwise.
  for (const char* folder : {kSchool, "c:\\mirsal", "C:\\Mirsal"}) {
    SCOPED_TRACE(folder);
    tables.closeAll();
    ui = {};
    makeExport(kMatching);
    run.setSchoolFolder(folder);
    EXPECT_EQ(run.BImportarClick(), ImportOutcome::Done);
    // The streamed text is evaluated only when the expectation fails, that is, when questions is
    // not empty.
    EXPECT_TRUE(ui.questions.empty()) << ui.questions.front();
    // 5 rows: the seven sessions minus the two with DIA 0; both rows of the split class are
    // written.
    EXPECT_EQ(readTable(fs, school("horprof")).size(), 5u);
  }
}

// Each case is run twice, answering No and then Si to the one question, and the school is compared
// before and after.
TEST_F(SolutionCheckTest, FindingsAreAskedAboutBeforeTheSchoolIsTouched) {
  const struct {
    const char* name;
    std::function<void()> make;
    std::string finding;
    // Five is what kMatching gives; only the extra-periods case writes more.
    std::size_t rows = 5;  // written after a Si
  } cases[] = {
      {"unknown teacher", [&] { makeExport(with(3, "ZZZ")); },
       "- 1 sesiones con un profesor que no est\xE1 entre los profesores exportados: ZZZ"},
      {"unknown subject", [&] { makeExport(with(6, "QQQ")); },
       "- 1 sesiones con una asignatura que no est\xE1 entre las asignaturas exportadas (nivel/curso/asignatura): "
       "ESO/1/QQQ"},
      {"subject of another course", [&] { makeExport(with(5, "2")); },
       "- 1 sesiones con una asignatura que no est\xE1 entre las asignaturas exportadas (nivel/curso/asignatura): "
       "ESO/2/MAT"},
      {"unknown group", [&] { makeExport(with(7, "Q")); },
       "- 1 sesiones con un grupo que no est\xE1 entre los grupos exportados (nivel/curso/grupo): ESO/1/Q"},
      {"older than the export",
       [&] {
         makeExport(kMatching);
         // Writing ASIGT after SOLUC makes an export table newer than the solution.
         th::test::makeTable(fs, exchange("ASIGT"), {{"CASIG", FieldKind::String, 4}}, {});
       },
       "- SOLUC.DBF es anterior a las tablas de la exportaci\xF3n (ASIGT.DBF es m\xE1s reciente)"},
      {"centre without hours",
       [&] {
         makeExport(kMatching);
         // The run is shared, so this centre stays set until the reset at the end of the loop.
         run.setCentre("46000009");
       },
       "- El centro 46000009 no tiene horas en la plantilla horaria: todas las horas quedar\xED"
       "an en blanco"},
      {"export of another school folder",
       [&] {
         makeExport(kMatching);
         // The origin record names a different school folder but does list the centre.
         data::writeExportOrigin(fs, data::kExportOriginPath, {"C:\\ESCUELA\\OTRO", {kCentre}});
       },
       "- La exportaci\xF3n se hizo desde la carpeta de datos C:\\ESCUELA\\OTRO y se va a importar en "
       "C:\\MIRSAL: el horario es de otro centro"},
      {"export without the centre",
       [&] {
         makeExport(kMatching);
         // The origin record names the right folder but not centre 46000001.
         data::writeExportOrigin(fs, data::kExportOriginPath, {kSchool, {"46000002", "46000003"}});
       },
       "- La exportaci\xF3n de C:\\MIRSAL no tiene el centro 46000001 (centros exportados: 46000002, 46000003)"},
      {"export without a record",
       [&] {
         makeExport(kMatching);
         fs.remove(data::kExportOriginPath);
       },
       "- La exportaci\xF3n no dice de qu\xE9 carpeta de datos se hizo (se hizo con una versi\xF3n anterior del "
       "programa): no se sabe de qu\xE9 centro es"},
      {"record naming no folder",
       [&] {
         makeExport(kMatching);
         // A record with only a CENTROS line names no folder, which gives the generic
         // unknown-origin finding.
         fs.put(data::kExportOriginPath, "CENTROS=46000001\r\n");
       },
       msg::kSolutionUnknownOrigin},
      {"periods beyond the template",
       [&] {
         // 12 sessions, of which 10 are scheduled (the five matching ones plus DIA 4 at periods 7,
         // 10, 8, 8 and 0). Five sessions fall outside the six-period template, and they are
         // listed once each and sorted: 0, 7, 8, 10.
         std::vector<Row> soluc = kMatching;
         for (const char* hora : {"7", "10", "8"}) soluc.push_back({"4", hora, "A1", "GLJ", "ESO", "1", "MAT", "A"});
         soluc.push_back({"4", "8", "A2", "PRM", "ESO", "2", "HIS", "B"});
         soluc.push_back({"4", "0", "A2", "PRM", "ESO", "2", "HIS", "B"});
         makeExport(soluc);
       },
       "- 5 sesiones en horas de clase que la plantilla horaria del centro 46000001 no tiene (tiene 6): 0, 7, 8, "
       "10; se grabar\xED"
       "an sin hora de inicio ni de final",
       10},
      {"period of the template without times",
       [&] {
         // Moves the first session to period 3 and gives period 3 a start time but no end time.
         // Periods 4 and 5 are absent, but no scheduled session uses them, so only one session is
         // reported.
         makeExport(with(1, "3"));
         th::test::makeTable(fs, working("lhortipo"), kLhortipoFields,
                             {{kCentre, "1", "08:00", "08:55"},
                              {kCentre, "2", "09:00", "09:55"},
                              {kCentre, "3", "10:00", ""},
                              {kCentre, "6", "13:00", "13:55"}});
       },
       "- 1 sesiones en horas de clase sin hora de inicio o de final en la plantilla horaria del centro 46000001: "
       "3"},
  };
  for (const auto& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (yes ? ", S\xED" : ", No"));
      tables.closeAll();  // as the next staging does: lhortipo stays open after a run
      fs.createDirectories(kSchool);
      for (const char* name : {"horgrup", "horprof"}) fs.remove(school(name));
      c.make();
      // Taken after staging, so a No can be checked against exactly what the case staged.
      const std::string horgrup = fs.contents(school("horgrup")), horprof = fs.contents(school("horprof"));
      ui = {};
      ui.onConfirm = [yes](const std::string&) { return yes; };
      state = {};
      // A Si in an earlier iteration may already have made the backup root, so a No is checked
      // against its state before this run rather than against absence.
      const bool hadBackups = fs.directoryExists(kBackupRoot);

      const ImportOutcome outcome = run.BImportarClick();

      ASSERT_EQ(ui.questions.size(), 1u);
      const std::string& q = ui.questions[0];
      // rfind at position 0 checks that the question starts with the intro.
      EXPECT_EQ(q.rfind(std::string(msg::kSolutionIntro) + "\n", 0), 0u) << q;
      // The finding must stand on its own line between the intro and the closing question.
      EXPECT_NE(q.find("\n" + c.finding + "\n"), std::string::npos) << q;
      EXPECT_TRUE(
          q.ends_with("\n\xBF"
                      "Desea seguir con la importaci\xF3n y grabar este horario en la carpeta de datos "
                      "C:\\MIRSAL?"))
          << q;
      // Asked with the normal cursor.
      ASSERT_GE(ui.busyCalls.size(), 2u);
      if (yes) {
        EXPECT_EQ(outcome, ImportOutcome::Done);
        EXPECT_EQ(state.Transformado, 1);
        EXPECT_EQ(readTable(fs, school("horprof")).size(), c.rows);
      } else {
        EXPECT_EQ(outcome, ImportOutcome::Refused);
        EXPECT_EQ(ui.busyCalls.back(), false);
        // After a No, the refusal notice is the last thing shown and the hourglass is off.
        EXPECT_EQ(ui.notices.back(), msg::kSolutionRefused);
        // Nothing asked after the No.
        EXPECT_EQ(ui.notices.size(), 2u);
        EXPECT_EQ(state.Transformado, 0);
        EXPECT_EQ(fs.contents(school("horgrup")), horgrup);
        EXPECT_EQ(fs.contents(school("horprof")), horprof);
        EXPECT_EQ(fs.directoryExists(kBackupRoot), hadBackups);
      }
      // Undoes the "centre without hours" case's setCentre before the next iteration.
      run.setCentre(kCentre);
    }
  }
}

// Without GRUPOST (an export of an older version) groups are not checked;
// every finding is listed, each value once.
TEST_F(SolutionCheckTest, EveryFindingIsListedOnce) {
  // Rows 0 and 3 get ZZZ and row 1 gets YYY, which makes three sessions. The teachers are listed
  // in first-seen order, ZZZ then YYY.
  std::vector<Row> soluc = kMatching;
  soluc[0][3] = "ZZZ";
  soluc[1][3] = "YYY";
  soluc[3][3] = "ZZZ";
  // An unknown group that goes unreported, because makeSchool writes no GRUPOST.
  soluc[1][7] = "Q";
  makeSchool(kProft, kAsigvalt, soluc);
  EXPECT_EQ(run.BImportarClick(), ImportOutcome::Done);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], std::string(msg::kSolutionIntro) +
                                 "\n- 3 sesiones con un profesor que no est\xE1 entre los profesores exportados: ZZZ, "
                                 "YYY\n" +
                                 fmt::format(fmt::runtime(msg::kSolutionQuestionFmt), kSchool));
}

// The question comes before the first review: after a No nothing is asked
// and nothing changed (PROFT keeps its DNIs, the answers given beforehand
// included); after a Si the reviews follow, and nothing is asked again.
TEST_F(SolutionCheckTest, TheQuestionComesBeforeTheFirstReview) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes ? "S\xED" : "No");
    tables.closeAll();
    std::vector<Row> proft = kProft;
    proft[1][3] = "0";  // PRM without DNI: the teacher review must come up
    makeSchool(proft, kAsigvalt, kMatching);
    // An origin in another folder is enough to raise the single question.
    data::writeExportOrigin(fs, data::kExportOriginPath, {"C:\\ESCUELA\\OTRO", {kCentre}});
    // PROFT's bytes are kept so that a No can be shown to leave the review's and the answers'
    // edits unwritten.
    const std::string proftBefore = fs.contents(exchange("PROFT"));
    const std::string horgrup = fs.contents(school("horgrup")), horprof = fs.contents(school("horprof"));
    ui = {};
    ui.onConfirm = [yes](const std::string&) { return yes; };
    std::vector<std::size_t> questionsAtReviews;
    // Records how many questions had been asked when each review ran, then gives every teacher DNI
    // 999 so the review can be completed.
    ui.onReviewTeachers = [&](table::Table& t) {
      questionsAtReviews.push_back(ui.questions.size());
      for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("DNI").SetAsInteger(999);
        t.Post();
      }
      return TodosConDNI(t);
    };
    ui.onReviewHours = [&](table::Table&) { questionsAtReviews.push_back(ui.questions.size()); };
    int answered = 0;
    // Counts how often the stored teacher answers are applied during the run.
    run.setTeacherAnswers([&](table::Table&) { ++answered; });

    const ImportOutcome outcome = run.BImportarClick();

    ASSERT_EQ(ui.questions.size(), 1u);
    EXPECT_NE(ui.questions[0].find("C:\\ESCUELA\\OTRO"), std::string::npos) << ui.questions[0];
    if (yes) {
      EXPECT_EQ(outcome, ImportOutcome::Done);
      // Both reviews ran after the one question, and the stored answers were applied once.
      EXPECT_EQ(questionsAtReviews, (std::vector<std::size_t>{1, 1}));
      EXPECT_EQ(answered, 1);
    } else {
      EXPECT_EQ(outcome, ImportOutcome::Refused);
      EXPECT_TRUE(questionsAtReviews.empty());
      EXPECT_EQ(answered, 0);
      EXPECT_EQ(fs.contents(exchange("PROFT")), proftBefore);
      EXPECT_EQ(fs.contents(school("horgrup")), horgrup);
      EXPECT_EQ(fs.contents(school("horprof")), horprof);
      EXPECT_FALSE(fs.directoryExists(kBackupRoot));
      EXPECT_EQ(ui.notices, (std::vector<std::string>{msg::kImportDurationNotice, msg::kSolutionRefused}));
    }
    // Clears the answers hook so it does not outlive this test on the shared run.
    run.setTeacherAnswers(nullptr);
  }
}

// Sessions the generator left without a teacher are normal: the completion
// message says so plainly. Findings that were asked about are not told again
// after the write-back, and no message names the generator's tables.
TEST_F(SolutionCheckTest, TheMessagesAfterTheQuestionDoNotRepeatIt) {
  std::vector<Row> soluc = kMatching;
  // A session left without a teacher, which is normal and counted only in the completion message.
  soluc.push_back({"4", "2", "A1", "", "ESO", "1", "MAT", "A"});
  // Unknown teacher and unknown subject: asked about before the write-back, never repeated after
  // it.
  soluc.push_back({"4", "3", "A1", "ZZZ", "ESO", "1", "QQQ", "A"});
  for (const bool asked : {false, true}) {
    SCOPED_TRACE(asked ? "asked" : "not asked");
    tables.closeAll();
    ui = {};
    makeExport(asked ? soluc : kMatching);
    ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
    EXPECT_EQ(ui.questions.size(), asked ? 1u : 0u);
    ASSERT_EQ(ui.notices.size(), 2u);  // the duration, then "Proceso finalizado"
    const std::string& finished = ui.notices[1];
    EXPECT_EQ(finished.rfind("Proceso finalizado\n\n", 0), 0u) << finished;
    // Only sessions with an empty PROF are counted: kMatching's one, plus the one added above when
    // asked. The ZZZ session is not among them.
    EXPECT_NE(finished.find(asked ? "\n2 sesiones sin profesor asignado: se graban con DNI 0\n"
                                  : "\n1 sesiones sin profesor asignado: se graban con DNI 0\n"),
              std::string::npos)
        << finished;
    // No question or notice may name the generator's tables, the empty-value placeholder or the
    // NIVEL/CURSO field pair.
    for (const std::string& text : ui.questions)
      for (const char* internal : {"PROFT", "ASIGVALT", "GRUPOST", "(vac\xEDo)", "NIVEL/CURSO"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << " in " << text;
    for (const std::string& text : ui.notices)
      for (const char* internal : {"PROFT", "ASIGVALT", "GRUPOST", "(vac\xEDo)", "NIVEL/CURSO"})
        EXPECT_EQ(text.find(internal), std::string::npos) << internal << " in " << text;
  }
}

}  // namespace
}  // namespace th::importing::test
