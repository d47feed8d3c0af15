// The look shared by the windows: the dialog font and the system colours the
// windows were drawn with on the desktop they were made for.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <string>
#include <string_view>

namespace th::ui {

// System colours as the classic desktop defines them; Qt has no notion of a
// "desktop" or "hot-light" colour, so the values are fixed here.
inline const QColor kDesktopColour{58, 110, 165};
inline const QColor kHotLightColour{0, 102, 204};
inline const QColor kNavy{0, 0, 128};
inline const QColor kAqua{0, 255, 255};

// The windows' font, "MS Sans Serif" 8 point. That bitmap font exists only on
// Windows; elsewhere Liberation Sans (metric twin of Arial, which has about the
// same widths at this size) stands in, so that labels wrap where they did.
// DejaVu Sans, the last resort, is wider and may wrap labels earlier.
QFont dialogFont(int pointSize = 8, bool bold = false);

// Texts inside the program are code page 1252; Qt speaks UTF-16.
QString fromCp1252(std::string_view text);
std::string toCp1252(const QString& text);

}  // namespace th::ui
