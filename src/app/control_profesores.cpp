#include "app/control_profesores.h"

#include <QPushButton>

#include "platform/ui/look.h"
#include "platform/ui/message_box.h"

namespace th::app {

namespace {

using shell::ReviewController;
using shell::ReviewKind;

ui::ReviewLook look() {
  static const shell::ReviewTexts texts = ReviewController::textsOf(ReviewKind::Teachers);
  ui::ReviewLook l;
  l.caption = texts.caption.c_str();
  l.client = {726, 499};
  l.position = {24, 25};
  l.panel = {0, 1, 726, 496};
  l.grid = {9, 56, 504, 433};
  l.navigator = {236, 29, 275, 24};
  l.salir = {584, 216, 75, 25};
  l.labels = {
      ui::LabelLook{{9, 20, 202, 32}, texts.title.c_str(), 10, false, true, false, ui::kHotLightColour, {}},
      ui::LabelLook{{517, 91, 201, 104}, texts.explanation.c_str(), 8, false, true, false, ui::kNavy, {}},
      ui::LabelLook{{521, 66, 190, 13}, texts.heading.c_str(), 8, true, false, true, Qt::red, QColor(240, 202, 166)}};
  for (const shell::ReviewColumn& c : ReviewController::columnsOf(ReviewKind::Teachers)) l.columns.push_back(c);
  return l;
}

}  // namespace

TControlProfesores::TControlProfesores(ReviewController& review, QWidget* owner)
    : ReviewForm(review.grid(), look(), owner), ProftDBGrid(grid), wwTableProft(review.table()), review_(review) {
  connect(ProftDBGrid, &ui::DataGrid::entered, this, &TControlProfesores::ProftDBGridEnter);
  connect(ProftDBGrid, &ui::DataGrid::exited, this, &TControlProfesores::ProftDBGridExit);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlProfesores::BitBtn1Click);
}

TControlProfesores::TControlProfesores(table::Table& proft, QWidget* owner)
    : ReviewForm(proft, look(), owner),
      ProftDBGrid(grid),
      wwTableProft(proft),
      owned_(std::make_unique<ReviewController>(ReviewKind::Teachers, proft)),
      review_(*owned_) {
  connect(ProftDBGrid, &ui::DataGrid::entered, this, &TControlProfesores::ProftDBGridEnter);
  connect(ProftDBGrid, &ui::DataGrid::exited, this, &TControlProfesores::ProftDBGridExit);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlProfesores::BitBtn1Click);
}

bool TControlProfesores::review(table::Table& proft, QWidget* owner) {
  TControlProfesores dialog(proft, owner);
  dialog.execWithArrowCursor();
  return dialog.TodosConDNI;
}

void TControlProfesores::ProftDBGridEnter() { wwDataSource1->edit(); }

void TControlProfesores::ProftDBGridExit() { wwDataSource1->post(); }

// A DNI typed just before Salir counts: the grid has lost the focus to the
// button by now, which stored the row; a click that did not move the focus
// (a shortcut) is treated the same way. The table is left to the import run,
// which closes it as soon as the dialog is gone.
void TControlProfesores::BitBtn1Click() {
  // A DNI the row refused keeps the dialog open.
  if (!ProftDBGrid->finishEditing()) return;
  ProftDBGridExit();
  if (const std::optional<std::string> refused = review_.salir()) {
    ui::showErrorText(this, *refused);
    return;
  }
  TodosConDNI = review_.allWithDni();
  accept();
}

}  // namespace th::app
