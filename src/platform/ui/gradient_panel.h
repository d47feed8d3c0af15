// The coloured background of the windows: a vertical gradient with its end
// colour at the top edge, its middle colour at half height and its start
// colour at the bottom edge (the order the windows' colours are given in).
#pragma once

#include <QColor>
#include <QWidget>

namespace th::ui {

class GradientPanel : public QWidget {
  Q_OBJECT

 public:
  GradientPanel(QColor start, QColor middle, QColor end, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor start_, middle_, end_;
};

}  // namespace th::ui
