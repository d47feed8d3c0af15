/*
 * Builds the notice, question and error boxes as modal message boxes with the application title as
 * caption and Spanish buttons in place of the standard ones. Each text passes through boxLines and
 * is converted from code page 1252. Every function blocks in exec() until the box is closed.
 */
#include "platform/ui/message_box.h"

#include "platform/text/line_breaks.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/look.h"

namespace th::ui {

std::string boxLines(std::string_view text) { return text::singleLineBreaks(text); }

namespace {

void showBox(QWidget* parent, QMessageBox::Icon icon, const std::string& text) {
  // The title is plain ASCII, so reading it as Latin-1 leaves it unchanged.
  QMessageBox box(icon, QString::fromLatin1(kApplicationTitle), fromCp1252(boxLines(text)), QMessageBox::NoButton,
                  parent);
  QPushButton* accept = box.addButton(fromCp1252(kAcceptButton), QMessageBox::AcceptRole);
  box.setDefaultButton(accept);
  // The one button is also the Escape button, so closing the box with Escape or the title bar
  // counts as pressing it.
  box.setEscapeButton(accept);
  box.exec();
}

}  // namespace

void showNotice(QWidget* parent, const std::string& text) { showBox(parent, QMessageBox::NoIcon, text); }

bool askYesNo(QWidget* parent, const std::string& text) {
  QMessageBox box(QMessageBox::Question, QString::fromLatin1(kApplicationTitle), fromCp1252(boxLines(text)),
                  QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(fromCp1252(kYesButton), QMessageBox::YesRole);
  QPushButton* no = box.addButton(fromCp1252(kNoButton), QMessageBox::NoRole);
  // A question may guard the school's timetable: only a deliberate Sí says yes.
  box.setDefaultButton(no);
  box.setEscapeButton(no);
  box.exec();
  // Closing by Escape or the title bar reports No, the escape button, so only a click on Sí
  // returns true.
  return box.clickedButton() == yes;
}

void showError(QWidget* parent, const std::string& text, const std::string& detail) {
  showBox(parent, QMessageBox::Critical, errorBoxText(text, detail));
}

void showErrorText(QWidget* parent, const std::string& text) { showBox(parent, QMessageBox::Critical, text); }

void showError(QWidget* parent, const Error& error) { showError(parent, error.what(), error.detail()); }

}  // namespace th::ui
