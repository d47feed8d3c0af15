// The main window's test fixture: a temporary Wine prefix with a demo school
// in C:\MIRSAL, the window built over it, and a timer that answers every
// message box, recording what it showed.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/export_datos.h"
#include "demo_school.h"
#include "platform/files/fault_file_system.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "platform/ui/look.h"
#include "support/wine_prefix.h"

// Readable failures for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace th::app::test {

namespace stdfs = std::filesystem;

struct SeenBox {
  QString title, text;
  QMessageBox::Icon icon;
};

// Answers every message box that comes up while it lives (clicking its
// button), recording what it showed.
class BoxAnswerer {
 public:
  BoxAnswerer() {
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || !box->isVisible()) return;
      seen.push_back({box->windowTitle(), box->text(), box->icon()});
      box->buttons().front()->click();
    });
    timer_.start(10);
  }
  std::vector<SeenBox> seen;

 private:
  QTimer timer_;
};

inline QString q(const char* cp1252) { return th::ui::fromCp1252(cp1252); }

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    th::tools::writeDemoSchool(host, "C:\\MIRSAL", 40, 1);
    options.iniPath = (prefix.root() / "programa" / "Horvex.ini").string();
    // No browser in the tests: the reports the window opens are recorded.
    options.openInBrowser = [this](const std::string& hostPath) { opened.push_back(hostPath); };
    stdfs::create_directories(prefix.root() / "programa");
  }

  std::unique_ptr<TExportarDatos> start() {
    auto window = std::make_unique<TExportarDatos>(fs, th::files::DriveMap(prefix.prefix()), options);
    window->show();
    return window;
  }
  std::string working(const char* name) const {
    return th::test::WinePrefix::readHostFile(prefix.driveC() / "HXTEMP" / "VALENCIA" / name);
  }
  std::string school(const char* folder, const char* name) const {
    return th::test::WinePrefix::readHostFile(prefix.driveC() / folder / name);
  }
  std::vector<std::string> codes(const char* folder) {
    th::table::Table centro(host);
    centro.setTableName(std::string("C:\\") + folder + "\\centro.dbf");
    centro.setReadOnly(true);
    centro.Open();
    std::vector<std::string> out;
    for (centro.First(); !centro.Eof(); centro.Next()) out.push_back(centro.FieldByName("Codcen").AsString());
    return out;
  }
  static std::vector<std::string> items(QComboBox* box) {
    std::vector<std::string> out;
    for (int i = 0; i < box->count(); ++i) out.push_back(th::ui::toCp1252(box->itemText(i)));
    return out;
  }
  std::size_t copiesOf(const char* workingFile) {
    std::size_t n = 0;
    for (const auto& call : fs.log(th::files::FaultFileSystem::Op::Create))
      if (call.path == std::string("C:\\HXTEMP\\VALENCIA\\") + workingFile) ++n;
    return n;
  }
  std::string ini() const { return th::test::WinePrefix::readHostFile(prefix.root() / "programa" / "Horvex.ini"); }

  th::test::WinePrefix prefix;
  th::files::HostFileSystem host{th::files::DriveMap(prefix.prefix())};
  th::files::FaultFileSystem fs{host};
  MainWindowOptions options;
  std::vector<std::string> opened;
};

}  // namespace th::app::test
