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

#include "app/app_texts.h"
#include "app/control_plantilla.h"
#include "app/control_profesores.h"
#include "app/help_viewer.h"
#include "app/ini_file.h"
#include "data/centres.h"
#include "data/run_lock.h"
#include "data/school_source.h"
#include "data/working_copy.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "platform/text/cp1252.h"
#include "platform/ui/gradient_panel.h"
#include "platform/ui/look.h"
#include "platform/ui/message_box.h"
#include "report/timetable_report.h"

namespace th::app {

TExportarDatos::TExportarDatos(files::FileSystem& fs, files::DriveMap drives, MainWindowOptions options,
                               QWidget* parent)
    : QWidget(parent), fs_(fs), drives_(std::move(drives)), options_(std::move(options)), tables_(fs) {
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

  for (char letter : drives_.drives()) ListaUnidades->addItem(QString(QChar(text::lower(letter))) + ":");
  // The folder list starts at the process's current folder, before start-up.
  directory_ = canonicalFolder(options_.initialFolder, drives_.currentDrive()).value_or(options_.initialFolder);
  driveFolders_.remember(directory_);
  try {
    showFolderList(folderListEntries(fs_, directory_));
  } catch (const Error&) {
    // A start folder that cannot be listed shows as an empty list.
  }

  connect(ListaDirectorios, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
    const std::string path = ui::toCp1252(item->data(0, Qt::UserRole).toString());
    guarded([&] { setDirectory(path); });
  });
  connect(ListaUnidades, &QComboBox::activated, this, [this](int index) { chooseDrive(index); });
  connect(BExportar, &QPushButton::clicked, this, [this] { runPanel([this] { BExportarClick(); }); });
  connect(BImportar, &QPushButton::clicked, this, [this] { runPanel([this] { BImportarClick(); }); });
  connect(BClose, &QPushButton::clicked, this, [this] { guarded([this] { BCloseClick(); }); });
  connect(Button1, &QPushButton::clicked, this, [this] { guarded([this] { Button1Click(); }); });

  FormCreate();
}

TExportarDatos::~TExportarDatos() {
  tables_.closeAll();
  if (foreignParent_ != nullptr) {
    // The foreign window is only a wrapper; deleting it would take our
    // native window with it while the widget still owns that.
    if (windowHandle() != nullptr) windowHandle()->setParent(nullptr);
    delete foreignParent_;
  }
}

// --- start-up and closing ---------------------------------------------------

void TExportarDatos::FormCreate() {
  state_.Transformado = 0;
  guarded([this] {
    applyStartMode(parseCommandLine(options_.parameters));
    prepareWorkingCopy();
    setDirectory(kDefaultSchoolFolder);
    EdNuevoDir->setText(ui::fromCp1252(directory_));
    fillCentres();
  });
}

void TExportarDatos::applyStartMode(const StartMode& mode) {
  if (!mode.embedded) return;
  embedInto(mode.parentWindow);
  state_.NumParametros = 2;
  // The panel that stays takes the whole top strip; its controls keep their
  // places from the strip's left edge.
  if (mode.panels == Panels::ImportOnly) {
    Draw3D2->hide();
    Draw3D3->setGeometry(0, 0, width(), Draw3D1->y());
  } else if (mode.panels == Panels::ExportOnly) {
    Draw3D3->hide();
    Draw3D2->setGeometry(0, 0, width(), Draw3D1->y());
  }
}

void TExportarDatos::embedInto(std::uint32_t parentWindow) {
  const ForeignWindowCheck check = options_.checkParent(parentWindow);
  if (check == ForeignWindowCheck::Missing) {
    showError(Error(fmt::format(fmt::runtime(kParentWindowMissingFmt), fmt::format("{:X}", parentWindow))));
    return;
  }
  // Platforms without foreign windows (offscreen, Wayland) cannot check the
  // id either: the window stays a top-level one there.
  if (check != ForeignWindowCheck::Exists) return;
  QWindow* foreign = QWindow::fromWinId(static_cast<WId>(parentWindow));
  if (foreign == nullptr) return;
  foreignParent_ = foreign;
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  winId();
  windowHandle()->setParent(foreign);
  move(2, 2);
}

void TExportarDatos::closeEvent(QCloseEvent* event) {
  // The title bar's close and Alt+F4 wait for the run's end; the run itself
  // may close the window.
  if (running_ && !runCloses_) {
    event->ignore();
    return;
  }
  bool failed = false;
  guarded([&] {
    try {
      FormClose();
    } catch (const Error&) {
      failed = true;
      throw;
    }
  });
  if (failed) {
    // The profile file could not be written: the window stays open.
    event->ignore();
    return;
  }
  event->accept();
  emit closed();
}

