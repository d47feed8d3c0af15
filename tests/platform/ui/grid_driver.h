// Driving a dialog with a data grid as a user would: activate it, click
// cells and buttons, type into whatever holds the focus.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "platform/ui/data_grid.h"

namespace th::ui::test {

// Shows the window and waits until it is active, so that focus changes
// happen as they do on a desktop.
inline void showActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

inline void clickCell(DataGrid& grid, int row, int column) {
  const QModelIndex index = grid.model()->index(row, column);
  grid.scrollTo(index);
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
}

inline void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Keys go to the focus widget, as the keyboard's do: the first key typed into
// a cell opens its editor, the rest land in the editor.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  QTest::keyClick(target, key, modifiers);
}
inline void type(const QString& text) {
  for (QChar c : text) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClicks(target, QString(c));
  }
}

inline QModelIndex current(const DataGrid& grid) { return grid.currentIndex(); }

// Waits (running the event loop) until `done` holds; false after the timeout.
// For gtest: Qt's QTRY_ macros only return from the test on a failure.
template <typename Done>
bool eventually(Done done, int timeoutMs = 5000) {
  return QTest::qWaitFor(done, timeoutMs);
}
inline bool editorOpen(const DataGrid& grid) {
  return grid.isAncestorOf(QApplication::focusWidget()) && QApplication::focusWidget() != &grid;
}

}  // namespace th::ui::test
