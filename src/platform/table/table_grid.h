// A grid's view of an open table, without a window: rows are the table's
// visible rows in its current order, read through the engine on every
// request (never copied), and typed values go straight into the table's
// current row. The table's cursor is the grid's current row; edit, post and
// cancel follow the engine's rules (moving to another row stores the row
// being edited). Rows are neither added nor removed through it.
//
// The record navigator's ten actions and when each may be used are here
// too, so that every window toolkit draws the same grid. A refused action
// changes nothing and says why (the engine's text and detail, or a
// column's check).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table.h"

namespace th::table {

class TableGrid;

// One column of a grid. Texts in code page 1252.
struct GridColumn {
  std::string field;
  int widthChars = 10;
  std::string title;
  bool readOnly = false;
  // Why a typed text cannot go into the field (code page 1252), or nothing
  // when it can; the field's own conversion is checked after this.
  std::function<std::optional<std::string>(const std::string&)> check = nullptr;
  // Why a typed text (that passed `check`) cannot go with the rest of its row
  // as the grid shows it (pending values included), or nothing.
  std::function<std::optional<std::string>(const TableGrid&, int row, const std::string&)> rowCheck = nullptr;
};

// Why an action was refused: the error's text and detail (code page 1252).
struct GridRefusal {
  std::string text, detail;
};

// The navigator's buttons, left to right.
enum class GridAction { First, BackTen, Prior, Next, ForwardTen, Last, Edit, Post, Cancel, Refresh };
inline constexpr int kGridActions = 10;
inline constexpr int kGridRowsPerJump = 10;

class TableGrid {
 public:
  // The table must be open and stay open while the grid shows it. Throws
  // th::Error when a column names a field the table lacks.
  TableGrid(Table& table, std::vector<GridColumn> columns);

  Table& table() { return table_; }
  const std::vector<GridColumn>& columns() const { return columns_; }
  bool numeric(int column) const;

  // The rows counted when the grid was made or last refreshed (every action
  // below counts again).
  int rowCount() const { return rows_; }
  // The cursor: -1 when the grid is empty.
  int currentRow() const;
  bool editing() const;
  // The text of a cell (the pending value for the row being edited); empty
  // outside the grid.
  std::string cell(int row, int column) const;

  // A typed text: the checks, then the cursor to the row (storing another
  // row being edited), the row into edit and the field set. A read-only
  // column takes nothing (and refuses nothing), nor does a text that is the
  // cell's as shown: only what the user changed is checked, so a value the
  // table holds in a form the check would not take stays as it is.
  std::optional<GridRefusal> setCell(int row, int column, const std::string& text);
  // The cursor to a row, clamped to the rows there are.
  std::optional<GridRefusal> moveTo(int row);
  // The current row into edit, unless a row is already being edited or
  // there is no row.
  std::optional<GridRefusal> edit();
  // Stores the row being edited; nothing when none is.
  std::optional<GridRefusal> post();
  // Drops the changes of the row being edited.
  void cancel();
  // Counts the rows again (rows added or removed behind the grid's back).
  void refresh();

  // No moving before the first or past the last row, Edit only when no row
  // is being edited, Post and Cancel only while one is.
  bool enabled(GridAction action) const;
  std::optional<GridRefusal> press(GridAction action);

 private:
  template <typename F>
  std::optional<GridRefusal> guarded(F&& operation);

  Table& table_;
  std::vector<GridColumn> columns_;
  int rows_ = 0;
};

}  // namespace th::table
