// The DOS path parser and the drive map: splits the bytes as a DOS path and
// maps them to a host path and back, on a small Wine prefix made once.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/error.h"
#include "platform/files/dos_path.h"

namespace {

namespace fs = std::filesystem;

// A prefix whose drive C: holds a folder and a file, so paths resolve part of
// the way; other drives are unmapped. Removed when the process ends.
struct Prefix {
  fs::path folder = fs::temp_directory_path() / ("th-fuzz-prefix-" + std::to_string(::getpid()));
  th::files::DriveMap map{made(folder), 'C'};
  ~Prefix() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  static std::string made(const fs::path& prefix) {
    fs::create_directories(prefix / "drive_c" / "MIRSAL");
    std::ofstream(prefix / "drive_c" / "MIRSAL" / "grupos.dbf") << "x";
    fs::create_directories(prefix / "dosdevices");
    std::error_code ignored;
    fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:", ignored);
    return prefix.string();
  }
};

const th::files::DriveMap& driveMap() {
  static const Prefix prefix;
  return prefix.map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  const th::files::DriveMap& map = driveMap();
  try {
    (void)th::files::isDosPath(path);
    (void)th::files::fileNamePart(path);
    if (auto parts = th::files::splitDosPath(path, 'C')) {
      for (const std::string& name : parts->names)
        if (name.empty() || name == "." || name == "..") std::abort();  // the parser's promise
    }
    if (auto host = map.toHost(path)) (void)map.toDos(*host);
    (void)map.toDos(map.winePrefix() + "/dosdevices/c:/" + path);
  } catch (const th::Error&) {
    // A path the file layer refuses, with its message.
  }
  return 0;
}
