// A main window view with no toolkit: it records what the shell showed and
// answers boxes and reviews from the test's script. A school in memory, the
// shell over the view, and the drive map's drives made in a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "demo_school.h"
#include "platform/files/dos_path.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "shell/main_shell.h"
#include "shell/main_view.h"
#include "shell/review_controller.h"

namespace th::shell::test {

// Only Question comes back with an answer, and that answer is always answerYes.
enum class BoxKind { Notice, Error, Question };

// A snapshot of the view taken when a box appears, so a test can check that the cursor, the
// running flag and the step line were right while the user was being asked.
struct SeenBox {
  BoxKind kind;
  std::string text;
  Cursor cursor;         // while the box was up
  bool running;          // a run was working
  std::string stepLine;  // the step line under the panels meanwhile
};

// Each override only stores its argument in a public field or bumps a counter, and tests read
// those fields after the shell acts; the review and close overrides also consult the test's
// callbacks or the shell.
class ScriptedView : public MainView {
 public:
  void showNotice(const std::string& text) override { box(BoxKind::Notice, text); }
  void showError(const std::string& text) override { box(BoxKind::Error, text); }
  bool askYesNo(const std::string& text) override {
    box(BoxKind::Question, text);
    return answerYes;
  }
  void showDrives(const std::vector<char>& letters) override { drives = letters; }
  void selectDrive(char letter) override { drive = letter; }
  void showFolders(const std::vector<FolderListEntry>& entries) override { folders = entries; }
  void showFolderText(const std::string& folder) override { folderText = folder; }
  void showCentres(const std::vector<std::string>& codes, int chosen) override {
    centres = codes;
    centreChosen = chosen;
  }
  // Gives an empty string when centreChosen does not index into centres: with two codes and
  // centreChosen 2, or the default -1, nothing is chosen.
  std::string centreText() override {
    return centreChosen >= 0 && centreChosen < int(centres.size()) ? centres[std::size_t(centreChosen)] : "";
  }
  std::string languageText() override { return language; }
  // Records the handle it was given and answers with the scripted parent, which is Embedded unless
  // the test changes it.
  ParentWindow embedInto(std::uint32_t parentWindow) override {
    embeddedIn = parentWindow;
    return parent;
  }
  void showPanels(Panels shown) override { panels = shown; }
  void setCursor(Cursor c) override { cursor = c; }
  void setRunning(bool on) override { running = on; }
  // progressShown keeps the latest text, including an empty one that clears the line, while
  // progress logs only non-empty texts; so showing "" clears the step line without adding a
  // history entry.
  void showProgress(const std::string& text) override {
    progressShown = text;
    if (!text.empty()) progress.push_back(text);
  }
  // The cursor is recorded before the callback runs. The callback gets the live controller and
  // plays the user's edits; without one, the review returns untouched.
  void runReview(ReviewController& review) override {
    reviewCursors.push_back(cursor);
    if (review.kind() == ReviewKind::Teachers) {
      ++teacherReviews;
      if (onTeachers) onTeachers(review);
    } else {
      ++hourReviews;
      if (onHours) onHours(review);
    }
  }
  std::optional<std::string> openHelp(const std::string& hostPath) override {
    helpOpened.push_back(hostPath);
    return helpProblem;
  }
  void openInBrowser(const std::string& hostPath) override { browserOpened.push_back(hostPath); }
  // Every request is counted, but closed is set only when the shell's closing() agrees; before
  // start() sets shell, it never is.
  void closeWindow() override {
    ++closeRequests;
    if (shell != nullptr && shell->closing()) closed = true;
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const SeenBox& b : boxes) out.push_back(b.text);
    return out;
  }

  // Set by ShellTest::start right after the shell is built and before start() runs, so closeWindow
  // can consult it from the first call.
  MainShell* shell = nullptr;
  std::vector<SeenBox> boxes;
  bool answerYes = true;
  // Run on every box while it is up (the user clicking meanwhile).
  std::function<void()> duringBox;
  std::vector<char> drives;
  char drive = 0;
  std::vector<FolderListEntry> folders;
  std::string folderText;
  std::vector<std::string> centres;
  int centreChosen = -1;
  std::string language = "VALENCI\xC1";
  ParentWindow parent = ParentWindow::Embedded;
  std::optional<std::uint32_t> embeddedIn;
  std::optional<Panels> panels;
  Cursor cursor = Cursor::Normal;
  bool running = false;
  std::string progressShown;
  std::vector<std::string> progress;
  std::function<void(ReviewController&)> onTeachers, onHours;
  int teacherReviews = 0, hourReviews = 0;
  std::vector<Cursor> reviewCursors;
  std::optional<std::string> helpProblem;
  std::vector<std::string> helpOpened, browserOpened;
  int closeRequests = 0;
  bool closed = false;

 private:
  // The snapshot is stored before duringBox runs, so it shows the state as the box appeared and
  // not after the scripted clicks.
  void box(BoxKind kind, const std::string& text) {
    boxes.push_back({kind, text, cursor, running, progressShown});
    if (duringBox) duringBox();
  }
};

namespace stdfs = std::filesystem;

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 40, 1);
    fs.createDirectories("C:\\HORVEX");  // the generator's folder, for its profile file
    // The drive map's C drive must exist on the real disk under root.
    stdfs::create_directories(drives.driveRoot('C'));
  }
  // The shell goes first, while fs, drives and view are still alive; the error_code keeps a failed
  // delete of the temporary folder from throwing.
  void TearDown() override {
    shell.reset();
    std::error_code ec;
    stdfs::remove_all(root, ec);
  }

  // The view learns its shell before start(), since start may already show boxes or ask to close.
  MainShell& start() {
    shell = std::make_unique<MainShell>(fs, drives, options, view);
    view.shell = shell.get();
    shell->start();
    return *shell;
  }
  // A folder with its files (no subfolders) removed.
  void removeFolder(const std::string& folder) {
    for (const th::files::DirEntry& e : fs.list(folder)) fs.remove(folder + "\\" + e.name);
    fs.removeDirectory(folder);
  }
  // Each Codcen in the folder's centro.dbf, in table order, read without opening the table for
  // writing.
  std::vector<std::string> codes(const std::string& folder) {
    th::table::Table centro(fs);
    centro.setTableName(folder + "\\centro.dbf");
    centro.setReadOnly(true);
    centro.Open();
    std::vector<std::string> out;
    for (centro.First(); !centro.Eof(); centro.Next()) out.push_back(centro.FieldByName("Codcen").AsString());
    return out;
  }

  // A folder of its own for each test (ctest runs tests side by side).
  static std::string tempRoot() {
    std::random_device random;
    return (stdfs::temp_directory_path() / ("th_shell_" + std::to_string(random()) + "_" + std::to_string(random())))
        .string();
  }

  // root is declared before drives, so it is set before the DriveMap is built from it.
  std::string root = tempRoot();
  th::files::MemoryFileSystem fs;
  th::files::DriveMap drives{root};
  // The profile path lies in C:\HORVEX, which SetUp creates.
  ShellOptions options{{}, "C:\\HORVEX\\Horvex.ini", "C:\\", {}};
  ScriptedView view;
  std::unique_ptr<MainShell> shell;
};

}  // namespace th::shell::test
