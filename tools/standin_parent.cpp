// A stand-in for the timetable generator's window, for screenshots and the
// embedding check only: a plain top-level window of the given size that
// prints its X11 window id (hexadecimal digits, no prefix, as the generator
// passes it on the command line) and stays open until it is killed.
//
//   standin_parent [WIDTH HEIGHT]     default 640 x 360
#include <QApplication>
#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int width = argc > 2 ? std::atoi(argv[1]) : 640;
  const int height = argc > 2 ? std::atoi(argv[2]) : 360;
  if (width <= 0 || height <= 0) {
    std::fprintf(stderr, "usage: standin_parent [WIDTH HEIGHT]\n");
    return 2;
  }

  QWidget window;
  window.setWindowTitle(QStringLiteral("Horvex (stand-in)"));
  // A dark backdrop, so that the embedded window's place shows in pictures.
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(0x40, 0x40, 0x48));
  window.setPalette(palette);
  window.setAutoFillBackground(true);
  window.setFixedSize(width, height);
  window.move(0, 0);
  window.show();
  std::printf("%llX\n", static_cast<unsigned long long>(window.winId()));
  std::fflush(stdout);
  return QApplication::exec();
}
