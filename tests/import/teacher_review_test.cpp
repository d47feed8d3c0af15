// The teacher ID review: no timetable row is written while PROFT holds a
// teacher with DNI 0. The user's answers in the dialog are scripted: typing
// DNIs (each row stored), then Salir (TodosConDNI) or the title-bar close.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/import_fixture.h"
#include "import/import_messages.h"
#include "import/import_run.h"
#include "import/teacher_review.h"

namespace th::importing::test {
namespace {

using th::test::readTable;

// What the user does in one showing of the dialog.
using Answer = std::function<bool(table::Table&)>;

// Types DNIs into the rows of the given abbreviations, storing each row.
void typeDnis(table::Table& proft, const std::map<std::string, std::string>& dnis) {
  for (proft.First(); !proft.Eof(); proft.Next()) {
    const auto it = dnis.find(proft.FieldByName("ABREV").AsString());
    if (it == dnis.end()) continue;
    proft.Edit();
    proft.FieldByName("DNI").SetAsString(it->second);
    proft.Post();
  }
}
Answer typeAndSalir(std::map<std::string, std::string> dnis) {
  return [dnis](table::Table& proft) {
    typeDnis(proft, dnis);
    return TodosConDNI(proft);
  };
}
Answer typeAndClose(std::map<std::string, std::string> dnis) {
  return [dnis](table::Table& proft) {
    typeDnis(proft, dnis);
    return false;
  };
}

const std::vector<Row> kTwoWithoutDni = {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"},
                                         {"PRM", "PEREZ RUIZ, MARIA", "HIS", "0"},
                                         {"ABCD", "ALBA BOSCH, CARLOS", "FIS", ""}};

class TeacherReviewTest : public ImportFixture {
 protected:
  // Answers the dialog's showings in turn; counts them.
  void script(std::vector<Answer> answers) {
    answers_ = std::move(answers);
    ui.onReviewTeachers = [this](table::Table& proft) {
      // Ends the run rather than loop on a dialog that keeps coming back.
      if (shown >= answers_.size()) throw std::runtime_error("dialog shown more often than scripted");
      return answers_[shown++](proft);
    };
  }
  std::vector<std::string> dnis() {
    std::vector<std::string> out;
    for (const Record& r : readTable(fs, exchange("PROFT"))) out.push_back(r.at("DNI"));
    return out;
  }

  std::size_t shown = 0;