void TExportarDatos::FormClose() {
  if (state_.NumParametros != 2) return;
  writeProfileString(fs_, options_.iniPath, kIniSection, kIniKey, std::to_string(state_.Transformado));
}

// --- the folder list ------------------------------------------------------

void TExportarDatos::setDirectory(const std::string& folder) {
  const std::string canonical = canonicalFolder(folder, drives_.currentDrive()).value_or(folder);
  if (sameFolderName(canonical, directory_)) return;
  const std::vector<FolderListEntry> entries = folderListEntries(fs_, canonical);
  directory_ = canonical;
  driveFolders_.remember(directory_);
  showFolderList(entries);
  ListaDirectoriosChange();
}

void TExportarDatos::showFolderList(const std::vector<FolderListEntry>& entries) {
  ListaDirectorios->clear();
  QTreeWidgetItem* parent = nullptr;
  QTreeWidgetItem* current = nullptr;
  const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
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
  const int drive = ListaUnidades->findText(QString(QChar(text::lower(directory_[0]))) + ":");
  ListaUnidades->setCurrentIndex(drive);
}

void TExportarDatos::chooseDrive(int index) {
  const QString text = ListaUnidades->itemText(index);
  if (text.isEmpty()) return;
  guarded([&] {
    try {
      setDirectory(driveFolders_.folderOf(text.at(0).toLatin1()));
    } catch (const Error&) {
      // The folder list keeps its folder, and so does the drive list.
      ListaUnidades->setCurrentIndex(ListaUnidades->findText(QString(QChar(text::lower(directory_[0]))) + ":"));
      throw;
    }
  });
}

void TExportarDatos::ListaDirectoriosChange() {
  EdNuevoDir->setText(ui::fromCp1252(directory_));
  // The centre list follows the working copy of centro, also when the copy
  // failed half way: an import must never name another school's centre.
  // A folder without centro (one passed on the way down) empties the list
  // without a word, as the copy passes over the tables a folder lacks.
  try {
    prepareWorkingCopy();
  } catch (const Error&) {
    try {
      fillCentres(true);
    } catch (const Error&) {
      // The copy's error is the one to show; the list stays empty.
    }
    throw;
  }
  fillCentres(true);
}

void TExportarDatos::fillCentres(bool missingIsEmpty) {
  // The choice outlives a folder without centres passed on the way.
  if (!CBCentro->currentText().isEmpty()) centreChosen_ = CBCentro->currentText();
  CBCentro->clear();
  if (missingIsEmpty && !fs_.fileExists(std::string(data::kWorkingFolder) + "\\centro.dbf")) return;
  for (const std::string& code : data::centreCodes(tables_)) CBCentro->addItem(ui::fromCp1252(code));
  const int kept =
      centreChosen_.isEmpty() ? -1 : CBCentro->findText(centreChosen_, Qt::MatchExactly | Qt::MatchCaseSensitive);
  CBCentro->setCurrentIndex(kept >= 0 ? kept : (CBCentro->count() > 0 ? 0 : -1));
}

void TExportarDatos::prepareWorkingCopy() {
  const data::RunLock lock(fs_, *this);
  data::PrepararCopiaTrabajo(fs_, directory_, [this](std::string_view component) {
    if (table::Table* t = tables_.byName(component)) t->Close();
  });
}

// --- the buttons ------------------------------------------------------------

void TExportarDatos::BExportarClick() {
  const data::RunLock lock(fs_, *this);
  exporting::Exportador run(fs_, tables_, *this, state_);
  run.setLanguage(ui::toCp1252(ComboBoxValCast->currentText()));
  try {
    run.BExportarClick();
  } catch (const Error& e) {
    throw data::namingSchoolFile(e, directory_);
  }
}

void TExportarDatos::BImportarClick() {
  const data::RunLock lock(fs_, *this);
  importing::Importador run(fs_, tables_, *this, state_);
  run.setSchoolFolder(directory_);
  const std::string centre = ui::toCp1252(CBCentro->currentText());
  run.setCentre(centre);
  run.standaloneFinish = [&](const std::string& finished) {
    offerTimetableReport(finished, run.backupFolder(), centre);
  };
  try {
    run.BImportarClick();
  } catch (const Error& e) {
    throw data::namingSchoolFile(e, directory_);
  }
}

