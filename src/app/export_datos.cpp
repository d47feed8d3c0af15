/*
 * Implements the main export and import window as the view that MainShell drives. The constructor
 * builds the panels, creates the shell with this window as its view, routes the button, folder
 * list and drive list signals to shell calls, and then starts it. The shell calls back into
 * showDrives, showFolders, showCentres, showProgress, the message boxes and the reviews. While
 * setRunning(true) holds, an application-wide event filter drops input aimed at this window, and
 * showProgress and afterModal pump events so the window still repaints. The shell decides whether
 * a close is allowed. embedInto can place the window inside a foreign native window.
 */
#include "app/export_datos.h"

#include "platform/ui/review_form.h"

#include <fmt/format.h>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>
#include <QUrl>
#include <QWindow>

#include "app/control_plantilla.h"
#include "app/control_profesores.h"
#include "app/help_viewer.h"
#include "platform/text/cp1252.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "shell/review_controller.h"
#include "shell/shell_texts.h"

namespace th::app {

using namespace shell;

namespace {

// Lower-cases the letter and adds a colon, so 'C' gives "c:"; selectDrive finds items by this same
// text, and chooseDrive reads the letter back from its first character.
QString driveItem(char drive) { return QString(QChar(text::lower(drive))) + ":"; }

ShellOptions shellOptions(const MainWindowOptions& options) {
  return {options.parameters, options.iniPath, options.initialFolder, {}};
}

}  // namespace

TExportarDatos::TExportarDatos(files::FileSystem& fs, files::DriveMap drives, MainWindowOptions options,
                               QWidget* parent)
    : QWidget(parent), options_(std::move(options)) {
  setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(ui::fromCp1252(kMainWindowCaption));
  setFixedSize(599, 308);
  setFont(ui::dialogFont());
  buildBottomPanel();
  buildExportPanel();
  buildImportPanel();
  setTabOrder();
  EdNuevoDir->setFocus();

  // The shell gets *this as its view only after the panels are built, so any call it makes into
  // showDrives, showFolders or the other view methods finds the widgets in place.
  shell_ = std::make_unique<MainShell>(fs, std::move(drives), shellOptions(options_), *this);
  connect(ListaDirectorios, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { shell_->openFolder(ui::toCp1252(item->data(0, Qt::UserRole).toString())); });
  connect(ListaUnidades, &QComboBox::activated, this, [this](int index) { chooseDrive(index); });
  connect(BExportar, &QPushButton::clicked, this, [this] { shell_->exportClicked(); });
  connect(BImportar, &QPushButton::clicked, this, [this] { shell_->importClicked(); });
  connect(BClose, &QPushButton::clicked, this, [this] { shell_->closeClicked(); });
  connect(Button1, &QPushButton::clicked, this, [this] { shell_->helpRequested(); });

  shell_->start();
}

TExportarDatos::~TExportarDatos() {
  // shell_ holds this window as its view, so it is destroyed first, while every widget and member
  // is still intact.
  shell_.reset();
  if (foreignParent_ != nullptr) {
    // The foreign window is only a wrapper; deleting it would take our
    // native window with it while the widget still owns that.
    if (windowHandle() != nullptr) windowHandle()->setParent(nullptr);
    delete foreignParent_;
  }
  // The override cursor is popped only if setCursor pushed it, which keeps Qt's cursor stack
  // balanced.
  if (waitCursor_) QApplication::restoreOverrideCursor();
}

// --- start mode ---------------------------------------------------------------

ParentWindow TExportarDatos::embedInto(std::uint32_t parentWindow) {
  const ForeignWindowCheck check = options_.checkParent(parentWindow);
  if (check == ForeignWindowCheck::Missing) return ParentWindow::Missing;
  // Platforms without foreign windows (offscreen, Wayland) cannot check the
  // id either: the window stays a top-level one there.
  if (check != ForeignWindowCheck::Exists) return ParentWindow::CannotCheck;
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(parentWindow));
  if (foreign == nullptr) return ParentWindow::CannotCheck;
  // Kept so that the destructor can detach the native window from this wrapper and then delete it.
  foreignParent_ = foreign;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // winId creates the native window; without it windowHandle would be null on the next line.
  winId();
  windowHandle()->setParent(foreign);
  move(2, 2);
  return ParentWindow::Embedded;
}

