/*
 * Builds the CLI11 parser: one subcommand per batch command, whose options write straight into
 * BatchArguments, and import's into ImportArguments. parse first rejects an unknown command word
 * itself, then lets CLI11 parse; help, version and errors end there with an exit code. The help
 * command is answered after parsing by showHelp. When parse returns nullopt, the caller reads
 * arguments(); for import, options() then turns the validated texts into ImportOptions.
 */
#include "cli/batch_parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>

#include "cli/commands.h"
#include "cli/school_folder.h"
#include "cli/spanish_parser.h"
#include "platform/text/cp1252.h"
#include "platform/version.h"

namespace th::cli {
namespace {

// A validator for CLI11 from one of the import command's parsers.
template <typename Parse>
CLI::Validator answerFormat(Parse parse, const char* shape) {
  // An empty text means the value is accepted; any other text is CLI11's failure message. The
  // empty description keeps the validator out of the help, which shows only the type name.
  return CLI::Validator(
      [parse, shape](std::string& value) { return parse(value) ? std::string() : fmt::format("se espera {}", shape); },
      std::string());
}

}  // namespace

CLI::App* ImportArguments::add(CLI::App& app) {
  auto* command = app.add_subcommand(
      "import", "Importa el horario de Horvex (C:\\HXTEMP\\SOLUC.DBF) a horgrup y horprof del centro");
  command->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  // The option is kept so options() can tell whether --centre was given at all.
  centreOption =
      command->add_option("--centre", centre, "C\u00f3digo del centro (por omisi\u00f3n, el primero de centro)");
  command
      ->add_option("--dni", dnis, "DNI para las filas de PROFT con esa abreviatura (control de DNI; se aplica siempre)")
      ->check(answerFormat(parseTeacherDni, "ABREV=NUMERO"))
      ->type_name("ABREV=NUMERO");
  // The validator goes without a name: CLI11 would show it after the type,
  // as if the option took a list with colons.
  command
      ->add_option("--hour", hours,
                   "Horas de inicio y final de la hora de clase N, 1 a 20 (plantilla horaria), cada una H:MM o "
                   "HH:MM; una opci\u00f3n por hora de clase: --hour 1=8:30-9:25 --hour 2=9:25-10:20")
      ->check(CLI::Validator([](std::string& value) { return periodTimesProblem(value); }, std::string()))
      ->type_name("N=INICIO-FINAL");
  command->add_flag("--dry-run", dryRun, "Todo menos la escritura en la carpeta del centro");
  command->add_flag("--force", force,
                    "Importa aunque la soluci\u00f3n no case con la exportaci\u00f3n (profesores, asignaturas o "
                    "grupos desconocidos, SOLUC anterior a la exportaci\u00f3n, plantilla horaria vac\u00eda)");
  command->add_option("--report", report, "Escribe el informe del horario nuevo y de sus cambios (HTML)");
  return command;
}

ImportOptions ImportArguments::options(files::HostFileSystem& fs) const {
  ImportOptions o;
  // Throws for a school folder that cannot be used, before any other option is converted.
  o.schoolFolder = checkedSchoolFolder(fs, fs.drives(), school);
  // Without --centre the centre stays unset.
  if (*centreOption) o.centre = text::utf8ToCp1252(centre);
  // The dereferences rely on the validators: after a successful parse() every --dni and --hour
  // value has already parsed once, so options() must only be called after that.
  for (const std::string& a : dnis) o.dnis.push_back(*parseTeacherDni(a));
  for (const std::string& a : hours) o.hours.push_back(*parsePeriodTimes(a));
  o.dryRun = dryRun;
  o.force = force;
  // The report path is set only when --report was given with a non-empty value.
  if (!report.empty()) o.reportPath = reportPath(report);
  return o;
}

BatchCommandLine::BatchCommandLine()
    : app_("TransHorvexValencia: intercambio de datos entre MIRSAL y Horvex", kProgramName) {
  speakSpanish(app_);
  // --version leaves parse() through CLI11's exception with code 0, so parse() returns kExitDone
  // after the text is printed.
  app_.set_version_flag("--version", fmt::format("{} {} (TransHorvexValencia)", kProgramName, th::kVersion),
                        "Muestra la versi\u00f3n y termina");
  // Exactly one command is required; a command line without one fails parsing and ends with
  // kExitUsage.
  app_.require_subcommand(1);

  BatchArguments& a = args_;
  a.show = app_.add_subcommand("show", "Muestra una tabla dBase en columnas o como l\u00edneas JSON");
  a.show->add_option("FILE", a.showFile, "Tabla (ruta del sistema o ruta DOS)")->required();
  a.show->add_option("--index", a.showOptions.tag, "Recorre la tabla en el orden de esta etiqueta");
  a.show
      ->add_option("--format", a.showForm,
                   "tabla (columnas, por omisi\u00f3n en un terminal) o json (una l\u00ednea por fila, si no)")
      ->check(CLI::IsMember({"tabla", "json"}));
  a.show->add_option("--rows", a.showOptions.rows, "Filas que se muestran en columnas (20 por omisi\u00f3n)")
      ->check(CLI::NonNegativeNumber);

  a.stage = app_.add_subcommand("stage", "Copia las tablas de MIRSAL a la carpeta de trabajo");
  a.stage->add_option("--school", a.school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();

  a.exportCommand = app_.add_subcommand("export", "Exporta los datos de MIRSAL a las tablas de Horvex en C:\\HXTEMP");
  a.exportCommand->add_option("--school", a.exportSchool, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  a.exportCommand->add_option("--lang", a.language, "Texto del idioma: CASTELLANO o VALENCI\u00c1");

  a.importCommand = a.importArgs.add(app_);
  a.horario = a.horarioArgs.add(app_);
  a.generar = a.generarArgs.add(app_);

  a.help = app_.add_subcommand("help", "Muestra esta ayuda, o la de una orden");
  a.help->add_option("ORDEN", a.helpTopic, "La orden de la que se quiere la ayuda");
}

// CLI11 reads an unknown word where the command goes as a missing command;
// this names it. True when the first argument is such a word.
bool BatchCommandLine::unknownCommand(int argc, const char* const* argv, std::ostream& err) const {
  // Without arguments, or when the first one is an option, the command line is left to CLI11.
  if (argc < 2 || argv[1][0] == '-') return false;
  // An empty filter returns every command, so the word is compared with each command's name
  // exactly.
  const auto commands = app_.get_subcommands({});
  if (std::any_of(commands.begin(), commands.end(), [&](const CLI::App* c) { return c->get_name() == argv[1]; }))
    return false;
  err << kProgramName << ": orden desconocida: " << echoed(argv[1]) << "\nPara ver las \u00f3rdenes: " << kProgramName
      << " help" << std::endl;
  return true;
}

// `transhorvex help [COMMAND]`: the help of the program or of one command.
int BatchCommandLine::showHelp(std::ostream& out, std::ostream& err) {
  const std::string& topic = args_.helpTopic;
  // An empty topic shows the whole program's help, with every command listed.
  if (topic.empty()) {
    // Not app.help(): that would show the help of the selected command, `help`.
    out << app_.get_formatter()->make_help(&app_, kProgramName, CLI::AppFormatMode::Normal);
    return kExitDone;
  }
  // A topic that names no command gets the same message as an unknown command and the usage exit
  // code.
  for (const CLI::App* sub : app_.get_subcommands({}))
    if (sub->get_name() == topic) {
      out << sub->help(kProgramName);
      return kExitDone;
    }
  err << kProgramName << ": orden desconocida: " << echoed(topic) << "\nPara ver las \u00f3rdenes: " << kProgramName
      << " help" << std::endl;
  return kExitUsage;
}

std::optional<int> BatchCommandLine::parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  if (unknownCommand(argc, argv, err)) return kExitUsage;
  try {
    app_.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // app_.exit prints help, the version or the error and returns CLI11's code; 0 (help or
    // version) maps to kExitDone, anything else to kExitUsage.
    const int code = app_.exit(e, out, err);
    return code == 0 ? kExitDone : kExitUsage;
  }
  // The help command is answered here, since CLI11 parses it as an ordinary command.
  if (*args_.help) return showHelp(out, err);
  return std::nullopt;
}

}  // namespace th::cli
