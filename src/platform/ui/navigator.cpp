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
    connect(b, &QToolButton::clicked, this, [this, i] { press(Button(i)); });
    buttons_[std::size_t(i)] = b;
    x += kLooks[i].width;
  }
  resize(x, kHeight);
  updateButtons();
}

void Navigator::setModel(TableModel* model) {
  if (model_) disconnect(model_, nullptr, this, nullptr);
  model_ = model;
  if (model_) {
    connect(model_, &TableModel::stateChanged, this, &Navigator::updateButtons);
    connect(model_, &QAbstractItemModel::modelReset, this, &Navigator::updateButtons);
  }
  updateButtons();
}

void Navigator::press(Button which) {
  if (!model_) return;
  switch (which) {
    case First: return model_->setCurrentRow(0);
    case BackTen: return model_->moveBy(-kRowsPerJump);
    case Prior: return model_->moveBy(-1);
    case Next: return model_->moveBy(1);
    case ForwardTen: return model_->moveBy(kRowsPerJump);
    case Last: return model_->setCurrentRow(model_->rowCount() - 1);
    case Edit: return model_->edit();
    case Post: return model_->post();
    case Cancel: return model_->cancel();
    case Refresh: return model_->refresh();
    case kButtons: return;
  }
}

// As the data source allows: no moving before the first or past the last
// row, edit only in browse mode, post and cancel only while editing.
void Navigator::updateButtons() {
  const int rows = model_ ? model_->rowCount() : 0;
  const int row = model_ ? model_->currentRow() : -1;
  const bool editing = model_ && model_->editing();
  const bool back = rows > 0 && row > 0;
  const bool forward = rows > 0 && row < rows - 1;
  for (Button b : {First, BackTen, Prior}) button(b)->setEnabled(back);
  for (Button b : {Next, ForwardTen, Last}) button(b)->setEnabled(forward);
  button(Edit)->setEnabled(rows > 0 && !editing);
  button(Post)->setEnabled(editing);
  button(Cancel)->setEnabled(editing);
  button(Refresh)->setEnabled(model_ != nullptr);
}

}  // namespace th::ui