void TExportarDatos::showPanels(Panels panels) {
  // The panel that stays takes the whole top strip; its controls keep their
  // places from the strip's left edge.
  if (panels == Panels::ImportOnly) {
    Draw3D2->hide();
    // The remaining panel runs from the top down to Draw3D1's top edge. Any other value of panels
    // leaves both panels as they were built.
    Draw3D3->setGeometry(0, 0, width(), Draw3D1->y());
  } else if (panels == Panels::ExportOnly) {
    Draw3D3->hide();
    Draw3D2->setGeometry(0, 0, width(), Draw3D1->y());
  }
}

// --- closing ------------------------------------------------------------------

void TExportarDatos::closeEvent(QCloseEvent* event) {
  // The title-bar close and closeWindow both end up here; when the shell refuses, the event is
  // ignored and the window stays.
  if (!shell_->closing()) {
    event->ignore();
    return;
  }
  event->accept();
  emit closed();
}

void TExportarDatos::closeWindow() { close(); }

// --- the folder list, the drives, the centres ----------------------------------

void TExportarDatos::showDrives(const std::vector<char>& drives) {
  ListaUnidades->clear();
  for (char letter : drives) ListaUnidades->addItem(driveItem(letter));
}

void TExportarDatos::selectDrive(char drive) {
  // findText returns -1 for a letter that is not in the list, which leaves the combo with no
  // current item.
  ListaUnidades->setCurrentIndex(ListaUnidades->findText(driveItem(drive)));
}

void TExportarDatos::showFolders(const std::vector<FolderListEntry>& entries) {
  ListaDirectorios->clear();
  QTreeWidgetItem* parent = nullptr;
  QTreeWidgetItem* current = nullptr;
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // Entries come as a flat list: each open entry becomes the parent of the ones after it, so the
  // open ones form the chain down to the current folder. For example c: (open), MIRSAL (open), A,
  // B gives c: > MIRSAL > A and B, with MIRSAL current.
  for (const FolderListEntry& entry : entries) {
    auto* item = parent == nullptr ? new QTreeWidgetItem(ListaDirectorios) : new QTreeWidgetItem(parent);
    item->setText(0, ui::fromCp1252(entry.name));
    item->setData(0, Qt::UserRole, ui::fromCp1252(entry.path));
    item->setIcon(0, entry.open ? open : closed);
    if (entry.open) {
      parent = item;
      current = item;
    }
  }
  ListaDirectorios->expandAll();
  if (current != nullptr) ListaDirectorios->setCurrentItem(current);
}

void TExportarDatos::showFolderText(const std::string& folder) { EdNuevoDir->setText(ui::fromCp1252(folder)); }

void TExportarDatos::chooseDrive(int index) {
  const QString text = ListaUnidades->itemText(index);
  // itemText is empty for index -1 or a blank item, and nothing is sent then.
  if (text.isEmpty()) return;
  shell_->chooseDrive(text.at(0).toLatin1());
}

void TExportarDatos::showCentres(const std::vector<std::string>& codes, int chosen) {
  CBCentro->clear();
  for (const std::string& code : codes) CBCentro->addItem(ui::fromCp1252(code));
  CBCentro->setCurrentIndex(chosen);
}

std::string TExportarDatos::centreText() { return ui::toCp1252(CBCentro->currentText()); }

std::string TExportarDatos::languageText() { return ui::toCp1252(ComboBoxValCast->currentText()); }

// --- help and the browser ------------------------------------------------------

std::optional<std::string> TExportarDatos::openHelp(const std::string& hostPath) {
  // The lookup gives the full path of a program found on PATH, or an empty string. With no usable
  // viewer the message names the file in CP1252; otherwise the viewer is started detached and is
  // not waited for.
  const auto command = helpCommand(hostPath, [](const std::string& program) {
    return QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
  });
  if (!command) return fmt::format(fmt::runtime(kNoHelpViewerFmt), text::utf8ToCp1252(hostPath));
  QStringList arguments;
  for (const std::string& a : command->arguments) arguments << QString::fromStdString(a);
  QProcess::startDetached(QString::fromStdString(command->program), arguments);
  return std::nullopt;
}

