// demo_school: writes a MIRSAL school data folder of invented data.
//   demo_school --folder C:\MIRSAL [--students 1000] [--seed 1]
#include <CLI/CLI.hpp>

#include <iostream>

#include "demo_school.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "platform/text/utf8_console.h"

namespace {

// A DOS path is code page 1252 inside the program; a Linux host path stays
// UTF-8. On Windows every path is a program path.
std::string programFolder(const std::string& utf8) {
#ifndef _WIN32
  if (!th::files::isDosPath(utf8)) return utf8;
#endif
  return th::text::utf8ToCp1252(utf8);
}

}  // namespace

int main(int argc, char** argv) {
  th::text::Utf8Console console(argc, argv);
  CLI::App app{"Escribe un centro de demostraci\u00f3n con las tablas de MIRSAL"};
  std::string folder = "C:\\MIRSAL";
  int students = 1000;
  unsigned seed = 1;
  app.add_option("--folder", folder, "Carpeta de datos (ruta DOS o del sistema)");
  app.add_option("--students", students, "N\u00famero de alumnos")->check(CLI::Range(10, 1000000));
  app.add_option("--seed", seed, "Semilla");
  CLI11_PARSE(app, console.argc(), console.argv());
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    th::tools::writeDemoSchool(fs, programFolder(folder), students, seed);
  } catch (const th::Error& e) {
    std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
    return 1;
  }
  return 0;
}
