// The notice and error boxes: the full-stop rule, the line breaks, and the
// boxes as the user sees them (caption, icon, the one "Aceptar" button).
#include "platform/ui/message_box.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <string>
#include <vector>

#include "platform/ui/modal.h"

namespace th::ui {
namespace {

// One errorBoxText case: the message, its detail and the text the box shows.
struct FullStopCase {
  const char* text;
  const char* detail;
  const char* shown;
};

// A point is added only when the last byte compares above '.', 0x2E, as unsigned: '7' (0x37) and
// '/' (0x2F) get one, ')' and '!' do not, a trailing blank or empty text is left alone, and a
// detail goes on its own line unchanged.
TEST(ErrorBoxText, AddsAFullStopWhenTheLastCharacterSortsAfterThePoint) {
  const std::vector<FullStopCase> cases = {
      {"No se encuentra el campo 'DNI'", "", "No se encuentra el campo 'DNI'"},  // ' is 0x27
      {"Tabla da\xF1"
       "ada: sin campos",
       "",
       "Tabla da\xF1"
       "ada: sin campos."},
      {"Ya termina.", "", "Ya termina."},
      {"Entre (par\xE9ntesis)", "", "Entre (par\xE9ntesis)"},  // ')' sorts before '.'
      {"Cuidado!", "", "Cuidado!"},
      {"con guion-", "", "con guion-"},  // '-' is 0x2D
      {"barra/", "", "barra/."},         // '/' is 0x2F
      {"valor 7", "", "valor 7."},
      {"\xBFQu\xE9?", "", "\xBFQu\xE9?."},
      {"acaba en \xF1", "", "acaba en \xF1."},  // a byte above 0x7F sorts after '.'
      {"con blanco ", "", "con blanco "},
      {"", "", ""},
      {"No se puede abrir", "C:\\HXTEMP\\PROFT.DBF", "No se puede abrir.\nC:\\HXTEMP\\PROFT.DBF"},
      {"Fin.", "detalle sin punto", "Fin.\ndetalle sin punto"},
  };
  for (const FullStopCase& c : cases) EXPECT_EQ(errorBoxText(c.text, c.detail), c.shown) << c.text;
}

// Each LF CR, CR LF or lone CR becomes one LF, while two LFs stay two: "\n\r\n\r" is two pairs, so
// it gives "\n\n".
TEST(BoxLines, EachBreakPairIsOneLineBreak) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {"uno\n\rdos\n\rtres", "uno\ndos\ntres"},  // the runs' LF CR
      {"uno\r\ndos", "uno\ndos"},
      {"uno\rdos", "uno\ndos"},
      {"uno\n\ndos", "uno\n\ndos"},
      {"uno\n\r\n\rdos", "uno\n\ndos"},
      {"sin saltos", "sin saltos"},
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(boxLines(text), shown) << text;
}

// What the answering callback read from the box before closing it.
struct SeenBox {
  QString caption, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;
};

// Fails the test if the modal window is not a message box; otherwise records what is shown and
// clicks the first button so the modal call can return.
SeenBox answerWithAceptar(QWidget* modal) {
  SeenBox seen;
  auto* box = qobject_cast<QMessageBox*>(modal);
  if (!box) {
    ADD_FAILURE() << "no message box";
    return seen;
  }
  seen.caption = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  for (QAbstractButton* b : box->buttons()) seen.buttons << b->text();
  if (!box->buttons().isEmpty()) box->buttons().front()->click();
  return seen;
}

TEST(MessageBoxes, NoticeHasTheTitleAndOneAceptarButton) {
  SeenBox seen;
  // answered() must be 1 afterwards, so exactly one box was shown and answered.
  test::ModalAnswer answer([&](QWidget* modal) { seen = answerWithAceptar(modal); });
  showNotice(nullptr,
             "Proceso finalizado\n\rCompa\xF1\xED"
             "a");
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_EQ(seen.caption, QStringLiteral("TransHorvexValencia"));
  // The LF CR pair becomes one line break, and the CP1252 bytes show as their characters.
  EXPECT_EQ(seen.text, QStringLiteral("Proceso finalizado\nCompañía"));
  EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Aceptar")});
}

TEST(MessageBoxes, ErrorBoxShowsIconFullStopAndDetail) {
  SeenBox seen;
  test::ModalAnswer answer([&](QWidget* modal) { seen = answerWithAceptar(modal); });
  // The message ends in 'o', above '.', so the box adds a point, then puts the file path from the
  // error on the next line.
  showError(nullptr, Error("'abc' no es un valor entero v\xE1lido", "C:\\HXTEMP\\PROFT.DBF"));
  EXPECT_EQ(answer.answered(), 1);
  EXPECT_EQ(seen.caption, QStringLiteral("TransHorvexValencia"));
  EXPECT_EQ(seen.icon, QMessageBox::Critical);
  EXPECT_EQ(seen.text, QStringLiteral("'abc' no es un valor entero válido.\nC:\\HXTEMP\\PROFT.DBF"));
  EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("Aceptar")});
}

}  // namespace
}  // namespace th::ui
