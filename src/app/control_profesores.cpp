#include "app/control_profesores.h"

#include <QPushButton>

#include "import/teacher_review.h"
#include "platform/error.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"

namespace th::app {

namespace {

// Texts in code page 1252.
constexpr const char* kCaption = "Control de Profesores";
constexpr const char* kTitle = "CONTROL DEL D.N.I DE LOS PROFESORES";
constexpr const char* kIncidents = "INCIDENCIAS EN EL TRASPASO";
constexpr const char* kExplanation =
    "Se ha detectado que existe alg\xFAn Profesor sin D.N.I. Para poder realizar correctamente la integraci\xF3n "
    "del Horario en MIRSAL, deber\xE1n asignarlo en esta rejilla. Los Profesores deber\xE1n estar creados "
    "previamente en MIRSAL, con los mismos D.N.I's.";

ui::ReviewLook look() {
  ui::ReviewLook l;
  l.caption = kCaption;
  l.client = {726, 499};
  l.position = {24, 25};
  l.panel = {0, 1, 726, 496};
  l.grid = {9, 56, 504, 433};
  l.navigator = {236, 29, 275, 24};
  l.salir = {584, 216, 75, 25};
  l.labels = {ui::LabelLook{{9, 20, 202, 32}, kTitle, 10, false, true, false, ui::kHotLightColour, {}},
              ui::LabelLook{{517, 91, 201, 104}, kExplanation, 8, false, true, false, ui::kNavy, {}},
              ui::LabelLook{{521, 66, 190, 13}, kIncidents, 8, true, false, true, Qt::red, QColor(240, 202, 166)}};
  l.columns = {{"DNI", 10, "DNI"}, {"ABREV", 4, "ABREV"}, {"NOMBRE", 40, "NOMBRE"}, {"DEPART", 40, "DEPARTAMENTO"}};
  return l;
}

}  // namespace

TControlProfesores::TControlProfesores(table::Table& proft, QWidget* owner)
    : ReviewForm(proft, look(), owner), ProftDBGrid(grid), wwTableProft(proft) {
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
  try {
    // A DNI the row refused keeps the dialog open.
    if (!ProftDBGrid->finishEditing()) return;
    ProftDBGridExit();
    TodosConDNI = importing::TodosConDNI(wwTableProft);
  } catch (const Error& e) {
    ui::showError(this, e);
    return;
  }
  accept();
}

}  // namespace th::app
