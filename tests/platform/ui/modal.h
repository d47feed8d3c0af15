// Answering a modal box or dialog from a test: a timer polls for the modal
// widget and hands it to `answer`, which should close it; a modal dialog the
// answer left open is rejected, so a test never blocks. Make the answer just
// before the call that opens the box; answered() tells whether it came.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>
#include <memory>

namespace th::ui::test {

class ModalAnswer {
 public:
  explicit ModalAnswer(std::function<void(QWidget*)> answer, int timeoutMs = 5000) : answer_(std::move(answer)) {
    clock_.start();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, timeoutMs] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        timer_.stop();
        ++answered_;
        answer_(modal);
        // An answer that left the box open must not block the test.
        if (QApplication::activeModalWidget() == modal)
          if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
      } else if (clock_.elapsed() > timeoutMs) {
        timer_.stop();
      }
    });
    timer_.start();
  }
  ~ModalAnswer() { timer_.stop(); }
  int answered() const { return answered_; }

 private:
  std::function<void(QWidget*)> answer_;
  QTimer timer_;
  QElapsedTimer clock_;
  int answered_ = 0;
};

}  // namespace th::ui::test
