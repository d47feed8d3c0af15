// The gradient panel paints its end colour at the top, its middle colour at
// half height and its start colour at the bottom.
#include "platform/ui/gradient_panel.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

namespace th::ui {
namespace {

int distance(QColor a, QColor b) {
  return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

TEST(GradientPanel, PaintsEndAtTopMiddleHalfwayStartAtBottom) {
  const QColor start(58, 110, 165), middle(240, 251, 255), end(0, 255, 255);
  GradientPanel panel(start, middle, end);
  panel.resize(100, 201);
  const QImage image = panel.grab().toImage();
  EXPECT_LE(distance(image.pixelColor(50, 0), end), 3);
  EXPECT_LE(distance(image.pixelColor(50, 100), middle), 3);
  EXPECT_LE(distance(image.pixelColor(50, 200), start), 3);
  // Between them the colour lies between its neighbours.
  const QColor quarter = image.pixelColor(10, 50);
  EXPECT_GT(quarter.red(), end.red());
  EXPECT_LT(quarter.red(), middle.red());
  // The same colour across a row.
  EXPECT_EQ(image.pixelColor(0, 150), image.pixelColor(99, 150));
}

}  // namespace
}  // namespace th::ui