 private:
  std::vector<Answer> answers_;
};

TEST_F(TeacherReviewTest, NoDialogWhenEveryTeacherHasADni) {
  const std::vector<std::vector<Row>> proftCases = {
      {},
      {{"GLJ", "GARCIA LOPEZ, JUAN", "MAT", "111"}, {"NEG", "NEGATIVO", "MAT", "-7"}},
  };
  for (const auto& proft : proftCases) {
    makeProft(proft);
    shown = 0;
    script({});
    Importador importer(fs, tables, ui, state);
    EXPECT_TRUE(importer.RevisarDNIProfesores());
    EXPECT_EQ(shown, 0u);
    EXPECT_TRUE(ui.notices.empty());
    EXPECT_EQ(ui.closes, 0);
    EXPECT_TRUE(ui.busyCalls.empty());
  }
}

TEST_F(TeacherReviewTest, OutcomesOfTheDialog) {
  const struct {
    const char* name;
    std::vector<Answer> answers;
    bool goesOn;
    std::vector<std::string> dnisAfter;
    const char* stillWithoutDni = "";  // the teacher the stop message names
  } cases[] = {
      {"Salir, every DNI present", {typeAndSalir({{"PRM", "222"}, {"ABCD", "333"}})}, true, {"111", "222", "333"}},
      {"Salir, a DNI still 0",
       {typeAndSalir({{"PRM", "222"}})},
       false,
       {"111", "222", ""},
       "ABCD - ALBA BOSCH, CARLOS"},
      {"close button, every DNI typed", {typeAndClose({{"PRM", "222"}, {"ABCD", "333"}})}, true, {"111", "222", "333"}},
      {"close button, a DNI still 0",
       {typeAndClose({{"ABCD", "333"}})},
       false,
       {"111", "0", "333"},
       "PRM - PEREZ RUIZ, MARIA"},
      {"Salir, every DNI present, PROFT changed in between",
       {[](table::Table& proft) {
          typeDnis(proft, {{"PRM", "222"}, {"ABCD", "333"}});
          const bool all = TodosConDNI(proft);
          typeDnis(proft, {{"GLJ", "0"}});  // another program, after Salir's check
          return all;
        },
        typeAndSalir({{"GLJ", "444"}})},
       true,
       {"444", "222", "333"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeProft(kTwoWithoutDni);
    ui = {};
    shown = 0;
    script(c.answers);
    Importador importer(fs, tables, ui, state);
    EXPECT_EQ(importer.RevisarDNIProfesores(), c.goesOn);
    EXPECT_EQ(shown, c.answers.size());
    EXPECT_EQ(dnis(), c.dnisAfter);
    // The hourglass again after each dialog; a stop puts the normal cursor
    // back before its message.
    std::vector<bool> busy(c.answers.size(), true);
    if (!c.goesOn) busy.push_back(false);
    EXPECT_EQ(ui.busyCalls, busy);
    if (c.goesOn) {
      EXPECT_TRUE(ui.notices.empty());
      EXPECT_EQ(ui.closes, 0);
    } else {
      EXPECT_EQ(ui.notices, std::vector<std::string>{std::string(msg::kTeachersWithoutDni) +
                                                     "\n\rProfesores sin D.N.I.:\n\r" + c.stillWithoutDni});
      EXPECT_EQ(ui.closes, 1);
    }
  }
}

TEST_F(TeacherReviewTest, TheDialogHasPROFTToItself) {
  makeProft(kTwoWithoutDni);
  ui.onReviewTeachers = [this](table::Table& proft) {
    EXPECT_EQ(proft.componentName(), "wwTableProft");
    EXPECT_TRUE(fs.sameFile(proft.path(), kProftPath));
    EXPECT_TRUE(proft.Active());
    // Shared: another reader gets in while the dialog shows it.
    EXPECT_EQ(readTable(fs, kProftPath).size(), 3u);
    typeDnis(proft, {{"PRM", "222"}, {"ABCD", "333"}});
    return TodosConDNI(proft);
  };
  EXPECT_TRUE(run.RevisarDNIProfesores());
}

// The whole run stops before writing anything.
TEST_F(TeacherReviewTest, StoppedImportWritesNothing) {
  makeSchool(kTwoWithoutDni, {{"MAT", "MAT", "M", "1ESO001", "4", "ESO", "1"}},
             {{"1", "1", "A1", "GLJ", "ESO", "1", "MAT", "A"}});
  const std::string horgrup = fs.contents(school("horgrup")), horprof = fs.contents(school("horprof"));
  state.NumParametros = 2;
  script({typeAndSalir({{"PRM", "222"}})});
  EXPECT_EQ(run.BImportarClick(), ImportOutcome::StoppedAtTeacherReview);
  // The stop message: three lines, each broken by a line feed then a
  // carriage return, then the teachers still without DNI the same way.
  EXPECT_EQ(ui.notices, (std::vector<std::string>{msg::kImportDurationNotice,
                                                  "\xA1"
                                                  "Atenci\xF3n! Sigue habiendo alg\xFAn Profesor sin D.N.I.\n\r"
                                                  "Este proceso se dentendr\xE1 y deber\xE1 volver a ejecutar\n\r"
                                                  "la Importaci\xF3n, para poder corregir la incidencia\n\r"
                                                  "Profesores sin D.N.I.:\n\r"
                                                  "ABCD - ALBA BOSCH, CARLOS"}));
  EXPECT_EQ(ui.closes, 1);
  EXPECT_EQ(state.Transformado, 0);
  EXPECT_EQ(fs.contents(school("horgrup")), horgrup);
  EXPECT_EQ(fs.contents(school("horprof")), horprof);
  // Only the refresh happened in the working copy: the school's rows, no new ones.
  EXPECT_EQ(fs.contents(working("horgrup")), horgrup);
  EXPECT_FALSE(fs.fileExists("C:\\HXTEMP\\VALENCIA\\PLANTILLA.DBF"));
  EXPECT_FALSE(fs.directoryExists(kBackupRoot));
}

TEST_F(TeacherReviewTest, AbbreviationsChangedInTheReviewAreLookedUp) {
  makeSchool(kTwoWithoutDni, {{"MAT", "MAT", "M", "1ESO001", "4", "ESO", "1"}},
             {{"1", "1", "A1", "NEW", "ESO", "1", "MAT", "A"}, {"1", "2", "A1", "PRM", "ESO", "1", "MAT", "A"}});
  script({[](table::Table& proft) {
    for (proft.First(); !proft.Eof(); proft.Next()) {
      if (proft.FieldByName("ABREV").AsString() != "PRM") continue;
      proft.Edit();
      proft.FieldByName("ABREV").SetAsString("NEW");
      proft.FieldByName("DNI").SetAsInteger(555);
      proft.Post();
    }
    typeDnis(proft, {{"ABCD", "333"}});
    return TodosConDNI(proft);
  }});
  ASSERT_EQ(run.BImportarClick(), ImportOutcome::Done);
  const auto horprof = readTable(fs, school("horprof"));
  ASSERT_EQ(horprof.size(), 2u);
  EXPECT_EQ(horprof[0].at("DNI"), "555");
  EXPECT_EQ(horprof[1].at("DNI"), "0");
  EXPECT_EQ(run.missingTeachers(), std::vector<std::string>{"PRM"});
}

// The stop says who still has no DNI: abbreviation and name, an empty
// abbreviation shown as such, at most 20 and then how many more.
TEST_F(TeacherReviewTest, TheStopNamesTheTeachersStillWithoutDni) {
  std::vector<Row> rows = {{"", "SIN ABREVIATURA", "MAT", "0"}};
  std::string listed = "\n\r(sin abreviatura) - SIN ABREVIATURA";
  for (int i = 1; i <= 21; ++i) {
    const bool hasDni = i == 5;
    rows.push_back({fmt::format("T{:02}", i), fmt::format("PROFESOR {}", i), "MAT", hasDni ? "55" : ""});
    if (!hasDni && i <= 20) listed += fmt::format("\n\rT{:02} - PROFESOR {}", i, i);
  }
  makeProft(rows);
  script({typeAndSalir({})});
  EXPECT_FALSE(run.RevisarDNIProfesores());
  EXPECT_EQ(ui.notices, std::vector<std::string>{std::string(msg::kTeachersWithoutDni) +
                                                 "\n\rProfesores sin D.N.I.:" + listed + "\n\r y 1 m\xE1s"});
  ASSERT_EQ(run.teachersWithoutDni().size(), 21u);
  EXPECT_EQ(run.teachersWithoutDni().front(), std::make_pair(std::string(), std::string("SIN ABREVIATURA")));
  EXPECT_EQ(run.teachersWithoutDni().back(), std::make_pair(std::string("T21"), std::string("PROFESOR 21")));
}

// DNIs given beforehand (the batch's --dni) go into PROFT once, before the
// first check, whether or not a teacher lacks one; the dialog then shows
// only when a gap is left.
TEST_F(TeacherReviewTest, AnswersGivenBeforehandGoInBeforeTheFirstCheck) {
  const struct {
    const char* name;
    std::vector<Row> proft;
    std::map<std::string, std::string> answers;
    std::vector<Answer> dialog;
    std::vector<std::string> dnisAfter;
  } cases[] = {
      {"nobody lacks a DNI",
       {{"GLJ", "G", "MAT", "111"}, {"PRM", "P", "HIS", "5"}},
       {{"GLJ", "999"}},
       {},
       {"999", "5"}},
      {"every gap answered", kTwoWithoutDni, {{"PRM", "222"}, {"ABCD", "333"}}, {}, {"111", "222", "333"}},
      {"a gap left for the dialog",
       kTwoWithoutDni,
       {{"PRM", "222"}},
       {typeAndSalir({{"ABCD", "333"}})},
       {"111", "222", "333"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeProft(c.proft);
    ui = {};
    shown = 0;
    script(c.dialog);
    int applied = 0;
    Importador importer(fs, tables, ui, state);
    importer.setTeacherAnswers([&](table::Table& proft) {
      ++applied;
      typeDnis(proft, c.answers);
    });
    EXPECT_TRUE(importer.RevisarDNIProfesores());
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(shown, c.dialog.size());
    EXPECT_EQ(dnis(), c.dnisAfter);
  }
}

}  // namespace
}  // namespace th::importing::test
