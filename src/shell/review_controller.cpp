#include "shell/review_controller.h"

#include <algorithm>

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

std::vector<ReviewColumn> teacherColumns() {
  return {{"DNI", 10, "DNI"}, {"ABREV", 4, "ABREV"}, {"NOMBRE", 40, "NOMBRE"}, {"DEPART", 40, "DEPARTAMENTO"}};
}

std::vector<ReviewColumn> hourColumns() {
  // A time is refused where it is typed unless it is empty or HH:MM.
  const auto time = [](const std::string& text) { return importing::hourTextProblem(text); };
  return {{"HORA", 7, "HORA", true},
          {"HORAINI", 20, "HORA INICIO CLASE", false, time},
          {"HORAFIN", 19, "HORA FINAL CLASE", false, time}};
}

}  // namespace

ReviewTexts ReviewController::textsOf(ReviewKind kind) {
  return kind == ReviewKind::Teachers ? teacherTexts() : hourTexts();
}

std::vector<ReviewColumn> ReviewController::columnsOf(ReviewKind kind) {
  return kind == ReviewKind::Teachers ? teacherColumns() : hourColumns();
}

ReviewController::ReviewController(ReviewKind kind, table::Table& table)
    : kind_(kind), table_(table), texts_(textsOf(kind)), columns_(columnsOf(kind)) {
  for (const ReviewColumn& c : columns_) table_.FieldByName(c.field);
  recount();
}

template <typename F>
std::optional<std::string> ReviewController::guarded(F&& operation) {
  try {
    operation();
    return std::nullopt;
  } catch (const Error& e) {
    return text::errorBoxText(e.what(), e.detail());
  }
}

void ReviewController::recount() { rows_ = table_.Active() ? int(table_.RowCount()) : 0; }

bool ReviewController::numeric(int column) const {
  return table_.FieldByName(columns_.at(std::size_t(column)).field).isNumeric();
}

int ReviewController::currentRow() const {
  if (!table_.Active()) return -1;
  const auto row = table_.RowIndex();
  return row ? int(*row) : -1;
}

bool ReviewController::editing() const { return table_.Active() && table_.Editing(); }

std::string ReviewController::cell(int row, int column) const {
  if (!table_.Active() || row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size())) return {};
  table::Field& field = table_.FieldByName(columns_[std::size_t(column)].field);
  auto peek = table_.PeekRow(std::size_t(row));
  if (!peek) return {};
  return field.AsString();
}

std::optional<std::string> ReviewController::setCell(int row, int column, const std::string& text) {
  if (!table_.Active() || row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size())) return {};
  const ReviewColumn& c = columns_[std::size_t(column)];
  if (c.readOnly) return std::nullopt;
  if (c.check)
    if (const std::optional<std::string> problem = c.check(text)) return text::errorBoxText(*problem);
  const auto refused = guarded([&] {
    if (currentRow() != row) table_.MoveToRow(std::size_t(row));
    if (!table_.Editing()) table_.Edit();
    table_.FieldByName(c.field).SetAsString(text);
  });
  recount();
  return refused;
}

std::optional<std::string> ReviewController::moveTo(int row) {
  if (!table_.Active() || rows_ == 0) return std::nullopt;
  row = std::clamp(row, 0, rows_ - 1);
  if (row == currentRow() && !table_.Editing()) return std::nullopt;
  const auto refused = guarded([&] { table_.MoveToRow(std::size_t(row)); });
  recount();
  return refused;
}

bool ReviewController::enabled(Action action) const {
  const int row = currentRow();
  const bool isEditing = editing();
  switch (action) {
    case Action::First:
    case Action::BackTen:
    case Action::Prior: return rows_ > 0 && row > 0;
    case Action::Next:
    case Action::ForwardTen:
    case Action::Last: return rows_ > 0 && row < rows_ - 1;
    case Action::Edit: return rows_ > 0 && !isEditing;
    case Action::Post:
    case Action::Cancel: return isEditing;
    case Action::Refresh: return true;
  }
  return false;
}

std::optional<std::string> ReviewController::press(Action action) {
  const int row = std::max(currentRow(), 0);
  switch (action) {
    case Action::First: return moveTo(0);
    case Action::BackTen: return moveTo(row - kRowsPerJump);
    case Action::Prior: return moveTo(row - 1);
    case Action::Next: return moveTo(row + 1);
    case Action::ForwardTen: return moveTo(row + kRowsPerJump);
    case Action::Last: return moveTo(rows_ - 1);
    case Action::Edit: return gridEntered();
    case Action::Post: return gridLeft();
    case Action::Cancel:
      if (editing()) table_.Cancel();
      return std::nullopt;
    case Action::Refresh: recount(); return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::string> ReviewController::gridEntered() {
  if (!table_.Active() || table_.Editing() || table_.RowCount() == 0) return std::nullopt;
  return guarded([&] { table_.Edit(); });
}

std::optional<std::string> ReviewController::gridLeft() {
  if (!editing()) return std::nullopt;
  const auto refused = guarded([&] { table_.Post(); });
  recount();
  return refused;
}

std::optional<GridCell> ReviewController::step(GridCell from, bool forward) const {
  const int columns = int(columns_.size());
  GridCell to = from;
  to.column += forward ? 1 : -1;
  if (to.column >= columns) {
    to.column = 0;
    ++to.row;
  } else if (to.column < 0) {
    to.column = columns - 1;
    --to.row;
  }
  if (to.row < 0 || to.row >= rows_) return std::nullopt;
  return to;
}

std::optional<std::string> ReviewController::salir() {
  if (auto refused = gridLeft()) return refused;
  if (kind_ != ReviewKind::Teachers) return std::nullopt;
  return guarded([&] { allWithDni_ = importing::TodosConDNI(table_); });
}

std::optional<std::string> ReviewController::leaving() { return gridLeft(); }

}  // namespace th::shell
