// The import's two review dialogs drawn with the Windows API: the teacher ID
// review (Control de Profesores) and the hour template review (Control de
// Plantilla Horaria). A gradient panel with the dialog's texts, a grid over
// the table under review (a list view in report mode whose rows are read from
// the table as they are drawn, with an edit box over the cell being typed
// into), the ten-button record navigator and Salir. What each action does is
// the review controller's; the dialog draws and reports.
#pragma once

#include <windows.h>

#include <functional>

namespace th::shell {
class ReviewController;
}

namespace th::win32 {

// Shows the dialog modally over owner; returns when it has closed. help is
// called for F1 anywhere in the dialog.
void runReviewDialog(HWND owner, shell::ReviewController& review, const std::function<void()>& help);

}  // namespace th::win32
