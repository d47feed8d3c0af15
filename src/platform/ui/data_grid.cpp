#include "platform/ui/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QStyledItemDelegate>
#include <QTimer>

#include "platform/ui/table_model.h"

namespace th::ui {

namespace {

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }
bool isTab(const QKeyEvent* event) { return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab; }
bool forwards(const QKeyEvent* event) {
  return event->key() != Qt::Key_Backtab && !(event->modifiers() & Qt::ShiftModifier);
}

// The cell editors' keys: Enter goes on to the next cell as Tab does; Tab and
// Enter store through the grid, which keeps an editor whose text is refused.
// It also records setData's answer, which the item delegate drops, and tells
// a loss of focus to another window (a message box) from a move in the dialog.
class GridDelegate : public QStyledItemDelegate {
 public:
  explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void startCommit() { stored_ = true; }
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    const QByteArray property = editor->metaObject()->userProperty().name();
    stored_ = model->setData(index, editor->property(property.constData()), Qt::EditRole);
  }
  static QString textOf(const QWidget* editor) {
    return editor->property(editor->metaObject()->userProperty().name()).toString();
  }
  static void setTextOf(QWidget* editor, const QString& text) {
    editor->setProperty(editor->metaObject()->userProperty().name(), text);
  }
  bool stored() const { return stored_; }
  bool focusToOtherWindow() const { return focusToOtherWindow_; }

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor != nullptr && event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if ((isEnter(key) && !(key->modifiers() & Qt::ControlModifier)) || isTab(key)) {
        const bool leave = isTab(key) && (key->modifiers() & Qt::ControlModifier);
        grid_->editorAdvance(editor, isEnter(key) || forwards(key), leave);
        return true;
      }
    }
    if (editor != nullptr && event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      focusToOtherWindow_ = reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
      const bool handled = QStyledItemDelegate::eventFilter(object, event);
      focusToOtherWindow_ = false;
      return handled;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  DataGrid* grid_;
  mutable bool stored_ = true;
  bool focusToOtherWindow_ = false;
};

GridDelegate* gridDelegate(const QAbstractItemView* view) { return static_cast<GridDelegate*>(view->itemDelegate()); }

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  // Columns are sized in characters; a text wider than its column is cut at
  // the edge, as the school programs' grids show it, not shortened with "...".
  setTextElideMode(Qt::ElideNone);
  setItemDelegate(new GridDelegate(this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setTabKeyNavigation(true);
  setAlternatingRowColors(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap));
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setSectionsMovable(false);
  connect(qApp, &QApplication::focusChanged, this, &DataGrid::focusMoved);
}

int DataGrid::widthForChars(int chars) const { return chars * fontMetrics().averageCharWidth() + 4; }

DataGrid::~DataGrid() { disconnect(qApp, nullptr, this, nullptr); }

void DataGrid::setTableModel(TableModel* model) {
  model_ = model;
  setModel(model);
  for (int c = 0; c < int(model->columns().size()); ++c)
    setColumnWidth(c, widthForChars(model->columns()[std::size_t(c)].widthChars));
  // Titles take up to two lines.
  const QFontMetrics titles(horizontalHeader()->font());
  horizontalHeader()->setFixedHeight(2 * titles.lineSpacing() + 6);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  connect(model, &TableModel::currentRowChanged, this, &DataGrid::followCursor);
  connect(model, &QAbstractItemModel::modelReset, this, [this] { followCursor(model_->currentRow()); });
  followCursor(model->currentRow());
}

void DataGrid::setColours(const GridColours& colours) {
  QPalette p = palette();
  p.setColor(QPalette::Base, colours.cells);
  p.setColor(QPalette::AlternateBase, colours.otherRows);
  setPalette(p);
  horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; font-weight: bold; "
                                                   "padding-left: 2px; border: 1px solid gray; }")
                                        .arg(colours.titles.name()));
}

bool DataGrid::finishEditing() {
  // By the editor, not the view's state: a click elsewhere that came back to
  // a refused text has reset the state.
  QWidget* editor = editing_.isValid() ? indexWidget(editing_) : nullptr;
  if (editor == nullptr) return true;
  if (!store(editor, false)) {
    returnToRefusedEditor();
    return false;
  }
  QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
  return true;
}

void DataGrid::returnToRefusedEditor() {
  if (!refused_) return;
  if (editing_.isValid() && currentIndex() != QModelIndex(editing_)) setCurrentIndex(editing_);
  setState(QAbstractItemView::EditingState);
  // Once the box that said why is gone, the dialog is the user's again.
  QWidget* modal = QApplication::activeModalWidget();
  if ((modal == nullptr || modal == window()) && !window()->isActiveWindow()) window()->activateWindow();
  refused_->setFocus(Qt::OtherFocusReason);
}

