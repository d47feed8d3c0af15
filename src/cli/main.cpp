// transhorvex: the batch command.
//   transhorvex show FILE [--index TAG] [--format tabla|json] [--rows N]
//   transhorvex stage --school FOLDER
//   transhorvex export --school FOLDER [--lang TEXT]
//   transhorvex import --school FOLDER [--centre CODE] [--dni ABREV=NUMBER]...
//                      [--hour N=START-END]... [--dry-run] [--force] [--report FILE.html]
//   transhorvex horario --school FOLDER [--out FILE.html] [--group CODE | --teacher DNI | --room CODE]
//   transhorvex help [COMMAND]     transhorvex --version
// Exit codes: 0 done; 1 an error of the table or file layer or a conversion,
// no drive C:, or output that could not be written (its text on stderr);
// 2 a bad command line; import only: 3 stopped at the teacher ID review (a
// teacher still without DNI), 4 no SOLUC.DBF, 5 a solution that does not
// match the export, refused without --force.
#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "cli/commands.h"
#include "cli/horario_command.h"
#include "cli/import_command.h"
#include "cli/school_folder.h"
#include "cli/show.h"
#include "cli/spanish_parser.h"
#include "data/school_source.h"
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

using th::cli::kProgramName;

constexpr const char* kVersion = "1.0.0";

// A validator for CLI11 from one of the import command's parsers.
template <typename Parse>
CLI::Validator answerFormat(Parse parse, const char* shape) {
  return CLI::Validator(
      [parse, shape](std::string& value) { return parse(value) ? std::string() : fmt::format("se espera {}", shape); },
      std::string());
}

// `import`'s command line.
struct ImportArguments {
  std::string school, centre, report;
  std::vector<std::string> dnis, hours;
  bool dryRun = false, force = false;
  CLI::Option* centreOption = nullptr;

  CLI::App* add(CLI::App& app) {
    auto* command = app.add_subcommand(
        "import", "Importa el horario de Horvex (C:\\HXTEMP\\SOLUC.DBF) a horgrup y horprof del centro");
    command->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
    centreOption =
        command->add_option("--centre", centre, "C\u00f3digo del centro (por omisi\u00f3n, el primero de centro)");
    command
        ->add_option("--dni", dnis,
                     "DNI para las filas de PROFT con esa abreviatura (control de DNI; se aplica siempre)")
        ->check(answerFormat(th::cli::parseTeacherDni, "ABREV=NUMERO"))
        ->type_name("ABREV=NUMERO");
    command->add_option("--hour", hours, "Horas de inicio y final de la hora de clase N, 1 a 20 (plantilla horaria)")
        ->check(CLI::Validator([](std::string& value) { return th::cli::periodTimesProblem(value); }, "N=INICIO-FINAL"))
        ->type_name("N=INICIO-FINAL");
    command->add_flag("--dry-run", dryRun, "Todo menos la escritura en la carpeta del centro");
    command->add_flag("--force", force,
                      "Importa aunque la soluci\u00f3n no case con la exportaci\u00f3n (profesores, asignaturas o "
                      "grupos desconocidos, SOLUC anterior a la exportaci\u00f3n, plantilla horaria vac\u00eda)");
    command->add_option("--report", report, "Escribe el informe del horario nuevo y de sus cambios (HTML)");
    return command;
  }

  // Throws UsageError for a school folder that cannot be used.
  th::cli::ImportOptions options(th::files::HostFileSystem& fs) const {
    th::cli::ImportOptions o;
    o.schoolFolder = th::cli::checkedSchoolFolder(fs, fs.drives(), school);
    if (*centreOption) o.centre = th::text::utf8ToCp1252(centre);
    for (const std::string& a : dnis) o.dnis.push_back(*th::cli::parseTeacherDni(a));
    for (const std::string& a : hours) o.hours.push_back(*th::cli::parsePeriodTimes(a));
    o.dryRun = dryRun;
    o.force = force;
    if (!report.empty()) o.reportPath = th::cli::reportPath(report);
    return o;
  }
};

int fail(const th::Error& e) {
  std::cerr << kProgramName << ": " << th::text::cp1252ToUtf8(th::describe(e)) << std::endl;
  return th::cli::kExitError;
}

int fail(const std::exception& e, int code) {
  std::cerr << kProgramName << ": " << e.what() << std::endl;
  return code;
}

// Output that did not reach its file (a full disk, a closed pipe) is a
// failure like any other: a script must not take a cut list for a whole one.
int finish(int code) {
  std::cout.flush();
  const bool failed = !std::cout || std::fflush(stdout) != 0 || std::ferror(stdout) != 0;
  if (!failed) return code;
  const int error = errno;
  std::cerr << kProgramName << ": no se ha podido escribir la salida est\u00e1ndar";
  if (error != 0) std::cerr << " (" << std::strerror(error) << ")";
  std::cerr << std::endl;
  return code == th::cli::kExitDone ? th::cli::kExitError : code;
}

// `transhorvex help [COMMAND]`: the help of the program or of one command.
int showHelp(CLI::App& app, const std::string& topic) {
  if (topic.empty()) {
    // Not app.help(): that would show the help of the selected command, `help`.
    std::cout << app.get_formatter()->make_help(&app, kProgramName, CLI::AppFormatMode::Normal);
    return th::cli::kExitDone;
  }
  for (const CLI::App* sub : app.get_subcommands({}))
    if (sub->get_name() == topic) {
      std::cout << sub->help(kProgramName);
      return th::cli::kExitDone;
    }
  std::cerr << kProgramName << ": orden desconocida: " << topic << "\nPara ver las \u00f3rdenes: " << kProgramName
            << " help" << std::endl;
  return th::cli::kExitUsage;
}

