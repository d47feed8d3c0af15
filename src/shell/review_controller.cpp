#include "shell/review_controller.h"

#include "import/hour_text.h"
#include "import/teacher_review.h"
#include "platform/error.h"
#include "platform/text/box_text.h"

namespace th::shell {

namespace {

// Texts in code page 1252.
ReviewTexts teacherTexts() {
  return {"Control de Profesores", "CONTROL DEL D.N.I DE LOS PROFESORES", "INCIDENCIAS EN EL TRASPASO",
          "Se ha detectado que existe alg\xFAn Profesor sin D.N.I. Para poder realizar correctamente la "
          "integraci\xF3n del Horario en MIRSAL, deber\xE1n asignarlo en esta rejilla. Los Profesores deber\xE1n "
          "estar creados previamente en MIRSAL, con los mismos D.N.I's."};
}

ReviewTexts hourTexts() {
  return {"Control de Plantilla Horaria", "COMPROBACI\xD3N DE LA PLANTILLA HORARIA DEL CENTRO",
          "PLANTILLA HORARIA DEL CENTRO",
          "Se ha recogido la siguiente Plantilla Horaria desde MIRSAL. Compru\xE9"
          "bela y modifique, en caso necesario, las Horas de Inicio y Final de Clase, en la presente rejilla. "
          "Deben ser iguales que la Plantilla Horaria que est\xE9n utilizando en MIRSAL. Una vez adaptada la "
          "Rejilla Horaria, Pulse sobre el Bot\xF3n Salir."};
}

// Each entry is field, width in characters, title; the members not given keep GridColumn's
// defaults, so these columns carry no checks.
std::vector<ReviewColumn> teacherColumns() {
  return {{"DNI", 10, "DNI"}, {"ABREV", 4, "ABREV"}, {"NOMBRE", 40, "NOMBRE"}, {"DEPART", 40, "DEPARTAMENTO"}};
}

// HORA is read-only; the two time columns run the format check on the typed text and then the
// order check against the other end of the same row.
std::vector<ReviewColumn> hourColumns() {
  // A time is refused where it is typed unless it is empty, H:MM or HH:MM,
  // and so is a start after its period's end, or an end before its start.
  const auto time = [](const std::string& text) { return importing::hourTextProblem(text); };
  // These must match the positions of HORAINI and HORAFIN in the list returned below, since the
  // order checks read the other end through them.
  constexpr int kStart = 1, kEnd = 2;
  const auto startFits = [](const table::TableGrid& grid, int row, const std::string& text) {
    // The typed start is paired with the row's end as the grid shows it; the last argument marks
    // which of the two was typed.
    return importing::periodOrderProblem(text, grid.cell(row, kEnd), true);
  };
  const auto endFits = [](const table::TableGrid& grid, int row, const std::string& text) {
    return importing::periodOrderProblem(grid.cell(row, kStart), text, false);
  };
  return {{"HORA", 7, "HORA", true},
          {"HORAINI", 20, "HORA INICIO CLASE", false, time, startFits},
          {"HORAFIN", 19, "HORA FINAL CLASE", false, time, endFits}};
}

}  // namespace

ReviewTexts ReviewController::textsOf(ReviewKind kind) {
  return kind == ReviewKind::Teachers ? teacherTexts() : hourTexts();
}

std::vector<ReviewColumn> ReviewController::columnsOf(ReviewKind kind) {
  return kind == ReviewKind::Teachers ? teacherColumns() : hourColumns();
}

ReviewController::ReviewController(ReviewKind kind, table::Table& table)
    : kind_(kind), texts_(textsOf(kind)), grid_(table, columnsOf(kind)) {}

namespace {

// Nothing refused gives nothing; otherwise the refusal's text and detail are joined into the box
// text MainView::showError takes.
std::optional<std::string> boxText(const std::optional<table::GridRefusal>& refused) {
  if (!refused) return std::nullopt;
  return text::errorBoxText(refused->text, refused->detail);
}

}  // namespace

bool ReviewController::numeric(int column) const { return grid_.numeric(column); }

int ReviewController::currentRow() const { return grid_.currentRow(); }

bool ReviewController::editing() const { return grid_.editing(); }

std::string ReviewController::cell(int row, int column) const { return grid_.cell(row, column); }

std::optional<std::string> ReviewController::setCell(int row, int column, const std::string& text) {
  return boxText(grid_.setCell(row, column, text));
}

std::optional<std::string> ReviewController::moveTo(int row) { return boxText(grid_.moveTo(row)); }

bool ReviewController::enabled(Action action) const { return grid_.enabled(action); }

std::optional<std::string> ReviewController::press(Action action) { return boxText(grid_.press(action)); }

std::optional<std::string> ReviewController::gridEntered() { return boxText(grid_.edit()); }

std::optional<std::string> ReviewController::gridLeft() { return boxText(grid_.post()); }

// With the hour review's 3 columns, forward from {row 0, column 2} gives {1, 0}, and backward from
// {0, 0} gives row -1 and so nothing; an empty grid always gives nothing.
std::optional<GridCell> ReviewController::step(GridCell from, bool forward) const {
  const int columns = int(grid_.columns().size());
  GridCell to = from;
  to.column += forward ? 1 : -1;
  if (to.column >= columns) {
    to.column = 0;
    ++to.row;
  } else if (to.column < 0) {
    to.column = columns - 1;
    --to.row;
  }
  if (to.row < 0 || to.row >= grid_.rowCount()) return std::nullopt;
  return to;
}

std::optional<std::string> ReviewController::salir() {
  // A refused store keeps the dialog open, and the teacher check is not reached.
  if (auto refused = gridLeft()) return refused;
  if (kind_ != ReviewKind::Teachers) return std::nullopt;
  try {
    // Set only when the check returns; if it throws, the flag keeps its earlier value.
    allWithDni_ = importing::TodosConDNI(grid_.table());
  } catch (const Error& e) {
    return text::errorBoxText(e.what(), e.detail());
  }
  return std::nullopt;
}

// Never sets allWithDni_, so a way out other than Salir cannot report the teachers as complete.
std::optional<std::string> ReviewController::leaving() { return gridLeft(); }

}  // namespace th::shell
