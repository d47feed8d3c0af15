// TransHorvexValencia: the window program. Started by the timetable generator
// with a mode word and its window's id it shows inside that window; started
// without them it is a standalone window.
#include <QApplication>
#include <QDir>
#include <clocale>
#include <filesystem>

#include "app/export_datos.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "platform/ui/message_box.h"
#include "shell/shell_texts.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromLatin1(th::ui::kApplicationTitle));
  // Numbers typed or shown by the runs use the user's decimal separator.
  std::setlocale(LC_NUMERIC, "");

  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  th::app::MainWindowOptions options;
  // Qt has taken its own options (-platform, ...) out of argv already.
  for (int i = 1; i < argc; ++i) options.parameters.push_back(th::text::utf8ToCp1252(argv[i]));
  options.iniPath =
      (QApplication::applicationDirPath() + QDir::separator() + QString::fromLatin1(th::shell::kIniFileName))
          .toStdString();
  std::error_code ec;
  const auto cwd = std::filesystem::current_path(ec);
  const auto dos = ec ? std::nullopt : fs.drives().toDos(cwd.string());
  options.initialFolder = dos.value_or(std::string{fs.drives().currentDrive(), ':', '\\'});

  th::app::TExportarDatos window(fs, fs.drives(), options);
  // Inside a foreign window quit() would try to close that window too; the
  // program ends by leaving the event loop.
  QApplication::setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &th::app::TExportarDatos::closed, [] { QCoreApplication::exit(0); });
  window.show();
  return QApplication::exec();
}
