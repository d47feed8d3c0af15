/*
 * Lays out the hour-template review dialog and wires its grid and Salir button to a review
 * controller. The layout comes from look(), which takes the texts and columns of the Hours review
 * kind. One constructor borrows a controller that the caller keeps; the other makes and owns one
 * over the table it is given. Entering the grid puts the data source in edit mode and leaving it
 * posts. Salir finishes the edit, posts the row, and closes the dialog only when the controller
 * refuses nothing.
 */
#include "app/control_plantilla.h"

#include <QPushButton>

#include "platform/ui/look.h"
#include "platform/ui/message_box.h"

namespace th::app {

namespace {

using shell::ReviewController;
using shell::ReviewKind;

// The texts are static so the c_str pointers stored in the look stay valid after look returns;
// with a local copy they would point into freed strings.
ui::ReviewLook look() {
  static const shell::ReviewTexts texts = ReviewController::textsOf(ReviewKind::Hours);
  ui::ReviewLook l;
  l.caption = texts.caption.c_str();
  l.client = {726, 463};
  l.position = {24, 25};
  l.panel = {0, 2, 726, 497};
  l.grid = {156, 56, 330, 385};
  l.navigator = {180, 29, 275, 24};
  l.salir = {576, 312, 75, 25};
  l.labels = {
      ui::LabelLook{{9, 12, 151, 64}, texts.title.c_str(), 10, false, true, false, ui::kHotLightColour, {}},
      ui::LabelLook{{504, 91, 209, 130}, texts.explanation.c_str(), 8, false, true, false, ui::kNavy, {}},
      ui::LabelLook{{505, 57, 210, 13}, texts.heading.c_str(), 8, true, false, true, Qt::red, QColor(240, 202, 166)}};
  for (const shell::ReviewColumn& c : ReviewController::columnsOf(ReviewKind::Hours)) l.columns.push_back(c);
  return l;
}

}  // namespace

TControlPlantilla::TControlPlantilla(ReviewController& review, QWidget* owner)
    : ReviewForm(review.grid(), look(), owner),
      PlantiHorDBGrid(grid),
      wwTablePlantilla(review.table()),
      review_(review) {
  connect(PlantiHorDBGrid, &ui::DataGrid::entered, this, &TControlPlantilla::PlantiHorDBGridEnter);
  connect(PlantiHorDBGrid, &ui::DataGrid::exited, this, &TControlPlantilla::PlantiHorDBGridExit);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlPlantilla::BitBtn1Click);
}

// owned_ is declared before review_ in the class, so it is constructed first and review_ can bind
// to *owned_ here.
TControlPlantilla::TControlPlantilla(table::Table& plantilla, QWidget* owner)
    : ReviewForm(plantilla, look(), owner),
      PlantiHorDBGrid(grid),
      wwTablePlantilla(plantilla),
      owned_(std::make_unique<ReviewController>(ReviewKind::Hours, plantilla)),
      review_(*owned_) {
  connect(PlantiHorDBGrid, &ui::DataGrid::entered, this, &TControlPlantilla::PlantiHorDBGridEnter);
  connect(PlantiHorDBGrid, &ui::DataGrid::exited, this, &TControlPlantilla::PlantiHorDBGridExit);
  connect(BitBtn1, &QPushButton::clicked, this, &TControlPlantilla::BitBtn1Click);
}

void TControlPlantilla::review(table::Table& plantilla, QWidget* owner) {
  TControlPlantilla dialog(plantilla, owner);
  dialog.execWithArrowCursor();
}

void TControlPlantilla::PlantiHorDBGridEnter() { wwDataSource1->edit(); }

void TControlPlantilla::PlantiHorDBGridExit() { wwDataSource1->post(); }

// The row being edited is stored as the grid loses the focus to the button;
// a click that did not move the focus (a shortcut) is treated the same way.
// A time the row refused keeps the dialog open.
void TControlPlantilla::BitBtn1Click() {
  if (!PlantiHorDBGrid->finishEditing()) return;
  PlantiHorDBGridExit();
  // salir returns text only when it refuses; that text is shown and the already posted row stays
  // in the open dialog, and only nullopt lets accept close it.
  if (const std::optional<std::string> refused = review_.salir()) {
    ui::showErrorText(this, *refused);
    return;
  }
  accept();
}

}  // namespace th::app