// Every command's arguments, as the parser fills them.
struct Commands {
  std::string showFile, showForm;
  th::cli::ShowOptions showOptions;
  std::string school, exportSchool, language = "VALENCI\u00c1", helpTopic;
  ImportArguments importArgs;
  th::cli::HorarioArguments horarioArgs;
  CLI::App *show = nullptr, *stage = nullptr, *exportCommand = nullptr, *importCommand = nullptr, *horario = nullptr,
           *help = nullptr;

  void add(CLI::App& app) {
    show = app.add_subcommand("show", "Muestra una tabla dBase en columnas o como l\u00edneas JSON");
    show->add_option("FILE", showFile, "Tabla (ruta del sistema o ruta DOS)")->required();
    show->add_option("--index", showOptions.tag, "Recorre la tabla en el orden de esta etiqueta");
    show->add_option("--format", showForm,
                     "tabla (columnas, por omisi\u00f3n en un terminal) o json (una l\u00ednea por fila, si no)")
        ->check(CLI::IsMember({"tabla", "json"}));
    show->add_option("--rows", showOptions.rows, "Filas que se muestran en columnas (20 por omisi\u00f3n)")
        ->check(CLI::NonNegativeNumber);

    stage = app.add_subcommand("stage", "Copia las tablas de MIRSAL a la carpeta de trabajo");
    stage->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();

    exportCommand = app.add_subcommand("export", "Exporta los datos de MIRSAL a las tablas de Horvex en C:\\HXTEMP");
    exportCommand->add_option("--school", exportSchool, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
    exportCommand->add_option("--lang", language, "Texto del idioma: CASTELLANO o VALENCI\u00c1");

    importCommand = importArgs.add(app);
    horario = horarioArgs.add(app);

    help = app.add_subcommand("help", "Muestra esta ayuda, o la de una orden");
    help->add_option("ORDEN", helpTopic, "La orden de la que se quiere la ayuda");
  }

  // Runs the parsed command; returns the exit code.
  int run() {
    th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
    std::string schoolFolder;  // once checked: errors about the working copy name its file too
    try {
      if (*show) {
        showOptions.form = showForm.empty()      ? th::cli::defaultShowForm()
                           : showForm == "tabla" ? th::cli::ShowForm::Columns
                                                 : th::cli::ShowForm::Json;
        showOptions.width = th::cli::terminalWidth();
        th::cli::requireMappedDrive(fs.drives(), showFile);
        const std::string table = programPath(showFile);
        th::cli::recoverBeforeReading(fs, th::cli::folderOf(table), std::cerr);
        th::cli::showTable(fs, table, showOptions, std::cout, std::cerr);
        return finish(th::cli::kExitDone);
      }
      if (*horario) return finish(horarioArgs.run(fs, std::cout, std::cerr));
      // Every other command works in C:\HXTEMP.
      th::cli::requireDriveC(fs.drives());
      if (*importCommand) {
        const th::cli::ImportOptions options = importArgs.options(fs);
        schoolFolder = options.schoolFolder;
        return finish(th::cli::importSchool(fs, options, std::cout, std::cerr));
      }
      schoolFolder = th::cli::checkedSchoolFolder(fs, fs.drives(), *stage ? school : exportSchool);
      if (*stage)
        th::cli::stageWorkingCopy(fs, schoolFolder, std::cout);
      else
        th::cli::exportSchool(fs, schoolFolder, th::text::utf8ToCp1252(language), std::cout);
    } catch (const th::cli::UsageError& e) {
      return fail(e, th::cli::kExitUsage);
    } catch (const th::cli::SetupError& e) {
      return fail(e, th::cli::kExitError);
    } catch (const th::Error& e) {
      return fail(schoolFolder.empty() ? e : th::data::namingSchoolFile(e, schoolFolder));
    }
    return finish(th::cli::kExitDone);
  }
};

// CLI11 reads an unknown word where the command goes as a missing command;
// this names it. True when the first argument is such a word.
bool unknownCommand(const CLI::App& app, int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return false;
  const auto commands = app.get_subcommands({});
  if (std::any_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->get_name() == argv[1]; }))
    return false;
  std::cerr << kProgramName << ": orden desconocida: " << argv[1] << "\nPara ver las \u00f3rdenes: " << kProgramName
            << " help" << std::endl;
  return true;
}

int runProgram(int argc, char** argv) {
  th::text::Utf8Console console(argc, argv);
  std::setlocale(LC_NUMERIC, "");

  CLI::App app{"TransHorvexValencia: intercambio de datos entre MIRSAL y Horvex", kProgramName};
  th::cli::speakSpanish(app);
  app.set_version_flag("--version", fmt::format("{} {} (TransHorvexValencia)", kProgramName, kVersion),
                       "Muestra la versi\u00f3n y termina");
  app.require_subcommand(1);
  Commands commands;
  commands.add(app);

  if (unknownCommand(app, argc, argv)) return th::cli::kExitUsage;
  try {
    app.parse(console.argc(), console.argv());
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    return finish(code == 0 ? th::cli::kExitDone : th::cli::kExitUsage);
  }
  if (*commands.help) return finish(showHelp(app, commands.helpTopic));
  return commands.run();
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return runProgram(argc, argv);
  } catch (const std::exception& e) {
    // Nothing is meant to get here; still an error, said like the others.
    std::cerr << kProgramName << ": " << e.what() << std::endl;
  } catch (...) {
    std::cerr << kProgramName << ": error inesperado" << std::endl;
  }
  return th::cli::kExitError;
}
