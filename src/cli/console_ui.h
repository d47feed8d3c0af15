// The batch command's face of the runs: notices and progress go to stderr,
// reviews are answered from the command line.
//
// On a terminal every notice is shown. When stderr is not a terminal (a
// script, a log) the routine ones, the runs' start notices and "Proceso
// finalizado", are left out, but every other notice still goes out: those are
// the ones that tell why a run stopped (SOLUC missing, a teacher without DNI),
// and a script must see them. Progress is shown on a terminal only. Line
// breaks of a notice (LF CR in the run's texts) are written as one LF.
#pragma once

#include <functional>
#include <iostream>
#include <string>

#include "data/user_interface.h"

namespace th::cli {

class ConsoleUi : public data::UserInterface {
 public:
  explicit ConsoleUi(std::ostream& err = std::cerr);
  void notice(const std::string& text) override;
  // The batch cannot ask: the question goes to stderr and the answer is
  // `force` (the command's --force).
  bool confirm(const std::string& text) override;
  void busy(bool) override {}
  void progress(const std::string& step) override;
  bool reviewTeachers(table::Table& proft) override;
  void reviewHours(table::Table& plantilla) override;
  void closeMainWindow() override {}

  // Set by the import command: how the reviews are answered.
  std::function<bool(table::Table&)> answerTeachers;
  std::function<void(table::Table&)> answerHours;
  bool force = false;

 private:
  std::ostream& err_;
  bool terminal_;
};

}  // namespace th::cli
