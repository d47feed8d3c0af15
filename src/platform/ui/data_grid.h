// The data grid of the review dialogs: a table view over a TableModel whose
// current row is the table's cursor.
//
// - Enter moves to the next cell as Tab does, also out of an open editor
//   (which stores what was typed first). Tab from the last cell, Shift+Tab
//   from the first, and Ctrl+Tab / Ctrl+Shift+Tab from any cell leave the
//   grid for the dialog's next (previous) control.
// - A text that the row refuses (the column's check or the field's own
//   conversion) stays in its open editor: the cell keeps the cursor and the
//   text until it is corrected or dropped with Escape, and the model's
//   engineError() says why.
// - entered() / exited() follow the focus of the grid as a whole, its cell
//   editor included: typing into a cell does not leave the grid. Focus that
//   goes to another window (a message box) or nowhere does not leave it either.
// - Escape in an open editor drops what was typed into it; Escape with no
//   editor open drops the changes of the row being edited.
// - Rows are never added: moving past the last row stays there.
#pragma once

#include <QColor>
#include <QPersistentModelIndex>
#include <QPointer>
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
  // the editor does when it loses the focus. False when the row refused the
  // text: the editor stays open with it, and has the focus again.
  bool finishEditing();
  // Gives the focus back to an editor whose text was refused; nothing when
  // there is none.
  void returnToRefusedEditor();
  // Stores the editor's text and goes on to the next (previous) cell, or
  // leaves the grid from its last (first) cell or when `leave` is set.
  void editorAdvance(QWidget* editor, bool forward, bool leave);

  using QTableView::edit;
  // Width in pixels of a column `chars` characters wide in the grid's font.
  int widthForChars(int chars) const;

 signals:
  void entered();
  void exited();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  bool focusNextPrevChild(bool next) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void commitData(QWidget* editor) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

 private:
  // Stores the editor's text into its cell; false when the row refused it.
  // `quietIfSame`: a text refused already is not offered (nor reported) again.
  bool store(QWidget* editor, bool quietIfSame);
  // Moves the focus out of the grid, to the next (previous) control.
  void leave(bool forward);
  bool atEdge(bool forward) const;
  bool holds(const QWidget* widget) const;
  void focusMoved(QWidget* old, QWidget* now);
  void followCursor(int row);

  TableModel* model_ = nullptr;
  QPersistentModelIndex editing_;  // the cell of the open editor
  QPointer<QWidget> refused_;      // an open editor whose text was refused
  QString refusedText_;
};

}  // namespace th::ui
