// transhorvex: the batch command.
//   transhorvex show FILE [--index TAG]
//   transhorvex stage --school FOLDER
//   transhorvex export --school FOLDER [--lang TEXT]
// Exit codes: 0 done; 1 an error of the table or file layer or a conversion
// (its text on stderr); 2 a bad command line.
#include <CLI/CLI.hpp>

#include <clocale>
#include <iostream>

#include "cli/commands.h"
#include "cli/show.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"

namespace {

// Arguments arrive as UTF-8; DOS paths live in code page 1252 inside the
// program. Host paths stay UTF-8: they go to the host as they are.
std::string programPath(const std::string& argument) {
  if (th::files::isDosPath(argument)) return th::text::utf8ToCp1252(argument);
  return argument;
}

int fail(const th::Error& e) {
  std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_NUMERIC, "");

  CLI::App app{"TransHorvexValencia: intercambio de datos entre MIRSAL y Horvex"};
  app.require_subcommand(1);

  std::string showFile, showIndex;
  auto* show = app.add_subcommand("show", "Muestra una tabla dBase como l\u00edneas JSON");
  show->add_option("FILE", showFile, "Tabla (ruta del sistema o ruta DOS)")->required();
  show->add_option("--index", showIndex, "Recorre la tabla en el orden de esta etiqueta");

  std::string school;
  auto* stage = app.add_subcommand("stage", "Copia las tablas de MIRSAL a la carpeta de trabajo");
  stage->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();

  std::string exportSchool, language = "VALENCI\u00c1";
  auto* exportCommand = app.add_subcommand("export", "Exporta los datos de MIRSAL a las tablas de Horvex en C:\\HXTEMP");
  exportCommand->add_option("--school", exportSchool, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  exportCommand->add_option("--lang", language, "Texto del idioma: CASTELLANO o VALENCI\u00c1");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  try {
    if (*show) {
      th::cli::showTable(fs, programPath(showFile), showIndex, std::cout, std::cerr);
    } else if (*stage) {
      th::cli::stageWorkingCopy(fs, programPath(school), std::cout);
    } else if (*exportCommand) {
      th::cli::exportSchool(fs, programPath(exportSchool), th::text::utf8ToCp1252(language), std::cout);
    }
  } catch (const th::Error& e) {
    return fail(e);
  }
  return 0;
}
