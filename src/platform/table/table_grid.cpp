/*
 * Maps grid requests onto the table engine. A cell is read by peeking at its visible row, so
 * neither the cursor nor a pending row moves. A typed text moves the cursor to its row, starts an
 * edit and sets the field. Table calls that can fail run inside guarded, which turns a th::Error
 * into a GridRefusal. Moves, cell sets and posts then recount the rows with refresh, because the
 * cached count bounds cell, setCell and moveTo.
 */
#include "platform/table/table_grid.h"

#include <algorithm>

#include "platform/error.h"

namespace th::table {

TableGrid::TableGrid(Table& table, std::vector<GridColumn> columns) : table_(table), columns_(std::move(columns)) {
  // Looks up each column's field once, so a missing field throws here instead of on the first
  // paint.
  for (const GridColumn& c : columns_) table_.FieldByName(c.field);
  refresh();
}

// Only th::Error becomes a refusal; other exception types pass through to the caller.
template <typename F>
std::optional<GridRefusal> TableGrid::guarded(F&& operation) {
  try {
    operation();
    return std::nullopt;
  } catch (const Error& e) {
    return GridRefusal{e.what(), e.detail()};
  }
}

// A closed table shows as zero rows.
void TableGrid::refresh() { rows_ = table_.Active() ? int(table_.RowCount()) : 0; }

bool TableGrid::numeric(int column) const {
  return table_.FieldByName(columns_.at(std::size_t(column)).field).isNumeric();
}

int TableGrid::currentRow() const {
  if (!table_.Active()) return -1;
  const auto row = table_.RowIndex();
  // The blank row of an empty view, or a row the filter no longer lets through, shows as -1.
  return row ? int(*row) : -1;
}

bool TableGrid::editing() const { return table_.Active() && table_.Editing(); }

std::string TableGrid::cell(int row, int column) const {
  if (!table_.Active() || row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size())) return {};
  Field& field = table_.FieldByName(columns_[std::size_t(column)].field);
  // The guard must live until AsString returns; a row the peek cannot find reads as empty rather
  // than as the current row.
  auto peek = table_.PeekRow(std::size_t(row));
  if (!peek) return {};
  return field.AsString();
}

std::optional<GridRefusal> TableGrid::setCell(int row, int column, const std::string& text) {
  if (!table_.Active() || row < 0 || row >= rows_ || column < 0 || column >= int(columns_.size())) {
    return std::nullopt;
  }
  const GridColumn& c = columns_[std::size_t(column)];
  if (c.readOnly) return std::nullopt;
  // Compared with the shown text, pending value included, so an unchanged cell is never checked
  // and a stored value the check would refuse stays.
  if (text == cell(row, column)) return std::nullopt;
  if (c.check) {
    if (std::optional<std::string> problem = c.check(text)) return GridRefusal{std::move(*problem), {}};
  }
  if (c.rowCheck) {
    if (std::optional<std::string> problem = c.rowCheck(*this, row, text)) return GridRefusal{std::move(*problem), {}};
  }
  auto refused = guarded([&] {
    // Skipped when already on the row, so that row's pending edit is kept rather than stored.
    if (currentRow() != row) table_.MoveToRow(std::size_t(row));
    if (!table_.Editing()) table_.Edit();
    table_.FieldByName(c.field).SetAsString(text);
  });
  // Counted again even after a refusal, since storing a pending row during the move can change
  // which rows are visible.
  refresh();
  return refused;
}

std::optional<GridRefusal> TableGrid::moveTo(int row) {
  if (!table_.Active() || rows_ == 0) return std::nullopt;
  // With 25 rows and the cursor on row 20, ForwardTen asks for 30 and lands on 24.
  row = std::clamp(row, 0, rows_ - 1);
  // While editing, a move to the same row still goes to MoveToRow, which stores the pending row.
  if (row == currentRow() && !table_.Editing()) return std::nullopt;
  auto refused = guarded([&] { table_.MoveToRow(std::size_t(row)); });
  refresh();
  return refused;
}

std::optional<GridRefusal> TableGrid::edit() {
  if (!table_.Active() || table_.Editing() || table_.RowCount() == 0) return std::nullopt;
  return guarded([&] { table_.Edit(); });
}

std::optional<GridRefusal> TableGrid::post() {
  if (!editing()) return std::nullopt;
  auto refused = guarded([&] { table_.Post(); });
  refresh();
  return refused;
}

void TableGrid::cancel() {
  if (editing()) table_.Cancel();
}

bool TableGrid::enabled(GridAction action) const {
  const int row = currentRow();
  switch (action) {
    case GridAction::First:
    case GridAction::BackTen:
    // With the cursor at -1, backward moves are off while forward ones stay on.
    case GridAction::Prior: return rows_ > 0 && row > 0;
    case GridAction::Next:
    case GridAction::ForwardTen:
    case GridAction::Last: return rows_ > 0 && row < rows_ - 1;
    case GridAction::Edit: return rows_ > 0 && !editing();
    case GridAction::Post:
    case GridAction::Cancel: return editing();
    case GridAction::Refresh: return true;
  }
  return false;
}

std::optional<GridRefusal> TableGrid::press(GridAction action) {
  // -1 counts as 0, so jumps start from the top.
  const int row = std::max(currentRow(), 0);
  switch (action) {
    case GridAction::First: return moveTo(0);
    case GridAction::BackTen: return moveTo(row - kGridRowsPerJump);
    case GridAction::Prior: return moveTo(row - 1);
    case GridAction::Next: return moveTo(row + 1);
    case GridAction::ForwardTen: return moveTo(row + kGridRowsPerJump);
    case GridAction::Last: return moveTo(rows_ - 1);
    case GridAction::Edit: return edit();
    case GridAction::Post: return post();
    case GridAction::Cancel: cancel(); return std::nullopt;
    case GridAction::Refresh: refresh(); return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace th::table
