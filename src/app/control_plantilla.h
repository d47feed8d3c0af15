// The hour template review dialog: PLANTILLA's twenty periods in a grid,
// where the user corrects start and end times (HORA is read-only). What the
// dialog does is the review controller's (shell/review_controller); Salir
// and the title-bar close both store the row and close it; the import run
// reads back what PLANTILLA holds.
#pragma once

#include <memory>

#include "platform/table/table.h"
#include "platform/ui/review_form.h"
#include "shell/review_controller.h"

namespace th::app {

class TControlPlantilla : public ui::ReviewForm {
  Q_OBJECT

 public:
  // The dialog over the shell's controller of the review.
  TControlPlantilla(shell::ReviewController& review, QWidget* owner = nullptr);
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

 private:
  std::unique_ptr<shell::ReviewController> owned_;
  shell::ReviewController& review_;
};

}  // namespace th::app
