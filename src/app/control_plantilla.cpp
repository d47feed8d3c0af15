#include "app/control_plantilla.h"

#include <QPushButton>

#include "import/hour_text.h"
#include "platform/ui/look.h"

namespace th::app {

namespace {

// Texts in code page 1252.
constexpr const char* kCaption = "Control de Plantilla Horaria";
constexpr const char* kTitle = "COMPROBACI\xD3N DE LA PLANTILLA HORARIA DEL CENTRO";
constexpr const char* kHeading = "PLANTILLA HORARIA DEL CENTRO";
constexpr const char* kExplanation =
    "Se ha recogido la siguiente Plantilla Horaria desde MIRSAL. Compru\xE9"
    "bela y modifique, en caso necesario, "
    "las Horas de Inicio y Final de Clase, en la presente rejilla. Deben ser iguales que la Plantilla Horaria que "
    "est\xE9n utilizando en MIRSAL. Una vez adaptada la Rejilla Horaria, Pulse sobre el Bot\xF3n Salir.";

ui::ReviewLook look() {
  ui::ReviewLook l;
  l.caption = kCaption;
  l.client = {726, 463};
  l.position = {24, 25};
  l.panel = {0, 2, 726, 497};
  l.grid = {156, 56, 330, 385};
  l.navigator = {180, 29, 275, 24};
  l.salir = {576, 312, 75, 25};
  l.labels = {ui::LabelLook{{9, 12, 151, 64}, kTitle, 10, false, true, false, ui::kHotLightColour, {}},
              ui::LabelLook{{504, 91, 209, 130}, kExplanation, 8, false, true, false, ui::kNavy, {}},
              ui::LabelLook{{505, 57, 210, 13}, kHeading, 8, true, false, true, Qt::red, QColor(240, 202, 166)}};
  // A time is refused where it is typed unless it is empty or HH:MM.
  const auto time = [](const std::string& text) { return importing::hourTextProblem(text); };
  l.columns = {{"HORA", 7, "HORA", true},
               {"HORAINI", 20, "HORA INICIO CLASE", false, time},
               {"HORAFIN", 19, "HORA FINAL CLASE", false, time}};
  return l;
}

}  // namespace

TControlPlantilla::TControlPlantilla(table::Table& plantilla, QWidget* owner)
    : ReviewForm(plantilla, look(), owner), PlantiHorDBGrid(grid), wwTablePlantilla(plantilla) {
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
  accept();
}

}  // namespace th::app
