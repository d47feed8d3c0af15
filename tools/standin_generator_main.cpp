// standin_generator: a STAND-IN for the timetable generator, for demos and
// round-trip tests only; it is not part of the product. Reads the export
// tables in C:\HXTEMP and writes C:\HXTEMP\SOLUC.DBF.
//   standin_generator [--seed N] [--periods 6|7]
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <iostream>

#include "platform/error.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "platform/text/utf8_console.h"
#include "standin_generator.h"

int main(int argc, char** argv) {
  th::text::Utf8Console console(argc, argv);
  CLI::App app{
      "Generador de horarios DE PRUEBA (no forma parte del producto; solo para demostraciones y pruebas).\n"
      "Lee las tablas exportadas en C:\\HXTEMP (ASIGT, AULAT) y escribe C:\\HXTEMP\\SOLUC.DBF, colocando cada "
      "clase semanal en 5 d\u00edas sin que un profesor, un grupo o un aula coincidan en la misma hora."};
  unsigned seed = 1;
  int periods = 6;
  app.add_option("--seed", seed, "Semilla");
  app.add_option("--periods", periods, "Horas de clase al d\u00eda")->check(CLI::IsMember({6, 7}));
  CLI11_PARSE(app, console.argc(), console.argv());
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    const th::tools::StandinResult r = th::tools::writeStandinSolution(fs, seed, periods);
    std::cout << fmt::format("{}: {} clases colocadas, {} sin colocar\n", th::tools::kStandinSoluc, r.placed,
                             r.leftOut);
  } catch (const th::Error& e) {
    std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
    return 1;
  }
  return 0;
}
