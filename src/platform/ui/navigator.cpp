/*
 * Lays out ten tool buttons side by side, each labelled and sized from a table in
 * Navigator::Button order. A click is forwarded to the model as the GridAction with the same
 * index. The model's stateChanged and modelReset signals rerun updateButtons, which asks the model
 * whether each action is available. With no model set, every button is disabled.
 */
#include "platform/ui/navigator.h"

#include <QToolButton>

#include "platform/ui/table_model.h"

namespace th::ui {

namespace {

struct ButtonLook {
  const char* glyph;  // UTF-8
  const char* hint;   // UTF-8
  int width;
};
// The first five buttons are a pixel wider, so that ten fill 275 pixels.
constexpr ButtonLook kLooks[Navigator::kButtons] = {{"|\u25C0", "Primer registro", 28},
                                                    {"\u25C0\u25C0", "Retroceder 10 registros", 28},
                                                    {"\u25C0", "Registro anterior", 28},
                                                    {"\u25B6", "Registro siguiente", 28},
                                                    {"\u25B6\u25B6", "Avanzar 10 registros", 28},
                                                    {"\u25B6|", "\u00DAltimo registro", 27},
                                                    {"\u270E", "Editar registro", 27},
                                                    {"\u2714", "Grabar cambios", 27},
                                                    {"\u2716", "Cancelar cambios", 27},
                                                    {"\u21BB", "Refrescar datos", 27}};
constexpr int kHeight = 24;

}  // namespace

Navigator::Navigator(QWidget* parent) : QWidget(parent) {
  int x = 0;
  for (int i = 0; i < kButtons; ++i) {
    auto* b = new QToolButton(this);
    b->setText(QString::fromUtf8(kLooks[i].glyph));
    b->setToolTip(QString::fromUtf8(kLooks[i].hint));
    b->setGeometry(x, 0, kLooks[i].width, kHeight);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRepeat(true);
    b->setAutoRepeatDelay(kRepeatDelayMs);
    b->setAutoRepeatInterval(kRepeatIntervalMs);
    // i is captured by value, so each button keeps its own index after the loop moves on.
    connect(b, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
    buttons_[std::size_t(i)] = b;
    x += kLooks[i].width;
  }
  // x is now the sum of the widths, 275, so the widget is exactly as wide as its row of buttons.
  resize(x, kHeight);
  updateButtons();
}

void Navigator::setModel(TableModel* model) {
  // Only this widget's connections to the old model are dropped, so switching models does not
  // leave duplicate slots that would run updateButtons twice per signal.
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) {
    connect(model_, &TableModel::stateChanged, this, &Navigator::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &Navigator::updateButtons);
  }
  updateButtons();
}

void Navigator::press(Button which) {
  // kButtons is a count, not a button, and is never passed on to the model.
  if (model_ && which != kButtons) model_->press(table::GridAction(which));
}

// As the grid allows (table/table_grid.h): no moving before the first or
// past the last row, edit only in browse mode, post and cancel only while
// editing.
void Navigator::updateButtons() {
  // The same index b is cast to both Button and table::GridAction, so the two enumerations must
  // keep the same order; this holds for press as well.
  for (int b = 0; b < kButtons; ++b) button(Button(b))->setEnabled(model_ && model_->enabled(table::GridAction(b)));
}

}  // namespace th::ui
