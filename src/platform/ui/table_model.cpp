#include "platform/ui/table_model.h"

#include <algorithm>

#include "platform/error.h"
#include "platform/ui/look.h"

namespace th::ui {

TableModel::TableModel(table::Table& table, std::vector<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), table_(table), columns_(std::move(columns)) {
  for (const GridColumn& c : columns_) table_.FieldByName(c.field);
  rows_ = int(table_.RowCount());
}

int TableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(columns_.size()); }

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !table_.Active() || index.column() >= int(columns_.size())) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole) return {};
  table::Field& field = table_.FieldByName(columns_[std::size_t(index.column())].field);
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(field.isNumeric() ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
  auto peek = table_.PeekRow(std::size_t(index.row()));
  if (!peek) return {};
  return fromCp1252(field.AsString());
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
    return {};
  return fromCp1252(columns_[std::size_t(section)].title);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!columns_[std::size_t(index.column())].readOnly) f |= Qt::ItemIsEditable;
  return f;
}

// Runs an engine operation; its error is reported, not thrown through Qt's
// event loop.
template <typename F>
bool TableModel::guarded(F&& operation) {
  try {
    operation();
    return true;
  } catch (const Error& e) {
    emit engineError(fromCp1252(e.what()), fromCp1252(e.detail()));
    return false;
  }
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !table_.Active()) return false;
  const GridColumn& column = columns_[std::size_t(index.column())];
  if (column.readOnly) return false;
  const std::string text = toCp1252(value.toString());
  if (column.check) {
    if (const std::optional<std::string> problem = column.check(text)) {
      emit engineError(fromCp1252(*problem), {});
      return false;
    }
  }
  const int before = currentRow();
  const bool ok = guarded([&] {
    if (currentRow() != index.row()) table_.MoveToRow(std::size_t(index.row()));
    if (!table_.Editing()) table_.Edit();
    table_.FieldByName(column.field).SetAsString(text);
  });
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

int TableModel::currentRow() const {
  if (!table_.Active()) return -1;
  const auto row = table_.RowIndex();
  return row ? int(*row) : -1;
}

void TableModel::setCurrentRow(int row) {
  if (!table_.Active() || rows_ == 0) return;
  row = std::clamp(row, 0, rows_ - 1);
  if (row == currentRow() && !table_.Editing()) return;
  const bool wasEditing = table_.Editing();
  guarded([&] { table_.MoveToRow(std::size_t(row)); });
  if (wasEditing) rowsMayHaveChanged();
  emit currentRowChanged(currentRow());
  emit stateChanged();
}

void TableModel::moveBy(int rows) { setCurrentRow(std::max(currentRow(), 0) + rows); }

void TableModel::edit() {
  if (!table_.Active() || table_.Editing() || table_.RowCount() == 0) return;
  guarded([&] { table_.Edit(); });
  emit stateChanged();
}

void TableModel::post() {
  if (!table_.Active() || !table_.Editing()) return;
  guarded([&] { table_.Post(); });
  rowsMayHaveChanged();
  emit stateChanged();
}

void TableModel::cancel() {
  if (!table_.Active() || !table_.Editing()) return;
  table_.Cancel();
  const int row = currentRow();
  if (row >= 0) emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit stateChanged();
}

void TableModel::refresh() {
  beginResetModel();
  rows_ = table_.Active() ? int(table_.RowCount()) : 0;
  endResetModel();
  emit currentRowChanged(currentRow());
  emit stateChanged();
}

// A stored row may have moved in an index order or left a filter: a changed
// count needs a reset, otherwise repainting every row is enough.
void TableModel::rowsMayHaveChanged() {
  const int now = table_.Active() ? int(table_.RowCount()) : 0;
  if (now != rows_) return refresh();
  if (rows_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

}  // namespace th::ui
