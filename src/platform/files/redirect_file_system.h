// A view of another file system in which chosen files live elsewhere.
//
// A path given to redirect() is served from its stand-in: opened, created,
// tested, removed and renamed there; every other path passes through
// unchanged. Paths are compared as DOS paths, without regard to letter case.
// Errors and File::path() name the path as the caller wrote it, so that a
// message names the file the user knows, not its stand-in. list() and the
// folder operations are not redirected.
//
// The export writes its nine tables through such a view, so that each step
// names them where the generator reads them (C:\HXTEMP\ASIGVALT.DBF) while
// they are built aside until all of them are written.
#pragma once

#include <map>
#include <string>

#include "platform/files/file_system.h"

namespace th::files {

class RedirectFileSystem : public FileSystem {
 public:
  explicit RedirectFileSystem(FileSystem& inner);

  void redirect(const std::string& path, const std::string& standIn);
  // Every path passes through again.
  void clear() { standIns_.clear(); }

  std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                               const Permissions& atMost = Permissions::any()) override;

  bool fileExists(const std::string& path) override { return inner_.fileExists(mapped(path)); }
  bool directoryExists(const std::string& path) override { return inner_.directoryExists(path); }
  void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) override {
    inner_.createDirectories(path, atMost);
  }
  bool remove(const std::string& path) override { return inner_.remove(mapped(path)); }
  bool removeDirectory(const std::string& path) override { return inner_.removeDirectory(path); }
  void rename(const std::string& from, const std::string& to) override;
  void replace(const std::string& from, const std::string& to) override;
  std::vector<DirEntry> list(const std::string& directory) override { return inner_.list(directory); }
  bool sameFile(const std::string& a, const std::string& b) override { return inner_.sameFile(mapped(a), mapped(b)); }
  void syncDirectory(const std::string& directory) override { inner_.syncDirectory(directory); }
  std::optional<Permissions> permissions(const std::string& path) override { return inner_.permissions(mapped(path)); }
  bool isLink(const std::string& path) override { return inner_.isLink(mapped(path)); }

  // The stand-in of path, or path itself.
  std::string mapped(const std::string& path) const;

 private:
  FileSystem& inner_;
  std::map<std::string, std::string> standIns_;  // by comparable form of the path
};

}  // namespace th::files
