// transhorvex: the batch command.
//   transhorvex show FILE [--index TAG] [--format tabla|json] [--rows N]
//   transhorvex stage --school FOLDER
//   transhorvex export --school FOLDER [--lang TEXT]
//   transhorvex import --school FOLDER [--centre CODE] [--dni ABREV=NUMBER]...
//                      [--hour N=START-END]... [--dry-run] [--report FILE.html]
//   transhorvex horario --school FOLDER [--out FILE.html] [--group CODE | --teacher DNI | --room CODE]
// Exit codes: 0 done; 1 an error of the table or file layer or a conversion
// (its text on stderr); 2 a bad command line; import only: 3 stopped at the
// teacher ID review (a teacher still without DNI), 4 no SOLUC.DBF.
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <clocale>
#include <optional>
#include <exception>
#include <iostream>

#include "cli/commands.h"
#include "cli/horario_command.h"
#include "cli/import_command.h"
#include "cli/show.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/text/cp1252.h"
#include "platform/text/utf8_console.h"

namespace {

// Arguments arrive as UTF-8; DOS paths live in code page 1252 inside the
// program. Host paths stay UTF-8 on Linux: they go to the host as they are.
// On Windows every path is the system's own and a program path.
std::string programPath(const std::string& argument) {
#ifdef _WIN32
  return th::text::utf8ToCp1252(argument);
#else
  if (th::files::isDosPath(argument)) return th::text::utf8ToCp1252(argument);
  return argument;
#endif
}

// A school folder given as a host path is used by its DOS path on the drive
// that holds it: the runs name the school's files by appending "\\name.dbf".
std::optional<std::string> schoolPath(const th::files::DriveMap& drives, const std::string& argument) {
  if (th::files::isDosPath(argument)) return th::text::utf8ToCp1252(argument);
  return drives.toDos(argument);
}

constexpr const char* kNotOnADrive = "--school: la carpeta {} no est\xE1 en ninguna unidad de Wine ({})";

// A validator for CLI11 from one of the import command's parsers.
template <typename Parse>
CLI::Validator answerFormat(Parse parse, const char* shape) {
  return CLI::Validator(
      [parse, shape](std::string& value) { return parse(value) ? std::string() : fmt::format("se espera {}", shape); },
      shape);
}

// `import`'s command line.
struct ImportArguments {
  std::string school, centre, report;
  std::vector<std::string> dnis, hours;
  bool dryRun = false;
  CLI::Option* centreOption = nullptr;

  CLI::App* add(CLI::App& app) {
    auto* command = app.add_subcommand(
        "import", "Importa el horario de Horvex (C:\\HXTEMP\\SOLUC.DBF) a horgrup y horprof del centro");
    command->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
    centreOption =
        command->add_option("--centre", centre, "C\u00f3digo del centro (por omisi\u00f3n, el primero de centro)");
    command->add_option("--dni", dnis, "DNI de un profesor que no lo tiene en PROFT (control de DNI)")
        ->check(answerFormat(th::cli::parseTeacherDni, "ABREV=NUMERO"));
    command->add_option("--hour", hours, "Horas de inicio y final de la hora de clase N, 1 a 20 (plantilla horaria)")
        ->check(CLI::Validator([](std::string& value) { return th::cli::periodTimesProblem(value); },
                               "N=INICIO-FINAL"));
    command->add_flag("--dry-run", dryRun, "Todo menos la escritura en la carpeta del centro");
    command->add_option("--report", report, "Escribe el informe del horario nuevo y de sus cambios (HTML)");
    return command;
  }

  // Nullopt, with the reason on stderr, for a school folder on no drive.
  std::optional<th::cli::ImportOptions> options(const th::files::DriveMap& drives) const {
    th::cli::ImportOptions o;
    const std::optional<std::string> folder = schoolPath(drives, school);
    if (!folder) {
      std::cerr << fmt::format(fmt::runtime(th::text::cp1252ToUtf8(kNotOnADrive)), school, drives.winePrefix())
                << std::endl;
      return std::nullopt;
    }
    o.schoolFolder = *folder;
    if (*centreOption) o.centre = th::text::utf8ToCp1252(centre);
    for (const std::string& a : dnis) o.dnis.push_back(*th::cli::parseTeacherDni(a));
    for (const std::string& a : hours) o.hours.push_back(*th::cli::parsePeriodTimes(a));
    o.dryRun = dryRun;
    if (!report.empty()) o.reportPath = th::cli::reportPath(report);
    return o;
  }
};

int fail(const th::Error& e) {
  std::cerr << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
  return 1;
}

}  // namespace

