/*
 * Adapts a table grid to Qt's model interface. data and headerData read cells and titles through
 * the grid on every call. setData, setCurrentRow, edit, post, cancel and press forward to the
 * grid, and report turns any refusal into an engineError signal. rows_ holds the row count last
 * announced to views. After a row is stored, rowsMayHaveChanged re-reads the grid and either
 * repaints every row or, when the count differs, resets the model through refresh.
 */
#include "platform/ui/table_model.h"

#include <algorithm>

#include "platform/ui/look.h"

namespace th::ui {

// owned_ is declared before grid_, so it is built first and the reference binds to a live grid;
// rows_ is read last, from that grid.
TableModel::TableModel(table::Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent),
      owned_(std::make_unique<table::TableGrid>(table, std::move(columns))),
      grid_(*owned_),
      rows_(grid_.rowCount()) {}

// owned_ stays empty here, so the caller's grid must outlive the model.
TableModel::TableModel(table::TableGrid& grid, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), rows_(grid_.rowCount()) {}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(grid_.columns().size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  // An inactive table, or a column past the grid's, gives no data for any role, alignment
  // included.
  if (!index.isValid() || !grid_.table().Active() || index.column() >= int(grid_.columns().size())) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(grid_.numeric(index.column()) ? Qt::AlignRight : Qt::AlignLeft) |
                               Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::EditRole) return {};
  // Compared with the grid's live count rather than rows_, so a row gone since the last reset
  // reads as empty instead of being asked of the grid.
  if (index.row() >= grid_.rowCount()) return {};
  return fromCp1252(grid_.cell(index.row(), index.column()));
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= int(grid_.columns().size()))
    return {};
  return fromCp1252(grid_.columns()[std::size_t(section)].title);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  // Indexes columns() unchecked, so the index's column must lie within the grid's columns.
  if (!grid_.columns()[std::size_t(index.column())].readOnly) f |= Qt::ItemIsEditable;
  return f;
}

// An engine error is reported, not thrown through Qt's event loop.
bool TableModel::report(const std::optional<table::GridRefusal>& refused) {
  // No refusal means success; otherwise both code page 1252 texts are converted before the signal
  // goes out.
  if (!refused) return true;
  emit engineError(fromCp1252(refused->text), fromCp1252(refused->detail));
  return false;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !grid_.table().Active()) return false;
  if (grid_.columns()[std::size_t(index.column())].readOnly) return false;
  const int before = currentRow();
  const bool ok = report(grid_.setCell(index.row(), index.column(), toCp1252(value.toString())));
  // A changed cursor means a pending row on another row was stored first and may have moved or
  // left the filter, so every row is re-read, not just this cell.
  if (before != currentRow()) {
    rowsMayHaveChanged();
    emit currentRowChanged(currentRow());
  } else if (ok) {
    // Not for a refused value: an open editor would be given the stored
    // value back in place of what was typed.
    emit dataChanged(index, index);
  }
  emit stateChanged();
  return ok;
}

int TableModel::currentRow() const { return grid_.currentRow(); }

void TableModel::setCurrentRow(int row) {
  // Nothing to move to in an empty view; the clamp turns, e.g., row 12 of 10 rows into 9 and -3
  // into 0.
  if (!grid_.table().Active() || rows_ == 0) return;
  row = std::clamp(row, 0, rows_ - 1);
  // Moving to the same row still goes through the grid while editing, which stores the pending
  // row.
  if (row == currentRow() && !editing()) return;
  const bool wasEditing = editing();
  report(grid_.moveTo(row));
  // Only a stored row can have moved in the order or left a filter.
  if (wasEditing) rowsMayHaveChanged();
  emit currentRowChanged(currentRow());
  emit stateChanged();
}

// A cursor of -1 counts as row 0, so moveBy(1) then asks for row 1 before the clamp.
void TableModel::moveBy(int rows) { setCurrentRow(std::max(currentRow(), 0) + rows); }

void TableModel::edit() {
  if (!grid_.table().Active() || editing()) return;
  report(grid_.edit());
  emit stateChanged();
}

void TableModel::post() {
  if (!editing()) return;
  report(grid_.post());
  rowsMayHaveChanged();
  emit stateChanged();
}

void TableModel::cancel() {
  if (!editing()) return;
  grid_.cancel();
  const int row = currentRow();
  // Repaints the current row so views show the stored values again in place of the discarded
  // edits; with no current row, nothing is signalled.
  if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit stateChanged();
}

void TableModel::refresh() {
  // The reset brackets the grid's refresh so views never see rows_ disagree with the grid
  // mid-change.
  beginResetModel();
  grid_.refresh();
  rows_ = grid_.rowCount();
  endResetModel();
  emit currentRowChanged(currentRow());
  emit stateChanged();
}

void TableModel::press(table::GridAction action) {
  // Refresh needs a model reset, which the grid's own press path does not give.
  if (action == table::GridAction::Refresh) return refresh();
  // A row being edited is stored by a move or Post, or dropped by Cancel.
  const bool wasEditing = editing();
  report(grid_.press(action));
  if (wasEditing) rowsMayHaveChanged();
  emit currentRowChanged(currentRow());
  emit stateChanged();
}

// A stored row may have moved in an index order or left a filter: a changed
// count needs a reset, otherwise repainting every row is enough.
void TableModel::rowsMayHaveChanged() {
  grid_.refresh();
  if (grid_.rowCount() != rows_) return refresh();
  // Same count: one signal repaints every cell; e.g. 10 rows and 4 columns give the span (0,0) to
  // (9,3).
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace th::ui
