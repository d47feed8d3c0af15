// The teacher ID review dialog: PROFT in a grid, where the user types the
// DNIs that are missing (every column may be changed). What the dialog does
// is the review controller's (shell/review_controller); Salir records
// whether every teacher now has a DNI, the title-bar close leaves TodosConDNI
// false.
#pragma once

#include <memory>

#include "platform/table/table.h"
#include "platform/ui/review_form.h"
#include "shell/review_controller.h"

namespace th::app {

class TControlProfesores : public ui::ReviewForm {
  Q_OBJECT

 public:
  // The dialog over the shell's controller of the review.
  TControlProfesores(shell::ReviewController& review, QWidget* owner = nullptr);
  // proft: the open PROFT that the import run hands over; the dialog shows
  // and edits that table, and leaves it open.
  TControlProfesores(table::Table& proft, QWidget* owner = nullptr);

  // Shows the dialog modally and returns its TodosConDNI.
  static bool review(table::Table& proft, QWidget* owner);

  bool TodosConDNI = false;
  ui::DataGrid* ProftDBGrid;
  table::Table& wwTableProft;

 public slots:
  void ProftDBGridEnter();
  void ProftDBGridExit();
  void BitBtn1Click();

 private:
  std::unique_ptr<shell::ReviewController> owned_;
  shell::ReviewController& review_;
};

}  // namespace th::app
