#include "shell/main_shell.h"

#include <fmt/format.h>

#include "data/centres.h"
#include "data/run_lock.h"
#include "data/school_privacy.h"
#include "data/school_source.h"
#include "data/working_copy.h"
#include "export/export_run.h"
#include "import/import_run.h"
#include "platform/files/file_error.h"
#include "platform/text/box_text.h"
#include "platform/text/cp1252.h"
#include "platform/text/line_breaks.h"
#include "platform/version.h"
#include "report/timetable_report.h"
#include "shell/command_line.h"
#include "shell/ini_file.h"
#include "shell/review_controller.h"
#include "shell/shell_texts.h"

namespace th::shell {

MainShell::MainShell(files::FileSystem& fs, files::DriveMap drives, ShellOptions options, MainView& view)
    : fs_(fs), drives_(std::move(drives)), options_(std::move(options)), view_(view), tables_(fs) {}

MainShell::~MainShell() { tables_.closeAll(); }

// --- start-up and closing ---------------------------------------------------

void MainShell::start() {
  std::vector<char> letters;
  for (char letter : drives_.drives()) letters.push_back(text::upper(letter));
  view_.showDrives(letters);
  // The folder list starts at the process's current folder, before start-up.
  directory_ = canonicalFolder(options_.initialFolder, drives_.currentDrive()).value_or(options_.initialFolder);
  driveFolders_.remember(directory_);
  try {
    showFolderList(folderListEntries(fs_, directory_));
  } catch (const Error&) {
    // A start folder that cannot be listed shows as an empty list.
    view_.selectDrive(text::upper(directory_.empty() ? drives_.currentDrive() : directory_[0]));
  }
  FormCreate();
}

void MainShell::FormCreate() {
  state_.Transformado = 0;
  guarded([this] {
    applyStartMode(parseCommandLine(options_.parameters));
    prepareWorkingCopy();
    setDirectory(kDefaultSchoolFolder);
    // The working copy now is C:\MIRSAL's, made above or by the change of
    // folder; a start-up stopped before this point leaves the window without
    // a school folder, and the runs refuse until one is opened.
    schoolFolder_ = directory_;
    view_.showFolderText(directory_);
    showFolderStatus();
    fillCentres();
  });
}

void MainShell::applyStartMode(const StartMode& mode) {
  if (!mode.embedded) return;
  const ParentWindow parent = view_.embedInto(mode.parentWindow);
  if (parent == ParentWindow::Missing)
    showError(Error(fmt::format(fmt::runtime(kParentWindowMissingFmt), fmt::format("{:X}", mode.parentWindow))));
  state_.NumParametros = 2;
  view_.showPanels(mode.panels);
}

bool MainShell::closing() {
  // The title bar's close and Alt+F4 wait for the run's end, saying so once
  // however often they are asked meanwhile; the run itself may close the
  // window.
  if (running_ && !runCloses_) {
    if (!waitSaid_) {
      waitSaid_ = true;
      notice(kWaitForTheRun);
      waitSaid_ = false;
    }
    return false;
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
  // A profile file that could not be written keeps the window open.
  return !failed;
}

void MainShell::FormClose() {
  if (state_.NumParametros != 2) return;
  const std::string value = std::to_string(state_.Transformado);
  if (options_.writeProfile) {
    options_.writeProfile(options_.iniPath, kIniSection, kIniKey, value);
  } else {
    writeProfileString(fs_, options_.iniPath, kIniSection, kIniKey, value);
  }
}

void MainShell::closeClicked() { view_.closeWindow(); }

// --- the folder list ------------------------------------------------------

void MainShell::openFolder(const std::string& folder) {
  guarded([&] {
    // The folder the list is at, opened again after its copy was refused or
    // failed (another run held C:\HXTEMP, a table was locked): copied now.
    const std::string canonical = canonicalFolder(folder, drives_.currentDrive()).value_or(folder);
    if (schoolFolder_.empty() && sameFolderName(canonical, directory_)) {
      showFolderList(listFolder(directory_));
      ListaDirectoriosChange();
      return;
    }
    setDirectory(folder);
  });
}

std::vector<FolderListEntry> MainShell::listFolder(const std::string& folder) {
  try {
    return folderListEntries(fs_, folder);
  } catch (const files::FileError&) {
    // A folder that is not there (C:\MIRSAL on a machine whose school data
    // is elsewhere, a folder removed meanwhile): say so and how to go on,
    // rather than the file layer's "invalid file name". A drive's root keeps
    // the file layer's reason (a drive not ready).
    const std::optional<files::DosPathParts> parts = files::splitDosPath(folder, drives_.currentDrive());
    if (parts && !parts->names.empty() && !fs_.directoryExists(folder))
      throw Error(fmt::format(fmt::runtime(kSchoolFolderMissingFmt), folder));
    throw;
  }
}

void MainShell::setDirectory(const std::string& folder) {
  const std::string canonical = canonicalFolder(folder, drives_.currentDrive()).value_or(folder);
  if (sameFolderName(canonical, directory_)) return;
  const std::vector<FolderListEntry> entries = listFolder(canonical);
  directory_ = canonical;
  driveFolders_.remember(directory_);
  showFolderList(entries);
  ListaDirectoriosChange();
}

void MainShell::showFolderList(const std::vector<FolderListEntry>& entries) {
  view_.showFolders(entries);
  view_.selectDrive(text::upper(directory_[0]));
}

void MainShell::chooseDrive(char drive) {
  guarded([&] {
    try {
      setDirectory(driveFolders_.folderOf(drive));
    } catch (const Error&) {
      // The folder list keeps its folder, and so does the drive list.
      view_.selectDrive(text::upper(directory_[0]));
      throw;
    }
  });
}

void MainShell::ListaDirectoriosChange() {
  view_.showFolderText(directory_);
  // The working copy is replaced: until its copy is whole the window has no
  // school folder to run on.
  schoolFolder_.clear();
  // The centre list follows the working copy of centro, also when the copy
  // failed half way: an import must never name another school's centre.
  // A folder without centro (one passed on the way down) empties the list,
  // as the copy passes over the tables a folder lacks; the status line says
  // why.
  try {
    prepareWorkingCopy();
  } catch (const Error&) {
    showStatus({});
    try {
      fillCentres(true);
    } catch (const Error&) {
      // The copy's error is the one to show; the list stays empty.
    }
    throw;
  }
  schoolFolder_ = directory_;
  fillCentres(true);
  showFolderStatus();
}

void MainShell::showFolderStatus() {
  if (fs_.fileExists(data::schoolFile(schoolFolder_, "centro.dbf"))) {
    showStatus({});
    return;
  }
  bool anyTable = false;
  for (const data::CopyRow& row : data::kCopyList)
    anyTable =
        anyTable || fs_.fileExists(data::schoolFile(schoolFolder_, std::string_view(row.sourceSuffix).substr(1)));
  showStatus(fmt::format(fmt::runtime(anyTable ? kFolderWithoutCentroFmt : kFolderWithoutTablesFmt), schoolFolder_));
}

void MainShell::showStatus(const std::string& text) {
  status_ = text;
  if (!running_) view_.showProgress(status_);
}

void MainShell::fillCentres(bool missingIsEmpty) {
  // The choice outlives a folder without centres passed on the way.
  const std::string current = view_.centreText();
  if (!current.empty()) centreKept_ = current;
  centres_.clear();
  centreChosen_ = -1;
  view_.showCentres(centres_, -1);
  if (missingIsEmpty && !fs_.fileExists(std::string(data::kWorkingFolder) + "\\centro.dbf")) return;
  centres_ = data::centreCodes(tables_);
  int kept = -1;
  if (!centreKept_.empty()) {
    const auto found = std::find(centres_.begin(), centres_.end(), centreKept_);
    if (found != centres_.end()) kept = int(found - centres_.begin());
  }
  centreChosen_ = kept >= 0 ? kept : (centres_.empty() ? -1 : 0);
  view_.showCentres(centres_, centreChosen_);
}

void MainShell::prepareWorkingCopy() {
  data::PrivateRunFiles runFiles(fs_, directory_);
  const data::RunLock lock(runFiles, *this, directory_);
  data::PrepararCopiaTrabajo(runFiles, directory_, [this](std::string_view component) {
    if (table::Table* t = tables_.byName(component)) t->Close();
  });
}

// --- the buttons ------------------------------------------------------------

void MainShell::exportClicked() {
  runPanel([this] { BExportarClick(); });
}

void MainShell::importClicked() {
  runPanel([this] { BImportarClick(); });
}

void MainShell::BExportarClick() {
  data::PrivateRunFiles runFiles(fs_, directory_);
  const data::RunLock lock(runFiles, *this, directory_);
  exporting::Exportador run(runFiles, tables_, *this, state_);
  run.setLanguage(view_.languageText());
  run.setSchoolFolder(schoolFolder_);
  try {
    run.BExportarClick();
  } catch (const Error& e) {
    throw data::namingSchoolFile(fs_, e, schoolFolder_, kChooseSchoolFolder);
  }
}

void MainShell::BImportarClick() {
  data::PrivateRunFiles runFiles(fs_, directory_);
  const data::RunLock lock(runFiles, *this, directory_);
  importing::Importador run(runFiles, tables_, *this, state_);
  run.setSchoolFolder(schoolFolder_);
  const std::string centre = view_.centreText();
  run.setCentre(centre);
  run.standaloneFinish = [&](const std::string& finished) {
    offerTimetableReport(runFiles, finished, run.backupFolder(), centre);
  };
  try {
    run.BImportarClick();
  } catch (const Error& e) {
    throw data::namingSchoolFile(fs_, e, schoolFolder_, kChooseSchoolFolder);
  }
}

void MainShell::offerTimetableReport(files::FileSystem& runFiles, const std::string& finished,
                                     const std::string& backupFolder, const std::string& centre) {
  const std::string path = report::reportPathBeside(backupFolder);
  try {
    report::ReportOptions options;
    options.centre = centre;
    options.language = view_.languageText();
    report::writeReportFile(runFiles, path, report::importReport(runFiles, backupFolder, options));
  } catch (const Error& e) {
    // The timetable is written and backed up; only the report is missing.
    notice(finished + "\n\n" +
           fmt::format(fmt::runtime(kReportNotWrittenFmt), text::errorBoxText(e.what(), e.detail())));
    return;
  }
  if (!confirm(finished + "\n\n" + fmt::format(fmt::runtime(kOfferReportFmt), path))) return;
  if (const std::optional<std::string> host = drives_.toHost(path)) view_.openInBrowser(*host);
}

void MainShell::helpRequested() {
  guarded([this] { Button1Click(); });
}

void MainShell::Button1Click() {
  const std::string helpFile = helpFileOnDriveOf(directory_);
  const std::optional<std::string> host = drives_.toHost(helpFile);
  if (!host || !fs_.fileExists(helpFile)) {
    notice(fmt::format(fmt::runtime(kHelpFileMissingFmt), helpFile, th::kVersion));
    return;
  }
  if (const std::optional<std::string> problem = view_.openHelp(*host)) notice(*problem);
}

void MainShell::runPanel(const std::function<void()>& run) {
  if (running_) return;
  // No school folder (start-up refused or stopped, a copy that failed):
  // whatever the working copy holds belongs to no folder the window shows.
  if (schoolFolder_.empty()) {
    showError(Error(kNoSchoolFolder));
    return;
  }
  running_ = true;
  view_.setRunning(true);
  struct Done {
    MainShell& shell;
    ~Done() {
      shell.view_.setRunning(false);
      shell.running_ = false;
      shell.busy(false);
      shell.step_.clear();
      shell.view_.showProgress(shell.status_);
    }
  } done{*this};
  guarded(run);
}

// --- the face of the runs ----------------------------------------------------

void MainShell::notice(const std::string& text) {
  modal([&] { view_.showNotice(text::singleLineBreaks(text)); });
}

bool MainShell::confirm(const std::string& text) {
  bool yes = false;
  modal([&] { yes = view_.askYesNo(text::singleLineBreaks(text)); });
  return yes;
}

void MainShell::busy(bool on) {
  if (on == busy_) return;
  busy_ = on;
  view_.setCursor(on ? Cursor::Busy : Cursor::Normal);
  // The step line shows while the run works: a run turns the hourglass off
  // before its last message ("Proceso finalizado") and before an error or a
  // question, which must not show over a step that is no longer under way.
  if (running_) view_.showProgress(on && !step_.empty() ? kProgressPrefix + step_ : std::string());
}

void MainShell::progress(const std::string& step) {
  step_ = step;
  view_.showProgress(kProgressPrefix + step);
}

bool MainShell::reviewTeachers(table::Table& proft) {
  ReviewController review(ReviewKind::Teachers, proft);
  modal([&] { view_.runReview(review); });
  return review.allWithDni();
}

void MainShell::reviewHours(table::Table& plantilla) {
  ReviewController review(ReviewKind::Hours, plantilla);
  modal([&] { view_.runReview(review); });
}

void MainShell::closeMainWindow() {
  runCloses_ = true;
  view_.closeWindow();
  runCloses_ = false;
}

void MainShell::guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Error& e) {
    showError(e);
  }
}

void MainShell::showError(const Error& error) {
  modal([&] { view_.showError(text::singleLineBreaks(text::errorBoxText(error.what(), error.detail()))); });
}

void MainShell::modal(const std::function<void()>& show) {
  const bool wasBusy = busy_;
  if (wasBusy) view_.setCursor(Cursor::Normal);
  show();
  if (wasBusy) view_.setCursor(Cursor::Busy);
}

}  // namespace th::shell