static int runCommand(int argc, char** argv) {
  th::text::Utf8Console console(argc, argv);
  std::setlocale(LC_NUMERIC, "");

  CLI::App app{"TransHorvexValencia: intercambio de datos entre MIRSAL y Horvex"};
  app.require_subcommand(1);

  std::string showFile, showForm;
  th::cli::ShowOptions showOptions;
  auto* show = app.add_subcommand("show", "Muestra una tabla dBase en columnas o como l\u00edneas JSON");
  show->add_option("FILE", showFile, "Tabla (ruta del sistema o ruta DOS)")->required();
  show->add_option("--index", showOptions.tag, "Recorre la tabla en el orden de esta etiqueta");
  show->add_option("--format", showForm,
                   "tabla (columnas, por omisi\u00f3n en un terminal) o json (una l\u00ednea por fila, si no)")
      ->check(CLI::IsMember({"tabla", "json"}));
  show->add_option("--rows", showOptions.rows, "Filas que se muestran en columnas (20 por omisi\u00f3n)")
      ->check(CLI::NonNegativeNumber);

  std::string school;
  auto* stage = app.add_subcommand("stage", "Copia las tablas de MIRSAL a la carpeta de trabajo");
  stage->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();

  std::string exportSchool, language = "VALENCI\u00c1";
  auto* exportCommand = app.add_subcommand("export", "Exporta los datos de MIRSAL a las tablas de Horvex en C:\\HXTEMP");
  exportCommand->add_option("--school", exportSchool, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  exportCommand->add_option("--lang", language, "Texto del idioma: CASTELLANO o VALENCI\u00c1");

  ImportArguments importArgs;
  CLI::App* importCommand = importArgs.add(app);
  th::cli::HorarioArguments horarioArgs;
  CLI::App* horario = horarioArgs.add(app);

  try {
    app.parse(console.argc(), console.argv());
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : 2;
  }

  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  std::optional<th::cli::ImportOptions> importOptions;
  if (*importCommand && !(importOptions = importArgs.options(fs.drives()))) return th::cli::kExitUsage;
  try {
    if (*show) {
      showOptions.form = showForm.empty() ? th::cli::defaultShowForm()
                         : showForm == "tabla" ? th::cli::ShowForm::Columns
                                               : th::cli::ShowForm::Json;
      showOptions.width = th::cli::terminalWidth();
      th::cli::showTable(fs, programPath(showFile), showOptions, std::cout, std::cerr);
    } else if (*stage || *exportCommand) {
      const std::string& given = *stage ? school : exportSchool;
      const std::optional<std::string> folder = schoolPath(fs.drives(), given);
      if (!folder) {
        std::cerr << fmt::format(fmt::runtime(th::text::cp1252ToUtf8(kNotOnADrive)), given, fs.drives().winePrefix())
                  << std::endl;
        return th::cli::kExitUsage;
      }
      if (*stage)
        th::cli::stageWorkingCopy(fs, *folder, std::cout);
      else
        th::cli::exportSchool(fs, *folder, th::text::utf8ToCp1252(language), std::cout);
    } else if (*importCommand) {
      return th::cli::importSchool(fs, *importOptions, std::cout, std::cerr);
    } else if (*horario) {
      return horarioArgs.run(fs, std::cout, std::cerr);
    }
  } catch (const th::Error& e) {
    return fail(e);
  }
  return 0;
}

// Anything else that fails (memory, the standard library) ends the command
// with its text and status 1 rather than an abort.
int main(int argc, char** argv) {
  try {
    return runCommand(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "transhorvex: " << e.what() << std::endl;
  } catch (...) {
    std::cerr << "transhorvex: error inesperado" << std::endl;
  }
  return 1;
}
