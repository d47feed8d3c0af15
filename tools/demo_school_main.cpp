// demo_school: writes a MIRSAL school data folder of invented data.
//   demo_school --folder C:\MIRSAL [--students 1000] [--seed 1]
#include <CLI/CLI.hpp>

#include <iostream>

#include "demo_school.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"

int main(int argc, char** argv) {
  CLI::App app{"Escribe un centro de demostraci\u00f3n con las tablas de MIRSAL"};
  std::string folder = "C:\\MIRSAL";
  int students = 1000;
  unsigned seed = 1;
  app.add_option("--folder", folder, "Carpeta de datos (ruta DOS o del sistema)");
  app.add_option("--students", students, "N\u00famero de alumnos")->check(CLI::Range(10, 1000000));
  app.add_option("--seed", seed, "Semilla");
  CLI11_PARSE(app, argc, argv);
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    th::tools::writeDemoSchool(fs, th::files::isDosPath(folder) ? th::text::utf8ToCp1252(folder) : folder, students, seed);
  } catch (const th::Error& e) {
    std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
    return 1;
  }
  return 0;
}
