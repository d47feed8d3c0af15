// The hour template review dialog: PLANTILLA's twenty periods in a grid,
// where the user corrects start and end times (HORA is read-only). Salir and
// the title-bar close both just close it; the import run reads back what
// PLANTILLA holds.
#pragma once

#include "platform/table/table.h"
#include "platform/ui/review_form.h"

namespace th::app {

class TControlPlantilla : public ui::ReviewForm {
  Q_OBJECT

 public:
  // plantilla: the open PLANTILLA that the import run hands over; the dialog
  // shows and edits that table, and leaves it open.
  TControlPlantilla(table::Table& plantilla, QWidget* owner = nullptr);

  // Shows the dialog modally.
  static void review(table::Table& plantilla, QWidget* owner);

  ui::DataGrid* PlantiHorDBGrid;
  table::Table& wwTablePlantilla;

 public slots:
  void PlantiHorDBGridEnter();
  void PlantiHorDBGridExit();
  void BitBtn1Click();
};

}  // namespace th::app
