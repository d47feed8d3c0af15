// What the run benchmarks share: a user interface that answers nothing, and a
// scratch Wine prefix whose drive C: holds the benchmark's files.
#pragma once

#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "data/user_interface.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"

namespace th::bench {

class SilentUi : public data::UserInterface {
 public:
  void notice(const std::string&) override {}
  bool confirm(const std::string&) override { return true; }
  void busy(bool) override {}
  bool reviewTeachers(table::Table&) override { return true; }
  void reviewHours(table::Table&) override {}
  void closeMainWindow() override {}
};

// A Wine prefix in the temporary folder, removed at exit.
struct Drive {
  Drive() : prefix(std::filesystem::temp_directory_path() / fmt::format("th-bench-drive-{}", ::getpid())) {
    std::filesystem::create_directories(prefix / "drive_c");
    std::filesystem::create_directories(prefix / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  }
  ~Drive() { std::filesystem::remove_all(prefix); }
  std::filesystem::path host(const std::string& relative) const { return prefix / "drive_c" / relative; }
  std::filesystem::path prefix;
};

inline Drive& drive() {
  static Drive d;
  return d;
}

inline files::HostFileSystem& files() {
  static files::HostFileSystem host{files::DriveMap(drive().prefix.string())};
  return host;
}

}  // namespace th::bench
