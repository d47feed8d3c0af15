// The data grid of the review dialogs: a table view over a TableModel whose
// current row is the table's cursor.
//
// - Enter moves to the next cell as Tab does, also out of an open editor
//   (which stores what was typed first).
// - entered() / exited() follow the focus of the grid as a whole, its cell
//   editor included: typing into a cell does not leave the grid. Focus that
//   goes to another window (a message box) or nowhere does not leave it either.
// - Escape drops the changes of the row being edited.
// - Rows are never added: moving past the last row stays there.
#pragma once

#include <QColor>
#include <QTableView>

namespace th::ui {

class TableModel;

struct GridColours {
  QColor cells, otherRows, titles;
};

class DataGrid : public QTableView {
  Q_OBJECT

 public:
  explicit DataGrid(QWidget* parent = nullptr);
  // Stops listening to the application's focus changes first: while the
  // dialog is taken down the focus moves, and the grid is no longer whole.
  ~DataGrid() override;
  // Also sizes the columns from their widths in characters.
  void setTableModel(TableModel* model);
  TableModel* tableModel() const { return model_; }
  void setColours(const GridColours& colours);
  // Stores what an open cell editor holds into the row and closes it, as
  // the editor does when it loses the focus.
  void finishEditing();
  // Width in pixels of a column `chars` characters wide in the grid's font.
  int widthForChars(int chars) const;

 signals:
  void entered();
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  bool holds(const QWidget* widget) const;
  void focusMoved(QWidget* old, QWidget* now);
  void followCursor(int row);

  TableModel* model_ = nullptr;
};

}  // namespace th::ui
