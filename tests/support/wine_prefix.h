// A throw-away Wine prefix for tests of the host file system: a temporary
// folder with dosdevices/c: linked to its drive_c, as Wine lays it out. On
// Windows a temporary folder whose drive_c the drive map takes for drive C:
// (the real drives stay untouched).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#include <process.h>
#else
#include <sys/stat.h>
#endif

#include <atomic>
#include <chrono>

#include <filesystem>
#include <fstream>
#include <string>

namespace th::test {

class WinePrefix {
 public:
  WinePrefix() {
#ifdef _WIN32
    static std::atomic<int> count{0};
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    root_ = std::filesystem::temp_directory_path() /
            ("th-prefix-" + std::to_string(::_getpid()) + "-" + std::to_string(tick) + "-" + std::to_string(++count));
    if (!std::filesystem::create_directory(root_)) throw std::runtime_error("temporary folder exists");
    std::filesystem::create_directories(root_ / "drive_c");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "th-prefix-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    std::filesystem::create_directories(root_ / "drive_c");
    std::filesystem::create_directories(root_ / "dosdevices");
    std::filesystem::create_directory_symlink("../drive_c", root_ / "dosdevices" / "c:");
#endif
  }
  WinePrefix(const WinePrefix&) = delete;
  WinePrefix& operator=(const WinePrefix&) = delete;
  ~WinePrefix() {
    std::error_code ec;
    // Read-only files made by a test must not stop the clean-up.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_, ec)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ec);
    }
    std::filesystem::remove_all(root_, ec);
  }

  // UTF-8, as the drive map takes it.
  std::string prefix() const {
    const auto utf8 = root_.u8string();
    return std::string(utf8.begin(), utf8.end());
  }
  // The real folder behind drive C:.
  std::filesystem::path driveC() const { return root_ / "drive_c"; }
  std::filesystem::path root() const { return root_; }
#ifndef _WIN32
  // Maps another drive letter to target (a link, as winecfg makes).
  void mapDrive(char letter, const std::filesystem::path& target) const {
    std::filesystem::create_directory_symlink(target, root_ / "dosdevices" / (std::string(1, letter) + ":"));
  }
#endif

  static void writeHostFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  static std::string readHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path root_;
};

}  // namespace th::test
