// The two boxes through which the windows speak to the user: the notice box
// (one "Aceptar" button) and the error box (error icon). Both are captioned
// with the application title. Texts come in code page 1252.
#pragma once

#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/text/box_text.h"

class QWidget;

namespace th::ui {

inline constexpr const char* kApplicationTitle = "TransHorvexValencia";
inline constexpr const char* kAcceptButton = "Aceptar";
inline constexpr const char* kYesButton = "S\xED";
inline constexpr const char* kNoButton = "No";

// The error text as the error box shows it (platform/text/box_text.h).
using text::errorBoxText;

// Line breaks of a message as the box draws them: the runs break lines with
// LF CR (and sometimes CR LF); each pair, and a lone CR or LF, is one break.
std::string boxLines(std::string_view text);

// All return when the user has closed the box.
void showNotice(QWidget* parent, const std::string& text);
// A question with "Sí" and "No" (No is the default and Escape); true on Sí.
bool askYesNo(QWidget* parent, const std::string& text);
void showError(QWidget* parent, const std::string& text, const std::string& detail = {});
void showError(QWidget* parent, const Error& error);
// The error box with a text already in its final form (errorBoxText done).
void showErrorText(QWidget* parent, const std::string& text);

}  // namespace th::ui
