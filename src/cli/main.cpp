// transhorvex: the batch command.
//   transhorvex show FILE [--index TAG] [--format tabla|json] [--rows N]
//   transhorvex stage --school FOLDER
//   transhorvex export --school FOLDER [--lang TEXT]
//   transhorvex import --school FOLDER [--centre CODE] [--dni ABREV=NUMBER]...
//                      [--hour N=START-END]... [--dry-run] [--force] [--report FILE.html]
//   transhorvex horario --school FOLDER [--out FILE.html] [--group CODE | --teacher DNI | --room CODE]
//   transhorvex generar --school FOLDER [--centre CODE] [--lang TEXT] [--time-limit SECONDS]
//                       [--fet PROGRAM] [--seed N] [--import] [--report FILE.html]
//   transhorvex help [COMMAND]     transhorvex --version
// Exit codes: 0 done; 1 an error of the table or file layer or a conversion,
// no drive C:, or output that could not be written (its text on stderr);
// 2 a bad command line; import only: 3 stopped at the teacher ID review (a
// teacher still without DNI), 4 no SOLUC.DBF, 5 a solution that does not
// match the export, refused without --force; generar only: 6 no complete
// timetable within the time limit (SOLUC.DBF unchanged), 7 data that cannot
// fit the hour template (nothing run, or FET refused it).
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>

#include "cli/batch_parser.h"
#include "cli/commands.h"
#include "cli/generar_command.h"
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

// Runs the parsed command; returns the exit code.
int runCommand(const th::cli::BatchArguments& a) {
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  std::string schoolFolder;  // once checked: errors about the working copy name its file too
  try {
    if (*a.show) {
      th::cli::ShowOptions showOptions = a.showOptions;
      showOptions.form = a.showForm.empty()      ? th::cli::defaultShowForm()
                         : a.showForm == "tabla" ? th::cli::ShowForm::Columns
                                                 : th::cli::ShowForm::Json;
      showOptions.width = th::cli::terminalWidth();
      th::cli::requireMappedDrive(fs.drives(), a.showFile);
      const std::string table = programPath(a.showFile);
      th::cli::recoverBeforeReading(fs, th::cli::folderOf(table), std::cerr);
      th::cli::showTable(fs, table, showOptions, std::cout, std::cerr);
      return finish(th::cli::kExitDone);
    }
    if (*a.horario) return finish(a.horarioArgs.run(fs, std::cout, std::cerr));
    // Every other command works in C:\HXTEMP.
    th::cli::requireDriveC(fs.drives());
    if (*a.importCommand) {
      const th::cli::ImportOptions options = a.importArgs.options(fs);
      schoolFolder = options.schoolFolder;
      return finish(th::cli::importSchool(fs, options, std::cout, std::cerr));
    }
    if (*a.generar) return finish(a.generarArgs.run(fs, std::cout, std::cerr));
    schoolFolder = th::cli::checkedSchoolFolder(fs, fs.drives(), *a.stage ? a.school : a.exportSchool);
    if (*a.stage)
      th::cli::stageWorkingCopy(fs, schoolFolder, std::cout);
    else {
      th::cli::exportSchool(fs, schoolFolder, th::text::utf8ToCp1252(a.language), std::cout);
      th::cli::warnDemand(fs, std::cerr);
    }
  } catch (const th::cli::UsageError& e) {
    return fail(e, th::cli::kExitUsage);
  } catch (const th::cli::SetupError& e) {
    return fail(e, th::cli::kExitError);
  } catch (const th::Error& e) {
    return fail(schoolFolder.empty() ? e
                                     : th::data::namingSchoolFile(
                                           fs, e, schoolFolder, "indique con --school la carpeta de datos del centro"));
  }
  return finish(th::cli::kExitDone);
}

int runProgram(int argc, char** argv) {
  th::text::Utf8Console console(argc, argv);
  std::setlocale(LC_NUMERIC, "");

  th::cli::BatchCommandLine commandLine;
  if (const auto code = commandLine.parse(console.argc(), console.argv(), std::cout, std::cerr)) return finish(*code);
  return runCommand(commandLine.arguments());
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
