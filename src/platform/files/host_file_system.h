// The file layer over the host's file system: POSIX (host_file_system.cpp)
// on Linux, the Windows API (host_file_system_win32.cpp) on Windows, where
// DOS paths are the system's own (the rules below are Windows' there, and
// host paths are Windows paths, UTF-8). What follows is the POSIX build.
//
// DOS paths go through the drive map (each existing name matched without
// regard to case, new names created as written); absolute host paths ("/...")
// and relative ones are used as given (UTF-8).
//
// Windows behaviour kept on purpose, because the programs sharing these files
// run under Wine and rely on it:
// - a file whose write permission bits are all off is read-only (the DOS
//   attribute, as Wine maps it): opening it for writing fails with 5 and
//   deleting it fails, whoever runs the program;
// - an exclusive opener keeps everybody else out: a second exclusive, shared
//   or plain open, a delete and a rename over it all fail (32 for the opens).
//   The locks are open-file-description byte-range locks (F_OFD_SETLK) over
//   the whole file, so they conflict between two opens within this process,
//   between processes, and with the POSIX byte-range locks of Windows
//   programs under Wine: a file such a program holds locked is refused with
//   5 (access denied) naming it, and it cannot lock a file we hold;
// - a missing folder in the path gives 3, a missing file in an existing folder 2.
#pragma once

#include "platform/files/dos_path.h"
#include "platform/files/file_system.h"

struct stat;

namespace th::files {

class HostFileSystem : public FileSystem {
 public:
  explicit HostFileSystem(DriveMap drives);

  std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                               const Permissions& atMost = Permissions::any()) override;

  bool fileExists(const std::string& path) override;
  bool directoryExists(const std::string& path) override;
  void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) override;
  bool remove(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  void replace(const std::string& from, const std::string& to) override;
  std::vector<DirEntry> list(const std::string& directory) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  void syncDirectory(const std::string& directory) override;
  bool isLink(const std::string& path) override;
  // The group's and others' mode bits and the group (POSIX); nullopt on Windows.
  std::optional<Permissions> permissions(const std::string& path) override;
  // Nanoseconds since the epoch of the file's last modification.
  std::optional<std::int64_t> modifiedTime(const std::string& path) override;

  // The host path a program path names. Throws FileError 3 for a DOS path on
  // a drive without a mapping.
  std::string hostPath(const std::string& path) const;
  const DriveMap& drives() const { return drives_; }

 private:
  enum class Mode { Read, ReadWrite, Create };
  std::unique_ptr<File> open(const std::string& path, Mode mode, Share share,
                             const Permissions& atMost = Permissions::any());
  void move(const std::string& from, const std::string& to, bool keepTargetOwnership);
  static void giveOwnership(const std::string& host, const std::string& path, const struct stat& target);

  DriveMap drives_;
};

}  // namespace th::files
