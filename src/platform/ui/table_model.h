// A Qt table model over a grid of an open engine table (table/table_grid.h,
// which holds what the grid does whatever toolkit draws it): rows are the
// table's visible rows in its current order, read through the engine on
// every request (never copied), and edits go straight into the table's
// current row.
//
// The model also plays the part of a data source: the table's cursor is the
// grid's current row, and edit / post / cancel follow the engine's rules
// (moving to another row stores the row being edited). Rows are neither
// added nor removed through it. Errors of the engine are reported through
// engineError() with the engine's text; the operation then changes nothing.
#pragma once

#include <QAbstractTableModel>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table.h"
#include "platform/table/table_grid.h"

namespace th::ui {

// One column of a grid (field, width in characters, title, read-only, the
// check of a typed text).
using GridColumn = table::GridColumn;

class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The table must be open and stay open while the model shows it. Throws
  // th::Error when a column names a field the table lacks.
  TableModel(table::Table& table, std::vector<GridColumn> columns, QObject* parent = nullptr);
  // A model over a grid someone else keeps (a review controller's).
  explicit TableModel(table::TableGrid& grid, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // Puts the row into edit mode (storing another pending row first) and sets
  // the field from the text; a value the column's check or the field refuses
  // stores nothing, changes nothing and returns false (engineError says why).
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

  const std::vector<GridColumn>& columns() const { return grid_.columns(); }
  table::Table& table() { return grid_.table(); }
  table::TableGrid& grid() { return grid_; }

  // The cursor: -1 when the view is empty.
  int currentRow() const;
  // Moves to `row`, clamped to the rows there are.
  void setCurrentRow(int row);
  void moveBy(int rows);
  bool editing() const { return grid_.editing(); }
  // The current row into edit mode, unless a row is already being edited or
  // added or there is no row to edit (the grid never adds rows).
  void edit();
  // Stores the row being edited; nothing when none is.
  void post();
  void cancel();
  // Reads the table again (rows added or removed behind the model's back).
  void refresh();
  // The record navigator's buttons: the grid's action, and whether it can
  // be pressed now.
  void press(table::GridAction action);
  bool enabled(table::GridAction action) const { return grid_.enabled(action); }

 signals:
  void currentRowChanged(int row);
  // The editing state or the cursor changed: for the navigator's buttons.
  void stateChanged();
  // Texts in UTF-16, converted from the engine's code page.
  void engineError(const QString& text, const QString& detail);

 private:
  // Says why an action was refused; true when it was not.
  bool report(const std::optional<table::GridRefusal>& refused);
  void rowsMayHaveChanged();

  std::unique_ptr<table::TableGrid> owned_;
  table::TableGrid& grid_;
  int rows_ = 0;  // what the views were last told
};

}  // namespace th::ui
