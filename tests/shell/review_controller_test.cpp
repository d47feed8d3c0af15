// The review dialogs' behaviour without a window: cells read and typed into
// the open table, the navigator's ten buttons, the read-only HORA, the cell
// order of Enter and Tab, and the pending row stored on every way out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files/memory_file_system.h"
#include "shell/review_controller.h"
#include "support/error_text.h"
#include "support/school_fixture.h"

namespace {

using th::shell::GridCell;
using th::shell::ReviewController;
using th::shell::ReviewKind;
using th::table::FieldKind;
using Action = ReviewController::Action;

constexpr const char* kPlantilla = "C:\\HXTEMP\\VALENCIA\\PLANTILLA.DBF";
constexpr const char* kProft = "C:\\HXTEMP\\PROFT.DBF";

class ReviewControllerTest : public ::testing::Test {
 protected:
  // Twenty-five periods: more than two jumps of ten.
  void SetUp() override {
    fs.createDirectories("C:\\HXTEMP\\VALENCIA");
    std::vector<th::test::Row> rows;
    for (int h = 1; h <= 25; ++h) rows.push_back({std::to_string(h), "08:00", "08:55"});
    th::test::makeTable(
        fs, kPlantilla,
        {{"HORA", FieldKind::Integer}, {"HORAINI", FieldKind::String, 5}, {"HORAFIN", FieldKind::String, 5}}, rows);
    th::test::makeTable(fs, kProft,
                        {{"ABREV", FieldKind::String, 4},
                         {"NOMBRE", FieldKind::String, 40},
                         {"DEPART", FieldKind::String, 40},
                         {"DNI", FieldKind::Integer}},
                        {{"ANA", "Ana", "Lengua", "11111111"}, {"LUIS", "Luis", "Mates", "0"}});
    plantilla.setTableName(kPlantilla);
    plantilla.Open();
    proft.setTableName(kProft);
    proft.Open();
  }
  std::string stored(const char* path, std::size_t row, const char* field) {
    return th::test::readTable(fs, path).at(row).at(field);
  }

