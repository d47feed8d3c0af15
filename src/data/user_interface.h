// The one way the runs (export, import and the two reviews) talk to the user.
//
// The windows implement it with message boxes and dialogs, the batch command
// from its arguments and the terminal, the tests with scripted answers. The
// runs themselves never know which.
#pragma once

#include <exception>
#include <string>

namespace th::table {
class Table;
}

namespace th::data {

class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // A message box with one "Aceptar" button, captioned with the application
  // title; returns when the user has closed it. Text in code page 1252.
  virtual void notice(const std::string& text) = 0;
  // A question with the buttons "Sí" and "No", captioned like a notice;
  // true when the user answered Sí. Faces that cannot ask answer no. Text in
  // code page 1252.
  virtual bool confirm(const std::string& text) {
    (void)text;
    return false;
  }
  // The hourglass cursor on or off.
  virtual void busy(bool on) = 0;
  // Progress of a run: the name of the step or phase that begins (the main
  // window shows it, the batch command writes it on a terminal).
  virtual void progress(const std::string& step) { (void)step; }
  // The teacher ID review over PROFT (open); returns true when the user left
  // it with every teacher holding a DNI.
  virtual bool reviewTeachers(table::Table& proft) = 0;
  // The hour template review over PLANTILLA (open).
  virtual void reviewHours(table::Table& plantilla) = 0;
  // Closes the main window (embedded mode ends the program this way).
  virtual void closeMainWindow() = 0;
};

// The hourglass of a run: on when the run makes it; when an error ends the
// run (at any point, whatever the run had turned on or off meanwhile) it is
// turned off on the way out, so the error box and the idle window show the
// normal cursor. A run that ends by its own return turns it off itself,
// before its last message.
class BusyGuard {
 public:
  explicit BusyGuard(UserInterface& ui) : ui_(ui), errors_(std::uncaught_exceptions()) { ui_.busy(true); }
  ~BusyGuard() {
    if (std::uncaught_exceptions() > errors_) ui_.busy(false);
  }
  BusyGuard(const BusyGuard&) = delete;
  BusyGuard& operator=(const BusyGuard&) = delete;

 private:
  UserInterface& ui_;
  int errors_;
};

}  // namespace th::data