void TExportarDatos::openInBrowser(const std::string& hostPath) { options_.openInBrowser(hostPath); }

bool TExportarDatos::event(QEvent* event) {
  // The custom help request event is handled the same way as F1.
  if (event->type() == ui::helpRequestEvent()) {
    shell_->helpRequested();
    return true;
  }
  return QWidget::event(event);
}

void TExportarDatos::keyPressEvent(QKeyEvent* event) {
  // F1 asks for help topic 1; the viewers here open the file at its start.
  if (event->key() == Qt::Key_F1) {
    shell_->helpRequested();
    return;
  }
  // Enter presses the focused button, else the visible OK button (the
  // export's while both panels show), as a dialog's default button. In the
  // folder list and the drive list Enter opens the folder, and only that.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    QWidget* focus = focusWidget();
    if (focus != nullptr && (focus == ListaDirectorios || ListaDirectorios->isAncestorOf(focus))) {
      // The list has opened the folder already (its item activation).
      return;
    }
    if (focus == ListaUnidades) {
      chooseDrive(ListaUnidades->currentIndex());
      return;
    }
    if (auto* focused = qobject_cast<QPushButton*>(focusWidget())) {
      focused->click();
    } else if (BExportar->isVisibleTo(this)) {
      BExportar->click();
    } else if (BImportar->isVisibleTo(this)) {
      BImportar->click();
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

// --- boxes, reviews and the run at work ----------------------------------------

void TExportarDatos::showNotice(const std::string& text) {
  ui::showNotice(this, text);
  afterModal();
}

void TExportarDatos::showError(const std::string& text) {
  ui::showErrorText(this, text);
  afterModal();
}

bool TExportarDatos::askYesNo(const std::string& text) {
  const bool yes = ui::askYesNo(this, text);
  afterModal();
  return yes;
}

void TExportarDatos::runReview(ReviewController& review) {
  if (review.kind() == ReviewKind::Teachers) {
    TControlProfesores dialog(review, this);
    dialog.execWithArrowCursor();
  } else {
    TControlPlantilla dialog(review, this);
    dialog.execWithArrowCursor();
  }
  afterModal();
}

void TExportarDatos::afterModal() {
  // The box is gone: the window is painted again where it was before the
  // run goes on.
  if (running_) QCoreApplication::processEvents();
}

void TExportarDatos::setCursor(Cursor cursor) {
  const bool wait = cursor == Cursor::Busy;
  // Tracking the state means repeated Busy calls push the override only once and a single Idle
  // pops it; otherwise overrides would stack and one restore would not clear them.
  if (wait == waitCursor_) return;
  waitCursor_ = wait;
  if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

void TExportarDatos::setRunning(bool running) {
  // The same guard installs the application-wide filter once per run and removes it once.
  if (running == running_) return;
  running_ = running;
  if (running) {
    qApp->installEventFilter(this);
  } else {
    qApp->removeEventFilter(this);
  }
}

void TExportarDatos::showProgress(const std::string& text) {
  // Empty text means no progress, so the label is hidden and cleared.
  if (text.empty()) {
    LabelProgreso->hide();
    LabelProgreso->clear();
    return;
  }
  LabelProgreso->setText(ui::fromCp1252(text));
  LabelProgreso->show();
  // Paint now: the run does not return to the event loop until it ends.
  // Input that arrives meanwhile is dropped by the event filter.
  LabelProgreso->repaint();
  if (running_) QCoreApplication::processEvents();
}

bool TExportarDatos::eventFilter(QObject* watched, QEvent* event) {
  if (running_) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TabletPress: {
        // Only this window's: the run's boxes and dialogs take input.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true consumes the event; widgets in other windows, such as the run's own
        // boxes, fall through to the default.
        if (widget != nullptr && widget->window() == this) return true;
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void openWithDesktop(const std::string& hostPath) {
  // Hands the file to the desktop's default handler for its type; the result of openUrl is not
  // checked.
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(hostPath)));
}

}  // namespace th::app
