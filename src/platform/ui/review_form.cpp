#include "platform/ui/review_form.h"

#include <QCoreApplication>
#include <QShortcut>
#include <QTimer>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include "platform/ui/gradient_panel.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "platform/ui/navigator.h"

namespace th::ui {

QEvent::Type helpRequestEvent() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

namespace {

QLabel* makeLabel(QWidget* parent, const LabelLook& look) {
  auto* label = new QLabel(fromCp1252(look.text), parent);
  label->setGeometry(look.geometry);
  label->setWordWrap(look.wrap);
  label->setAlignment((look.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
  QFont font = dialogFont(look.pointSize, true);
  font.setUnderline(look.underline);
  label->setFont(font);
  QPalette p = label->palette();
  p.setColor(QPalette::WindowText, look.colour);
  if (look.background) {
    p.setColor(QPalette::Window, *look.background);
    label->setAutoFillBackground(true);
  }
  label->setPalette(p);
  return label;
}

}  // namespace

ReviewForm::ReviewForm(table::Table& table, const ReviewLook& look, QWidget* parent)
    : ReviewForm(std::make_unique<TableModel>(table, look.columns), look, parent) {}

ReviewForm::ReviewForm(table::TableGrid& grid, const ReviewLook& look, QWidget* parent)
    : ReviewForm(std::make_unique<TableModel>(grid), look, parent) {}

ReviewForm::ReviewForm(std::unique_ptr<TableModel> model, const ReviewLook& look, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  wwDataSource1 = model.release();
  wwDataSource1->setParent(this);
  setWindowTitle(fromCp1252(look.caption));
  setFont(dialogFont());
  setFixedSize(look.client);
  move(look.position);
  setProperty("helpContext", kHelpContext);
  // Help is the main window's: F1 anywhere in the dialog is handed to it.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  help->setContext(Qt::WindowShortcut);
  connect(help, &QShortcut::activated, this, [this] {
    if (QWidget* owner = parentWidget()) {
      QEvent request(helpRequestEvent());
      QCoreApplication::sendEvent(owner, &request);
    }
  });
  QPalette p = palette();
  p.setColor(QPalette::Window, kDesktopColour);
  setPalette(p);

  Draw3D1 = new GradientPanel(kDesktopColour, kReviewMiddleColour, kAqua, this);
  Draw3D1->setGeometry(look.panel);

  grid = new DataGrid(Draw3D1);
  grid->setGeometry(look.grid);
  grid->setColours(kReviewGridColours);
  grid->setTableModel(wwDataSource1);

  wwDBNavigator1 = new Navigator(Draw3D1);
  wwDBNavigator1->move(look.navigator.topLeft());
  wwDBNavigator1->setModel(wwDataSource1);

  Label1 = makeLabel(Draw3D1, look.labels[0]);
  Label2 = makeLabel(Draw3D1, look.labels[1]);
  Label3 = makeLabel(Draw3D1, look.labels[2]);

  BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), fromCp1252(kSalir), Draw3D1);
  BitBtn1->setGeometry(look.salir);
  BitBtn1->setFont(dialogFont(8, true));
  BitBtn1->setAutoDefault(false);

  // The grid first in tab order and holding the focus when the dialog opens.
  setTabOrder(grid, BitBtn1);
  grid->setFocus(Qt::OtherFocusReason);

  // Alt+S presses Salir, as the main window's "&Salir" (the caption stays
  // as it is drawn).
  auto* salir = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_S), this);
  salir->setContext(Qt::WindowShortcut);
  connect(salir, &QShortcut::activated, BitBtn1, &QPushButton::click);

  connect(wwDataSource1, &TableModel::engineError, this, &ReviewForm::complain);
}

void ReviewForm::complain(const QString& text, const QString& detail) {
  // One user action may be refused twice (the editor losing the focus, then
  // the cursor moving): one box says it.
  if (complaining_) return;
  complaining_ = true;
  // Shown once the event in hand is over: a box opened while the focus is
  // moving would take part in the move.
  QTimer::singleShot(0, this, [this, text, detail] {
    showError(this, toCp1252(text), toCp1252(detail));
    complaining_ = false;
    grid->returnToRefusedEditor();
  });
}

void ReviewForm::done(int result) {
  if (!grid->finishEditing()) return;
  wwDataSource1->post();
  QDialog::done(result);
}

int ReviewForm::execWithArrowCursor() {
  QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int result = exec();
  QApplication::restoreOverrideCursor();
  return result;
}

}  // namespace th::ui
