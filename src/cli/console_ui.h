// The batch command's face of the runs: notices and progress go to stderr
// (progress only on a terminal), reviews are answered from the command line.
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
  void busy(bool) override {}
  void progress(const std::string& step) override;
  bool reviewTeachers(table::Table& proft) override;
  void reviewHours(table::Table& plantilla) override;
  void closeMainWindow() override {}

  // Set by the import command: how the reviews are answered.
  std::function<bool(table::Table&)> answerTeachers;
  std::function<void(table::Table&)> answerHours;

 private:
  std::ostream& err_;
  bool terminal_;
};

}  // namespace th::cli
