#include "platform/ui/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

namespace th::ui {

GradientPanel::GradientPanel(QColor start, QColor middle, QColor end, QWidget* parent)
    : QWidget(parent), start_(start), middle_(middle), end_(end) {
  // Every pixel is painted: Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // Over the whole panel, also where a parent clips it, so that the visible
  // part keeps the colours it would have in a panel of full height.
  QLinearGradient gradient(0, 0, 0, height() - 1);
  gradient.setColorAt(0.0, end_);
  gradient.setColorAt(0.5, middle_);
  gradient.setColorAt(1.0, start_);
  painter.fillRect(rect(), gradient);
}

}  // namespace th::ui
