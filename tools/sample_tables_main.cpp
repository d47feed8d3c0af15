// sample_tables: writes small tables of every dBase family the engine reads
// (see sample_tables.h), for trying the reader and seeding its fuzzers.
//   sample_tables --folder DIR
#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "sample_tables.h"

int main(int argc, char** argv) {
  CLI::App app{"Escribe tablas dBase peque\u00f1as de cada familia"};
  std::string folder;
  app.add_option("--folder", folder, "Carpeta (ruta DOS o del sistema)")->required();
  CLI11_PARSE(app, argc, argv);
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    th::tools::writeSampleTables(fs, th::files::isDosPath(folder) ? th::text::utf8ToCp1252(folder) : folder);
  } catch (const th::Error& e) {
    std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
    return 1;
  }
  return 0;
}
