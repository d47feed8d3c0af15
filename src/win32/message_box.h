// The boxes through which the windows speak to the user, as MessageBoxW shows
// them: captioned "TransHorvexValencia", with the buttons named in Spanish
// ("Aceptar"; "Sí" and "No") whatever language the system speaks, centred
// over the window they belong to. Texts in code page 1252. Each returns when the user has closed the box.
#pragma once

#include <windows.h>

#include <string>

namespace th::win32 {

inline constexpr const wchar_t* kBoxCaption = L"TransHorvexValencia";

// A notice: no icon, one button "Aceptar".
void showNotice(HWND owner, const std::string& text);
// A question: "Sí" and "No", No the default; true on Sí.
bool askYesNo(HWND owner, const std::string& text);
// The error box: error icon, "Aceptar". The text is final (the shell has
// added the full stop and the detail line).
void showError(HWND owner, const std::string& text);

}  // namespace th::win32
