/*
 * Runs `horario` and writes the import report. Both build an HTML timetable report, write it
 * through the school's private view of the files and then print where it went, adding the host
 * path when a DOS path maps to a Wine drive. The horario run checks and converts its options to
 * code page 1252 and finishes or undoes an interrupted write-back of the folder before it reads
 * the current timetable.
 */
#include "cli/horario_command.h"

#include <fmt/format.h>

#include <filesystem>
#include <ostream>

#include "cli/commands.h"
#include "cli/school_folder.h"
#include "cli/spanish_parser.h"
#include "data/school_privacy.h"
#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/text/cp1252.h"
#include "platform/text/number_text.h"
#include "report/timetable_report.h"

namespace th::cli {
namespace {

constexpr const char* kWrittenLine = "Informe del horario: {}";
constexpr const char* kNotOnADrive = "--school: la carpeta {} no est\xE1 en ninguna unidad de Wine ({})";
constexpr const char* kBadDni = "--teacher: '{}' no es un DNI (un n\xFAmero entero)";

// The path as given, and for a DOS path the host file it is (UTF-8 both).
void sayWhere(files::FileSystem& fs, const std::string& path, std::ostream& out) {
  if (!files::isDosPath(path)) {
    // The label is formatted with an empty argument, and the path is appended after the
    // conversion: a host path is already UTF-8 and must not be converted again.
    out << text::cp1252ToUtf8(fmt::format(fmt::runtime(kWrittenLine), "")) << path << '\n';
    return;
  }
  // A DOS path is held in code page 1252, so only this form is converted.
  std::string where = text::cp1252ToUtf8(path);
  // Only a host file system knows the drives; on any other file system, or when no drive maps the
  // path, the DOS path is shown alone.
  if (auto* host = dynamic_cast<files::HostFileSystem*>(&fs))
    if (auto hostPath = host->drives().toHost(path)) where += " (" + *hostPath + ")";
  out << text::cp1252ToUtf8(fmt::format(fmt::runtime(kWrittenLine), "")) << where << '\n';
}

}  // namespace

std::string reportPath(const std::string& given) {
  // "informe.html" given in /home/u becomes /home/u/informe.html, while C:\HXTEMP\horario.html is
  // only re-encoded to code page 1252.
  if (files::isDosPath(given)) return text::utf8ToCp1252(given);
  return std::filesystem::absolute(given).lexically_normal().string();
}

CLI::App* HorarioArguments::add(CLI::App& app) {
  auto* command = app.add_subcommand("horario", "Escribe el horario del centro (grupos, profesores y aulas) en HTML");
  command->add_option("--school", school, "Carpeta de datos del centro (C:\\MIRSAL)")->required();
  command->add_option("--out", out, "Archivo HTML del informe (por omisi\u00f3n C:\\HXTEMP\\horario.html)");
  groupOption = command->add_option("--group", group, "Solo el horario de este grupo (c\u00f3digo)");
  teacherOption = command->add_option("--teacher", teacher, "Solo el horario de este profesor (DNI)");
  roomOption = command->add_option("--room", room, "Solo el horario de esta aula (c\u00f3digo)");
  // These exclusions allow at most one focus, so the order of the assignments below never
  // overwrites one with another.
  groupOption->excludes(teacherOption)->excludes(roomOption);
  teacherOption->excludes(roomOption);
  centreOption =
      command->add_option("--centre", centre, "C\u00f3digo del centro (por omisi\u00f3n, el de sus sesiones)");
  command->add_option("--lang", language, "Idioma de las asignaturas: CASTELLANO o VALENCI\u00c1");
  return command;
}

int HorarioArguments::run(files::HostFileSystem& fs, std::ostream& outStream, std::ostream& err) const {
  std::string folder;
  // A path that is too long ends the command with exit code 2 before any conversion.
  if (const auto problem = pathTooLong(school)) {
    err << kProgramName << ": --school: " << *problem << '\n';
    return 2;
  }
  if (files::isDosPath(school)) {
    folder = text::utf8ToCp1252(school);
  } else if (auto dos = fs.drives().toDos(school)) {
    folder = *dos;
  } else {
    err << kProgramName << ": "
        << fmt::format(fmt::runtime(text::cp1252ToUtf8(kNotOnADrive)), echoed(school), fs.drives().winePrefix())
        << '\n';
    return 2;
  }
  report::ReportOptions options;
  options.language = text::utf8ToCp1252(language);
  if (*centreOption) options.centre = text::utf8ToCp1252(centre);
  if (*groupOption) options.focus = report::Focus{report::Owner::Group, text::utf8ToCp1252(group)};
  if (*roomOption) options.focus = report::Focus{report::Owner::Room, text::utf8ToCp1252(room)};
  if (*teacherOption) {
    const auto dni = text::parseInteger(teacher);
    // The number must parse and fit in 32 bits, and the focus key is then its decimal form from
    // to_string, not the text as typed.
    if (!dni || *dni < INT32_MIN || *dni > INT32_MAX) {
      err << kProgramName << ": " << fmt::format(fmt::runtime(text::cp1252ToUtf8(kBadDni)), echoed(teacher)) << '\n';
      return 2;
    }
    options.focus = report::Focus{report::Owner::Teacher, std::to_string(*dni)};
  }
  // This must run before the report reads the folder's tables, so the report never reads the
  // tables while a write-back is half done.
  recoverBeforeReading(fs, folder, err);
  const std::string path = reportPath(out);
  // The report is written through the folder's private view, as its contents come from the
  // school's tables.
  data::PrivateRunFiles privateFs(fs, folder);
  report::writeReportFile(privateFs, path, report::currentTimetableReport(fs, folder, options));
  sayWhere(fs, path, outStream);
  return 0;
}

void writeImportReport(files::FileSystem& fs, files::FileSystem& host, const std::string& path,
                       const std::string& previousFolder, const std::string& centre, std::ostream& out) {
  report::ReportOptions options;
  options.centre = centre;
  // The report compares the rebuilt timetable with the one in previousFolder, and it is written
  // through the run's fs while host only resolves the path that is printed.
  report::writeReportFile(fs, path, report::importReport(fs, previousFolder, options));
  sayWhere(host, path, out);
}

}  // namespace th::cli
