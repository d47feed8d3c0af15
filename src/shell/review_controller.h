// What the two review dialogs of the import do, without a window: the teacher
// ID review over PROFT (TControlProfesores) and the hour template review over
// PLANTILLA (TControlPlantilla).
//
// The controller stands over the open engine table the import run hands over
// and never copies its rows: the table's cursor is the grid's current row,
// and a typed value goes straight into the table's current row, which the
// engine stores when the cursor leaves it or the row is posted. A view draws
// the texts, the grid (columns(), rowCount(), cell()) and the navigator
// (enabled()), and after each call below draws them again from the
// controller. Every call that may be refused returns the error box's text
// (final, as MainView::showError takes it); nothing is changed then.
//
// What the view owes the user:
// - the grid takes the focus when the dialog opens (gridEntered);
// - a typed text goes in through setCell when the cell's editor closes; a
//   refused text stays in its editor, the cell keeps the cursor and the error
//   box says why; Escape in an editor drops the typed text, Escape with no
//   editor open cancels the row (press(Cancel));
// - Enter moves to the next cell as Tab does (step), also out of an open
//   editor, which is stored first; Tab from the last cell, Shift+Tab from the
//   first, Ctrl+Tab from any cell leave the grid (gridLeft);
// - clicking another row is moveTo; rows are never added or removed;
// - the ten navigator buttons are press(action), each enabled as enabled()
//   says; they never take the focus (the row would be stored);
// - Salir (and Alt+S) is salir(); every other way out (title bar, Alt+F4,
//   Escape) is leaving(); the dialog closes only when these return nothing;
// - F1 anywhere in the dialog is MainShell::helpRequested().
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/table/table.h"
#include "platform/table/table_grid.h"

namespace th::shell {

enum class ReviewKind { Teachers, Hours };

// One column of the grid (table/table_grid.h): field, width in characters,
// title, read-only, and the check of a typed text. Texts in code page 1252.
using ReviewColumn = table::GridColumn;

// The dialog's texts (code page 1252): window caption, the title at the top
// left, the heading over the explanation, the explanation.
struct ReviewTexts {
  std::string caption, title, heading, explanation;
};

struct GridCell {
  int row = 0, column = 0;
  bool operator==(const GridCell&) const = default;
};

class ReviewController {
 public:
  // The navigator's buttons, left to right: First, BackTen, Prior, Next,
  // ForwardTen, Last, Edit, Post, Cancel, Refresh.
  using Action = table::GridAction;
  static constexpr int kActions = table::kGridActions;
  static constexpr int kRowsPerJump = table::kGridRowsPerJump;
  // The help topic of the dialog and its controls.
  static constexpr int kHelpContext = 1;

  // The table must be open and stay open while the controller lives. Throws
  // th::Error when the table lacks a column's field.
  ReviewController(ReviewKind kind, table::Table& table);

  // The texts and columns of each review.
  static ReviewTexts textsOf(ReviewKind kind);
  static std::vector<ReviewColumn> columnsOf(ReviewKind kind);

  ReviewKind kind() const { return kind_; }
  // The table under review, and the grid over it, for a view whose grid
  // model reads them itself.
  table::Table& table() { return grid_.table(); }
  table::TableGrid& grid() { return grid_; }
  const ReviewTexts& texts() const { return texts_; }
  const std::vector<ReviewColumn>& columns() const { return grid_.columns(); }
  // Numbers are drawn right-aligned, texts left-aligned.
  bool numeric(int column) const;

  int rowCount() const { return grid_.rowCount(); }
  // The cursor: -1 when the grid is empty.
  int currentRow() const;
  // A row is being edited (typed into and not yet stored).
  bool editing() const;
  // The text shown in a cell (the pending value for the row being edited).
  std::string cell(int row, int column) const;

  // A text typed into a cell: the cursor moves to the row (storing another
  // row being edited), the row goes into edit and the field takes the text.
  std::optional<std::string> setCell(int row, int column, const std::string& text);
  // The cursor to a row (clamped to the rows there are), storing the row
  // being edited.
  std::optional<std::string> moveTo(int row);
  // Whether a navigator button can be pressed: no moving before the first or
  // past the last row, Edit only when no row is being edited, Post and Cancel
  // only while one is.
  bool enabled(Action action) const;
  std::optional<std::string> press(Action action);

  // The grid (the grid as a whole, its editor included) took the focus: the
  // current row goes into edit.
  std::optional<std::string> gridEntered();
  // The grid lost the focus to another control of the dialog: the row is
  // stored.
  std::optional<std::string> gridLeft();
  // The cell that Enter or Tab moves to from `from`: the next (previous)
  // column, then the first (last) column of the next (previous) row; nothing
  // from the last (first) cell, where the focus leaves the grid.
  std::optional<GridCell> step(GridCell from, bool forward) const;

  // Salir: the row being edited is stored; the teacher review then records
  // whether every teacher has a DNI. Nothing: the dialog closes.
  std::optional<std::string> salir();
  // Any other way out: the row being edited is stored. Nothing: the dialog
  // closes.
  std::optional<std::string> leaving();
  // The teacher review's result: every teacher had a DNI when the user left
  // with Salir (false after any other way out).
  bool allWithDni() const { return allWithDni_; }

 private:
  ReviewKind kind_;
  ReviewTexts texts_;
  table::TableGrid grid_;
  bool allWithDni_ = false;
};

}  // namespace th::shell
