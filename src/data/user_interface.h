// The one way the runs (export, import and the two reviews) talk to the user.
//
// The windows implement it with message boxes and dialogs, the batch command
// from its arguments and the terminal, the tests with scripted answers. The
// runs themselves never know which.
#pragma once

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
  // The hourglass cursor on or off.
  virtual void busy(bool on) = 0;
  // Progress of a run, for faces that show it (the batch command on a
  // terminal); the windows ignore it.
  virtual void progress(const std::string& step) { (void)step; }
  // The teacher ID review over PROFT (open); returns true when the user left
  // it with every teacher holding a DNI.
  virtual bool reviewTeachers(table::Table& proft) = 0;
  // The hour template review over PLANTILLA (open).
  virtual void reviewHours(table::Table& plantilla) = 0;
  // Closes the main window (embedded mode ends the program this way).
  virtual void closeMainWindow() = 0;
};

}  // namespace th::data
