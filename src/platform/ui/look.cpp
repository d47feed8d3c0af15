/*
 * Builds the dialog font from a family list tried in order, and converts between the program's
 * code page 1252 texts and Qt strings by way of UTF-8.
 */
#include "platform/ui/look.h"

#include <QStringList>

#include "platform/text/cp1252.h"

namespace th::ui {

QFont dialogFont(int pointSize, bool bold) {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans")});
  font.setPointSize(pointSize);
  font.setBold(bold);
  return font;
}

QString fromCp1252(std::string_view text) { return QString::fromStdString(text::cp1252ToUtf8(text)); }

std::string toCp1252(const QString& text) { return text::utf8ToCp1252(text.toStdString()); }

}  // namespace th::ui
