// A solution that does not belong to the export is shown to the user before
// the school's timetable is replaced; No leaves the school as it was. A
// solution that matches, split and combined classes included, asks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/import_fixture.h"
#include "import/import_messages.h"

namespace th::importing::test {
namespace {

using th::test::readTable;

const std::vector<Row> kProft = {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"},
                                 {"PRM", "PEREZ RUIZ, MARIA", "HIS", "222"}};
const std::vector<Row> kAsigvalt = {{"MAT", "MAT", "Matematicas", "1ESO001", "4", "ESO", "1"},
                                    {"HIS", "HIS", "Historia", "2ESO002", "3", "ESO", "2"}};
const std::vector<FieldDef> kGrupostFields = {{"ABREV", FieldKind::String, 4},
                                              {"TURNO", FieldKind::String, 1},
                                              {"NIVEL", FieldKind::String, 5},
                                              {"CURSO", FieldKind::String, 3},
                                              {"GRUPO", FieldKind::String, 2}};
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
    {"0", "4", "ZZ", "ZZZ", "XXX", "9", "ZZZ", "Z"},  // not scheduled: never looked at
};

class SolutionCheckTest : public ImportFixture {
 protected:
  void makeExport(const std::vector<Row>& soluc) {
    makeSchool(kProft, kAsigvalt, soluc);
    th::test::makeTable(fs, exchange("GRUPOST"), kGrupostFields, kGrupost);
    // The generator runs after the export.
    makeSoluc(soluc);
  }
  std::vector<Row> with(std::size_t field, const std::string& value) const {
    std::vector<Row> rows = kMatching;
    rows[0][field] = value;
    return rows;
  }
};

TEST_F(SolutionCheckTest, AMatchingSolutionAsksNothing) {
  makeExport(kMatching);
  EXPECT_EQ(run.BImportarClick(), ImportOutcome::Done);
  EXPECT_TRUE(ui.questions.empty()) << ui.questions.front();
  EXPECT_EQ(readTable(fs, school("horprof")).size(), 5u);
}

TEST_F(SolutionCheckTest, FindingsAreAskedAboutBeforeTheSchoolIsTouched) {
  const struct {
    const char* name;
    std::function<void()> make;
    std::string finding;
  } cases[] = {
      {"unknown teacher", [&] { makeExport(with(3, "ZZZ")); },
       "- 1 sesiones con un profesor que no est\xE1 en PROFT: ZZZ"},
      {"unknown subject", [&] { makeExport(with(6, "QQQ")); },
       "- 1 sesiones con una asignatura que no est\xE1 en ASIGVALT (NIVEL/CURSO/ASIG): ESO/1/QQQ"},
      {"subject of another course", [&] { makeExport(with(5, "2")); },
       "- 1 sesiones con una asignatura que no est\xE1 en ASIGVALT (NIVEL/CURSO/ASIG): ESO/2/MAT"},
      {"unknown group", [&] { makeExport(with(7, "Q")); },
       "- 1 sesiones con un grupo que no est\xE1 en GRUPOST (NIVEL/CURSO/GRUPO): ESO/1/Q"},
      {"older than the export",
       [&] {
         makeExport(kMatching);
         th::test::makeTable(fs, exchange("ASIGT"), {{"CASIG", FieldKind::String, 4}}, {});
       },
       "- SOLUC.DBF es anterior a las tablas de la exportaci\xF3n (ASIGT.DBF es m\xE1s reciente)"},
      {"centre without hours",
       [&] {
         makeExport(kMatching);
         run.setCentre("46000009");
       },
       "- El centro 46000009 no tiene horas en la plantilla horaria: todas las horas quedar\xED"
       "an en blanco"},
  };
  for (const auto& c : cases) {
    for (const bool yes : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (yes ? ", S\xED" : ", No"));
      tables.closeAll();  // as the next staging does: lhortipo stays open after a run
      fs.createDirectories(kSchool);
      for (const char* name : {"horgrup", "horprof"}) fs.remove(school(name));
      c.make();
      const std::string horgrup = fs.contents(school("horgrup")), horprof = fs.contents(school("horprof"));
      ui = {};
      ui.onConfirm = [yes](const std::string&) { return yes; };
      state = {};
      const bool hadBackups = fs.directoryExists(kBackupRoot);

      const ImportOutcome outcome = run.BImportarClick();

      ASSERT_EQ(ui.questions.size(), 1u);
      const std::string& q = ui.questions[0];
      EXPECT_EQ(q.rfind(std::string(msg::kSolutionIntro) + "\n", 0), 0u) << q;
      EXPECT_NE(q.find("\n" + c.finding + "\n"), std::string::npos) << q;
      EXPECT_TRUE(q.ends_with(msg::kSolutionQuestion)) << q;
      // Asked with the normal cursor.
      ASSERT_GE(ui.busyCalls.size(), 2u);
      if (yes) {
        EXPECT_EQ(outcome, ImportOutcome::Done);
        EXPECT_EQ(state.Transformado, 1);
        EXPECT_EQ(readTable(fs, school("horprof")).size(), 5u);
      } else {
        EXPECT_EQ(outcome, ImportOutcome::Refused);
        EXPECT_EQ(ui.busyCalls.back(), false);
        EXPECT_EQ(ui.notices.back(), msg::kSolutionRefused);
        EXPECT_EQ(state.Transformado, 0);
        EXPECT_EQ(fs.contents(school("horgrup")), horgrup);
        EXPECT_EQ(fs.contents(school("horprof")), horprof);
        EXPECT_EQ(fs.directoryExists(kBackupRoot), hadBackups);
      }
      run.setCentre(kCentre);
    }
  }
}

// Without GRUPOST (an export of an older version) groups are not checked;
// every finding is listed, each value once.
TEST_F(SolutionCheckTest, EveryFindingIsListedOnce) {
  std::vector<Row> soluc = kMatching;
  soluc[0][3] = "ZZZ";
  soluc[1][3] = "YYY";
  soluc[3][3] = "ZZZ";
  soluc[1][7] = "Q";
  makeSchool(kProft, kAsigvalt, soluc);
  EXPECT_EQ(run.BImportarClick(), ImportOutcome::Done);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], std::string(msg::kSolutionIntro) +
                                 "\n- 3 sesiones con un profesor que no est\xE1 en PROFT: ZZZ, YYY\n" +
                                 msg::kSolutionQuestion);
}

}  // namespace
}  // namespace th::importing::test
