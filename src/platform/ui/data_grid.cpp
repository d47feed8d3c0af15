#include "platform/ui/data_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyledItemDelegate>

#include "platform/ui/table_model.h"

namespace th::ui {

namespace {

// Enter in a cell editor ends the edit and goes on to the next cell, as Tab.
class EnterAsTabDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (auto* editor = qobject_cast<QWidget*>(object); editor && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        emit commitData(editor);
        emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }
};

bool isEnter(const QKeyEvent* event) { return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter; }

}  // namespace

DataGrid::DataGrid(QWidget* parent) : QTableView(parent) {
  // Columns are sized in characters; a text wider than its column is cut at
  // the edge, as the school programs' grids show it, not shortened with "...".
  setTextElideMode(Qt::ElideNone);
  setItemDelegate(new EnterAsTabDelegate(this));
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

void DataGrid::finishEditing() {
  if (state() != QAbstractItemView::EditingState) return;
  if (QWidget* editor = indexWidget(currentIndex())) {
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void DataGrid::keyPressEvent(QKeyEvent* event) {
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
  if (model_ && current.isValid() && current.row() != model_->currentRow()) model_->setCurrentRow(current.row());
}

void DataGrid::followCursor(int row) {
  if (row < 0 || (currentIndex().isValid() && currentIndex().row() == row)) return;
  const int column = currentIndex().isValid() ? currentIndex().column() : 0;
  setCurrentIndex(model_->index(row, column));
}

bool DataGrid::holds(const QWidget* widget) const { return widget && (widget == this || isAncestorOf(widget)); }

void DataGrid::focusMoved(QWidget* old, QWidget* now) {
  if (holds(now) && !holds(old)) emit entered();
  else if (holds(old) && now && !holds(now) && now->window() == window()) emit exited();
}

}  // namespace th::ui