void TExportarDatos::offerTimetableReport(const std::string& finished, const std::string& backupFolder,
                                          const std::string& centre) {
  const std::string path = report::reportPathBeside(backupFolder);
  try {
    report::ReportOptions options;
    options.centre = centre;
    options.language = ui::toCp1252(ComboBoxValCast->currentText());
    report::writeReportFile(fs_, path, report::importReport(fs_, backupFolder, options));
  } catch (const Error& e) {
    // The timetable is written and backed up; only the report is missing.
    notice(finished + "\n\n" + fmt::format(fmt::runtime(kReportNotWrittenFmt), ui::errorBoxText(e.what(), e.detail())));
    return;
  }
  if (!confirm(finished + "\n\n" + fmt::format(fmt::runtime(kOfferReportFmt), path))) return;
  if (const std::optional<std::string> host = drives_.toHost(path)) options_.openInBrowser(*host);
}

void TExportarDatos::BCloseClick() { close(); }

void TExportarDatos::Button1Click() {
  const std::string helpFile = helpFileOnDriveOf(directory_);
  const std::optional<std::string> host = drives_.toHost(helpFile);
  if (!host || !fs_.fileExists(helpFile)) {
    notice(fmt::format(fmt::runtime(kHelpFileMissingFmt), helpFile));
    return;
  }
  const auto command = helpCommand(*host, [](const std::string& program) {
    return QStandardPaths::findExecutable(QString::fromStdString(program)).toStdString();
  });
  if (!command) {
    notice(fmt::format(fmt::runtime(kNoHelpViewerFmt), helpFile));
    return;
  }
  QStringList arguments;
  for (const std::string& a : command->arguments) arguments << QString::fromStdString(a);
  QProcess::startDetached(QString::fromStdString(command->program), arguments);
}

bool TExportarDatos::event(QEvent* event) {
  if (event->type() == ui::helpRequestEvent()) {
    guarded([this] { Button1Click(); });
    return true;
  }
  return QWidget::event(event);
}

void TExportarDatos::keyPressEvent(QKeyEvent* event) {
  // F1 asks for help topic 1; the viewers here open the file at its start.
  if (event->key() == Qt::Key_F1) {
    guarded([this] { Button1Click(); });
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

// --- the face of the runs ----------------------------------------------------

void TExportarDatos::notice(const std::string& text) {
  modal([&] { ui::showNotice(this, text); });
}

bool TExportarDatos::confirm(const std::string& text) {
  bool yes = false;
  modal([&] { yes = ui::askYesNo(this, text); });
  return yes;
}

void TExportarDatos::busy(bool on) {
  if (on == busy_) return;
  busy_ = on;
  if (on) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
}

bool TExportarDatos::reviewTeachers(table::Table& proft) {
  bool allWithDni = false;
  modal([&] { allWithDni = TControlProfesores::review(proft, this); });
  return allWithDni;
}

void TExportarDatos::reviewHours(table::Table& plantilla) {
  modal([&] { TControlPlantilla::review(plantilla, this); });
}

void TExportarDatos::progress(const std::string& step) {
  LabelProgreso->setText(ui::fromCp1252(kProgressPrefix + step));
  LabelProgreso->show();
  // Paint now: the run does not return to the event loop until it ends.
  // Input that arrives meanwhile is dropped by the event filter.
  LabelProgreso->repaint();
  if (running_) QCoreApplication::processEvents();
}

void TExportarDatos::closeMainWindow() {
  runCloses_ = true;
  close();
  runCloses_ = false;
}

void TExportarDatos::runPanel(const std::function<void()>& run) {
  if (running_) return;
  running_ = true;
  qApp->installEventFilter(this);
  struct Done {
    TExportarDatos& w;
    ~Done() {
      qApp->removeEventFilter(&w);
      w.running_ = false;
      w.LabelProgreso->hide();
      w.LabelProgreso->clear();
      w.busy(false);
    }
  } done{*this};
  guarded(run);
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
        if (widget != nullptr && widget->window() == this) return true;
        break;
      }
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void openWithDesktop(const std::string& hostPath) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(hostPath)));
}

void TExportarDatos::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Error& e) {
    showError(e);
  }
}

void TExportarDatos::showError(const Error& error) {
  modal([&] { ui::showError(this, error); });
}

void TExportarDatos::modal(const std::function<void()>& show) {
  const bool wasBusy = busy_;
  if (wasBusy) QApplication::restoreOverrideCursor();
  show();
  if (wasBusy) QApplication::setOverrideCursor(Qt::WaitCursor);
  // The box is gone: the window is painted again where it was before the
  // run goes on.
  if (running_) QCoreApplication::processEvents();
}

}  // namespace th::app