  th::files::MemoryFileSystem fs;
  th::table::Table plantilla{fs}, proft{fs};
};

TEST_F(ReviewControllerTest, ShowsTheTableThroughItsColumns) {
  const ReviewController hours(ReviewKind::Hours, plantilla);
  EXPECT_EQ(hours.texts().caption, "Control de Plantilla Horaria");
  ASSERT_EQ(hours.columns().size(), 3u);
  EXPECT_EQ(hours.columns()[1].title, "HORA INICIO CLASE");
  EXPECT_TRUE(hours.columns()[0].readOnly);
  EXPECT_TRUE(hours.numeric(0));
  EXPECT_FALSE(hours.numeric(1));
  EXPECT_EQ(hours.rowCount(), 25);
  EXPECT_EQ(hours.cell(4, 0), "5");
  EXPECT_EQ(hours.cell(4, 2), "08:55");
  EXPECT_EQ(hours.cell(25, 0), "");  // past the last row

  const ReviewController teachers(ReviewKind::Teachers, proft);
  EXPECT_EQ(teachers.texts().caption, "Control de Profesores");
  EXPECT_EQ(teachers.columns().front().title, "DNI");
  EXPECT_EQ(teachers.columns().back().title, "DEPARTAMENTO");
  EXPECT_EQ(teachers.cell(1, 1), "LUIS");

  // A table without a column's field cannot be reviewed.
  EXPECT_THROW(ReviewController(ReviewKind::Teachers, plantilla), th::Error);
}

TEST_F(ReviewControllerTest, NavigatorMovesAndIsEnabledAsTheCursorAllows) {
  ReviewController r(ReviewKind::Hours, plantilla);
  struct Step {
    Action action;
    int row;  // afterwards
  };
  const std::vector<Step> steps{{Action::First, 0},       {Action::Next, 1},        {Action::ForwardTen, 11},
                                {Action::ForwardTen, 21}, {Action::ForwardTen, 24}, {Action::Prior, 23},
                                {Action::BackTen, 13},    {Action::Last, 24},       {Action::BackTen, 14},
                                {Action::BackTen, 4},     {Action::BackTen, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(r.press(s.action), std::nullopt);
    EXPECT_EQ(r.currentRow(), s.row) << int(s.action);
  }
  // At the first row: nothing goes back; at the last nothing goes forward.
  const auto enabledSet = [&] {
    std::vector<bool> out;
    for (int a = 0; a < ReviewController::kActions; ++a) out.push_back(r.enabled(Action(a)));
    return out;
  };
  EXPECT_EQ(enabledSet(), (std::vector<bool>{false, false, false, true, true, true, true, false, false, true}));
  r.press(Action::Last);
  EXPECT_EQ(enabledSet(), (std::vector<bool>{true, true, true, false, false, false, true, false, false, true}));
  // Editing: Post and Cancel, not Edit.
  EXPECT_EQ(r.press(Action::Edit), std::nullopt);
  EXPECT_TRUE(r.editing());
  EXPECT_EQ(enabledSet(), (std::vector<bool>{true, true, true, false, false, false, false, true, true, true}));
}

TEST_F(ReviewControllerTest, TypedValuesGoIntoTheRowAndAreStoredWhenTheRowIsLeft) {
  ReviewController r(ReviewKind::Hours, plantilla);
  EXPECT_EQ(r.gridEntered(), std::nullopt);
  EXPECT_EQ(r.setCell(2, 1, "08:10"), std::nullopt);
  EXPECT_EQ(r.currentRow(), 2);
  EXPECT_TRUE(r.editing());
  EXPECT_EQ(r.cell(2, 1), "08:10");
  EXPECT_EQ(stored(kPlantilla, 2, "HORAINI"), "08:00");  // pending
  // Another row stores it.
  EXPECT_EQ(r.setCell(3, 2, ""), std::nullopt);
  EXPECT_EQ(stored(kPlantilla, 2, "HORAINI"), "08:10");
  // Cancel drops the pending change of the row.
  EXPECT_EQ(r.press(Action::Cancel), std::nullopt);
  EXPECT_FALSE(r.editing());
  EXPECT_EQ(r.cell(3, 2), "08:55");
  // Post stores.
  EXPECT_EQ(r.setCell(3, 2, "10:00"), std::nullopt);
  EXPECT_EQ(r.press(Action::Post), std::nullopt);
  EXPECT_FALSE(r.editing());
  EXPECT_EQ(stored(kPlantilla, 3, "HORAFIN"), "10:00");
}

TEST_F(ReviewControllerTest, RefusedTextsChangeNothingAndSayWhy) {
  ReviewController hours(ReviewKind::Hours, plantilla);
  // HORA cannot be typed into.
  EXPECT_EQ(hours.setCell(0, 0, "7"), std::nullopt);
  EXPECT_EQ(hours.cell(0, 0), "1");
  EXPECT_FALSE(hours.editing());
  // A time that is no time: the check's text, as the error box shows it.
  const auto refused = hours.setCell(0, 1, "8h");
  ASSERT_TRUE(refused);
  EXPECT_NE(refused->find("8h"), std::string::npos) << *refused;
  EXPECT_EQ(hours.cell(0, 1), "08:00");

  ReviewController teachers(ReviewKind::Teachers, proft);
  const auto notANumber = teachers.setCell(1, 0, "12A");
  ASSERT_TRUE(notANumber);
  EXPECT_NE(notANumber->find("12A"), std::string::npos) << *notANumber;
  EXPECT_EQ(teachers.cell(1, 0), "0");
}

// Times as schools write them: H:MM goes in as typed; what the user did not
// change is not checked again (a template stored as "8:30" passes Salir);
// a start after its end is refused where it is typed.
TEST_F(ReviewControllerTest, TimesAsSchoolsWriteThemAndStartsBeforeEnds) {
  {
    th::table::Table t(fs);
    t.setTableName(kPlantilla);
    plantilla.Close();
    t.Open();
    t.Edit();
    t.FieldByName("HORAINI").SetAsString("8:3");  // no time: as a damaged template may hold
    t.Post();
    t.Close();
    plantilla.Open();
  }
  ReviewController r(ReviewKind::Hours, plantilla);
  // The grid's editor hands back the cell's own text when it closes untouched.
  EXPECT_EQ(r.setCell(0, 1, "8:3"), std::nullopt);
  EXPECT_EQ(r.salir(), std::nullopt);
  EXPECT_EQ(stored(kPlantilla, 0, "HORAINI"), "8:3");
  // H:MM as typed.
  EXPECT_EQ(r.setCell(1, 1, "8:30"), std::nullopt);
  EXPECT_EQ(r.setCell(1, 2, "9:25"), std::nullopt);
  EXPECT_EQ(r.salir(), std::nullopt);
  EXPECT_EQ(stored(kPlantilla, 1, "HORAINI"), "8:30");
  EXPECT_EQ(stored(kPlantilla, 1, "HORAFIN"), "9:25");
  // A start after its end, or an end before its start, is refused where it
  // is typed; the stored times stay.
  const struct {
    int column;
    const char* typed;
    const char* said;
  } refusals[] = {{1, "10:00", "La hora de inicio (10:00) es posterior a la hora final (08:55)"},
                  {2, "7:30", "La hora final (7:30) es anterior a la hora de inicio (08:00)"}};
  for (const auto& c : refusals) {
    SCOPED_TRACE(c.typed);
    const auto refused = r.setCell(2, c.column, c.typed);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind(c.said, 0), 0u) << *refused;
    EXPECT_EQ(r.cell(2, 1) + "-" + r.cell(2, 2), "08:00-08:55");
  }
  // The end first, then the start: both go in (the pending end counts).
  EXPECT_EQ(r.setCell(2, 2, "11:00"), std::nullopt);
  EXPECT_EQ(r.setCell(2, 1, "10:00"), std::nullopt);
  EXPECT_EQ(r.salir(), std::nullopt);
  EXPECT_EQ(stored(kPlantilla, 2, "HORAINI") + "-" + stored(kPlantilla, 2, "HORAFIN"), "10:00-11:00");
}

TEST_F(ReviewControllerTest, EnterAndTabGoCellByCellAndLeaveAtTheEnds) {
  const ReviewController r(ReviewKind::Hours, plantilla);
  struct Case {
    GridCell from;
    bool forward;
    std::optional<GridCell> to;
  };
  const std::vector<Case> cases{{{0, 0}, true, GridCell{0, 1}},  {{0, 2}, true, GridCell{1, 0}},
                                {{1, 0}, false, GridCell{0, 2}}, {{0, 0}, false, std::nullopt},
                                {{24, 2}, true, std::nullopt},   {{24, 1}, true, GridCell{24, 2}}};
  for (const Case& c : cases)
    EXPECT_EQ(r.step(c.from, c.forward), c.to) << c.from.row << "," << c.from.column << (c.forward ? "+" : "-");
}

TEST_F(ReviewControllerTest, EveryWayOutStoresThePendingRow) {
  {
    ReviewController r(ReviewKind::Hours, plantilla);
    EXPECT_EQ(r.setCell(5, 1, ""), std::nullopt);
    EXPECT_EQ(r.leaving(), std::nullopt);
    EXPECT_EQ(stored(kPlantilla, 5, "HORAINI"), "");
  }
  {
    ReviewController r(ReviewKind::Hours, plantilla);
    EXPECT_EQ(r.setCell(6, 2, "14:00"), std::nullopt);
    EXPECT_EQ(r.salir(), std::nullopt);
    EXPECT_EQ(stored(kPlantilla, 6, "HORAFIN"), "14:00");
  }
  // The teacher review: only Salir records that every teacher has a DNI.
  {
    ReviewController r(ReviewKind::Teachers, proft);
    EXPECT_EQ(r.salir(), std::nullopt);
    EXPECT_FALSE(r.allWithDni());  // LUIS has none
    EXPECT_EQ(r.setCell(1, 0, "22222222"), std::nullopt);
    EXPECT_EQ(r.leaving(), std::nullopt);
    EXPECT_EQ(stored(kProft, 1, "DNI"), "22222222");
    EXPECT_FALSE(r.allWithDni());
    EXPECT_EQ(r.salir(), std::nullopt);
    EXPECT_TRUE(r.allWithDni());
  }
}

}  // namespace
