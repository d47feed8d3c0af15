// The record navigator: ten buttons over a TableModel, left to right first
// row, back 10 rows, prior row, next row, forward 10 rows, last row, edit,
// post, cancel, refresh. No insert and no delete. Held buttons repeat after
// 500 ms every 100 ms. The buttons never take the focus, so that pressing
// one does not make the grid lose it (which would store the row).
#pragma once

#include <QWidget>
#include <array>

#include "platform/table/table_grid.h"

class QToolButton;

namespace th::ui {

class TableModel;

class Navigator : public QWidget {
  Q_OBJECT

 public:
  // In the order of the grid's actions (table::GridAction).
  enum Button { First, BackTen, Prior, Next, ForwardTen, Last, Edit, Post, Cancel, Refresh, kButtons };
  static constexpr int kRowsPerJump = table::kGridRowsPerJump;
  static constexpr int kRepeatDelayMs = 500;
  static constexpr int kRepeatIntervalMs = 100;

  explicit Navigator(QWidget* parent = nullptr);
  void setModel(TableModel* model);
  QToolButton* button(Button which) const { return buttons_[std::size_t(which)]; }

 private:
  void press(Button which);
  void updateButtons();

  std::array<QToolButton*, kButtons> buttons_{};
  TableModel* model_ = nullptr;
};

}  // namespace th::ui
