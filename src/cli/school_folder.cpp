#include "cli/school_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

bool mapped(const files::DriveMap& drives, char letter) {
  const std::vector<char> letters = drives.drives();
  return std::find(letters.begin(), letters.end(), text::upper(letter)) != letters.end();
}

std::string unmappedDrive(const files::DriveMap& drives, char letter) {
  return fmt::format(
      "la unidad {0}: no est\u00e1 asignada: se busca en {1} (la carpeta de Wine es la de la variable "
      "WINEPREFIX, o ~/.wine si no est\u00e1 definida; cada unidad es un enlace en su carpeta dosdevices, "
      "como los que crea winecfg)",
      text::upper(letter), drives.driveRoot(letter));
}

}  // namespace

void requireDriveC(const files::DriveMap& drives) {
  if (!mapped(drives, 'C')) throw SetupError(unmappedDrive(drives, 'C'));
}

void requireMappedDrive(const files::DriveMap& drives, const std::string& path) {
  if (!files::isDosPath(path)) return;
  const auto parts = files::splitDosPath(path, drives.currentDrive());
  if (parts && !mapped(drives, parts->drive)) throw SetupError(unmappedDrive(drives, parts->drive));
}

std::string checkedSchoolFolder(files::FileSystem& fs, const files::DriveMap& drives, const std::string& argument) {
  if (argument.empty()) throw UsageError("--school: falta la carpeta");
  if (argument.starts_with("\\\\"))
    throw UsageError(fmt::format(
        "--school: {} es una ruta de red (UNC), que no se admite: asigne esa carpeta compartida a una unidad "
        "de Wine y d\u00e9 la carpeta en esa unidad (por ejemplo Q:\\MIRSAL)",
        argument));
  std::string folder;
  if (files::isDosPath(argument)) {
    folder = text::utf8ToCp1252(argument);
    const auto parts = files::splitDosPath(folder, drives.currentDrive());
    if (parts && !mapped(drives, parts->drive))
      throw UsageError(fmt::format("--school: {}: {}", argument, unmappedDrive(drives, parts->drive)));
  } else {
    const std::optional<std::string> dos = drives.toDos(argument);
    if (!dos)
      throw UsageError(fmt::format("--school: la carpeta {} no est\u00e1 en ninguna unidad de Wine ({})", argument,
                                   drives.winePrefix()));
    folder = *dos;
  }
  if (!fs.directoryExists(folder)) throw UsageError(fmt::format("--school: la carpeta {} no existe", argument));
  return folder;
}

}  // namespace th::cli