bool DataGrid::store(QWidget* editor, bool quietIfSame) {
  const QString text = GridDelegate::textOf(editor);
  if (editor == refused_ && quietIfSame && text == refusedText_) return false;
  // The view's own commit: it keeps the model from writing the stored value
  // back into the editor meanwhile.
  gridDelegate(this)->startCommit();
  QTableView::commitData(editor);
  if (gridDelegate(this)->stored()) {
    if (editor == refused_) refused_ = nullptr;
    return true;
  }
  refused_ = editor;
  refusedText_ = text;
  return false;
}

void DataGrid::commitData(QWidget* editor) {
  // A box that takes the focus is not the user leaving the cell: a refused
  // text is not reported again for it.
  store(editor, gridDelegate(this)->focusToOtherWindow());
}

void DataGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (editor != nullptr && editor == refused_) {
    // Escape drops the refused text; anything else leaves it where it is.
    if (hint != QAbstractItemDelegate::RevertModelCache) {
      QTimer::singleShot(0, this, &DataGrid::returnToRefusedEditor);
      return;
    }
    refused_ = nullptr;
  }
  QTableView::closeEditor(editor, hint);
}

void DataGrid::editorAdvance(QWidget* editor, bool forward, bool leaveGrid) {
  if (!store(editor, false)) {
    returnToRefusedEditor();
    return;
  }
  if (leaveGrid || atEdge(forward)) {
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    leave(forward);
    return;
  }
  QTableView::closeEditor(editor,
                          forward ? QAbstractItemDelegate::EditNextItem : QAbstractItemDelegate::EditPreviousItem);
}

void DataGrid::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  // The view gives open editors the stored values of the rows repainted (a
  // row stored as the focus left the grid): a refused text is not given up.
  const QString kept = refused_ ? GridDelegate::textOf(refused_) : QString();
  QTableView::dataChanged(topLeft, bottomRight, roles);
  if (refused_ && GridDelegate::textOf(refused_) != kept) GridDelegate::setTextOf(refused_, kept);
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  // While a refused text waits in its cell, no other cell opens an editor.
  if (refused_ && index != QModelIndex(editing_)) return false;
  const bool editing = QTableView::edit(index, trigger, event);
  if (editing) editing_ = index;
  return editing;
}

bool DataGrid::atEdge(bool forward) const {
  if (!model_ || model_->rowCount() == 0) return true;
  const QModelIndex at = currentIndex();
  if (!at.isValid()) return true;
  return forward ? at.row() == model_->rowCount() - 1 && at.column() == model_->columnCount() - 1
                 : at.row() == 0 && at.column() == 0;
}

void DataGrid::leave(bool forward) {
  // The dialog's own Tab order, past the grid's cells: the view's version of
  // this call would move from cell to cell instead, so it is passed over.
  QWidget::focusNextPrevChild(forward);  // NOLINT(bugprone-parent-virtual-call)
}

bool DataGrid::focusNextPrevChild(bool next) {
  // At the last (first) cell the dialog's Tab order goes on past the grid.
  if (state() != QAbstractItemView::EditingState && atEdge(next)) {
    return QWidget::focusNextPrevChild(next);  // NOLINT(bugprone-parent-virtual-call)
  }
  return QTableView::focusNextPrevChild(next);
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
  if (isTab(event) && (event->modifiers() & Qt::ControlModifier)) {
    leave(forwards(event));
    event->accept();
    return;
  }
  if (isEnter(event) && state() != QAbstractItemView::EditingState) {
    focusNextPrevChild(true);
    event->accept();
    return;
  }
  // Escape drops the row's changes, as the grid's data source does; it must
  // not reach the dialog, which would close.
  if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
    if (model_) model_->cancel();
    event->accept();
    return;
  }
  QTableView::keyPressEvent(event);
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // The base class first: it stores an open editor's text into the row left.
  QTableView::currentChanged(current, previous);
  // A refused text keeps its cell: the cursor goes back to it once this
  // move is over.
  if (refused_ && current != QModelIndex(editing_)) {
    QTimer::singleShot(0, this, &DataGrid::returnToRefusedEditor);
    return;
  }
  if (model_ && current.isValid() && current.row() != model_->currentRow()) model_->setCurrentRow(current.row());
}

void DataGrid::followCursor(int row) {
  if (row < 0 || (currentIndex().isValid() && currentIndex().row() == row)) return;
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(model_->index(row, column));
}

bool DataGrid::holds(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

void DataGrid::focusMoved(QWidget* old, QWidget* now) {
  if (holds(now) && !holds(old))
    emit entered();
  else if (holds(old) && now && !holds(now) && now->window() == window())
    emit exited();
}

}  // namespace th::ui
