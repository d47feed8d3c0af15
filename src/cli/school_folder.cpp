/*
 * Checks the paths and drives given on the command line before any command runs: drive letters are
 * looked up in the Wine drive map, lengths are measured against the system's limits, and the
 * school folder becomes a DOS path in code page 1252. A missing drive C: or an unmapped drive in a
 * path raises SetupError. Each fault in the --school argument raises UsageError naming the
 * argument, shortened when long. checkedSchoolFolder measures the length first, then rejects UNC
 * paths, then resolves the drive, and checks that the folder exists last.
 */
#include "cli/school_folder.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "cli/spanish_parser.h"
#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

bool mapped(const files::DriveMap& drives, char letter) {
  const std::vector<char> letters = drives.drives();
  // The letter is upper-cased before the search, so 'c' and 'C' are looked up alike.
  return std::find(letters.begin(), letters.end(), text::upper(letter)) != letters.end();
}

std::string unmappedDrive(const files::DriveMap& drives, char letter) {
  return fmt::format(
      "la unidad {0}: no est\u00e1 asignada: se busca en {1} (la carpeta de Wine es la de la variable "
      "WINEPREFIX, o ~/.wine si no est\u00e1 definida; cada unidad es un enlace en su carpeta dosdevices, "
      "como los que crea winecfg)",
      text::upper(letter), drives.driveRoot(letter));
}

// The longest path and the longest name in it that the system takes.
#ifdef PATH_MAX
constexpr std::size_t kPathMax = PATH_MAX;
#else
constexpr std::size_t kPathMax = 4096;
#endif
#ifdef NAME_MAX
constexpr std::size_t kNameMax = NAME_MAX;
#else
constexpr std::size_t kNameMax = 255;
#endif

// The argument itself, or its start when it is long (UTF-8).
std::string shown(const std::string& argument) { return echoed(argument); }

}  // namespace

std::optional<std::string> pathTooLong(const std::string& path) {
  std::size_t longestName = 0;
  // Each name runs between separators, and the last one ends at the path's end: "C:\AB\XYZ" gives
  // 2, 2 and 3, so the longest is 3. An empty path gives one name of length 0.
  for (std::size_t from = 0; from <= path.size();) {
    const std::size_t end = std::min(path.find_first_of("\\/", from), path.size());
    longestName = std::max(longestName, end - from);
    from = end + 1;
  }
  // PATH_MAX counts the closing null, so the longest path allowed is kPathMax - 1, the figure the
  // message gives.
  if (path.size() < kPathMax && longestName <= kNameMax) return std::nullopt;
  return fmt::format(
      "la ruta {} es m\u00e1s larga de lo que admite el sistema ({} caracteres, con un nombre de {}; como mucho "
      "{}, y {} por nombre)",
      shown(path), path.size(), longestName, kPathMax - 1, kNameMax);
}

void requireDriveC(const files::DriveMap& drives) {
  if (!mapped(drives, 'C')) throw SetupError(unmappedDrive(drives, 'C'));
}

void requireMappedDrive(const files::DriveMap& drives, const std::string& path) {
  // Host paths pass unchecked.
  if (!files::isDosPath(path)) return;
  const auto parts = files::splitDosPath(path, drives.currentDrive());
  // When the path cannot be split, it also passes.
  if (parts && !mapped(drives, parts->drive)) throw SetupError(unmappedDrive(drives, parts->drive));
}

std::string checkedSchoolFolder(files::FileSystem& fs, const files::DriveMap& drives, const std::string& argument) {
  if (argument.empty()) throw UsageError("--school: falta la carpeta");
  if (const auto problem = pathTooLong(argument)) throw UsageError("--school: " + *problem);
  if (argument.starts_with("\\\\"))
    throw UsageError(fmt::format(
        "--school: {} es una ruta de red (UNC), que no se admite: asigne esa carpeta compartida a una unidad "
        "de Wine y d\u00e9 la carpeta en esa unidad (por ejemplo Q:\\MIRSAL)",
        shown(argument)));
  std::string folder;
  if (files::isDosPath(argument)) {
    // The drive is checked on the converted form that the program uses.
    folder = text::utf8ToCp1252(argument);
    const auto parts = files::splitDosPath(folder, drives.currentDrive());
    if (parts && !mapped(drives, parts->drive))
      throw UsageError(fmt::format("--school: {}: {}", shown(argument), unmappedDrive(drives, parts->drive)));
  } else {
    // A host path becomes the DOS path of the mapped drive that holds it, or nothing when no drive
    // holds it.
    const std::optional<std::string> dos = drives.toDos(argument);
    if (!dos)
      throw UsageError(fmt::format("--school: la carpeta {} no est\u00e1 en ninguna unidad de Wine ({})",
                                   shown(argument), drives.winePrefix()));
    folder = *dos;
  }
  // Existence is checked on the DOS form, the one that the commands open.
  if (!fs.directoryExists(folder)) throw UsageError(fmt::format("--school: la carpeta {} no existe", shown(argument)));
  return folder;
}

}  // namespace th::cli
