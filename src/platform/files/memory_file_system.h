// The file layer in memory: a tree of DOS paths for tests.
//
// Same rules and error codes as the host file system: names matched without
// regard to case and stored as written; every drive letter has an (initially
// empty) root; a missing file gives 2, a missing folder on the way 3; locks
// conflict as they do there (an exclusive opener keeps every other open, a
// delete and a rename over it out); a read-only file cannot be opened for
// writing (5) nor deleted. An open file keeps its bytes even when its name is
// deleted or replaced, as on POSIX.
#pragma once

#include <map>

#include "platform/files/file_system.h"

namespace th::files {

class MemoryFileSystem : public FileSystem {
 public:
  // currentDrive: the drive that "\FOLDER\FILE" paths lie on.
  explicit MemoryFileSystem(char currentDrive = 'C');
  ~MemoryFileSystem() override;

  std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) override;
  // Memory files keep no permissions: a limit changes nothing.
  std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                               const Permissions& atMost = Permissions::any()) override;

  bool fileExists(const std::string& path) override;
  bool directoryExists(const std::string& path) override;
  void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) override;
  bool remove(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  std::vector<DirEntry> list(const std::string& directory) override;
  bool sameFile(const std::string& a, const std::string& b) override;
  void syncDirectory(const std::string& directory) override;
  // A counter shared by every memory file system, advanced by each create,
  // write and truncate: later changes have larger times.
  std::optional<std::int64_t> modifiedTime(const std::string& path) override;

  // Test conveniences. contents() throws FileError 2 (3) for a missing file
  // (folder); put() creates the file and any missing folder, replacing what
  // was there.
  std::string contents(const std::string& path);
  void put(const std::string& path, const std::string& bytes);
  void setReadOnly(const std::string& path, bool readOnly);

  struct Node;
  struct Inode;
  struct Location;

 private:
  enum class Mode { Read, ReadWrite, Create };
  std::unique_ptr<File> open(const std::string& path, Mode mode, Share share);
  Node& root(char drive);
  Location locate(const std::string& path);

  char current_;
  std::map<char, std::unique_ptr<Node>> drives_;
};

}  // namespace th::files
