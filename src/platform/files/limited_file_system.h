// A view of another file system in which everything created allows others
// no more than a given limit: each file at most `files`, each folder at most
// `folders` (Permissions, file_system.h). A limit given with a single create
// narrows it further. Everything else passes through unchanged.
//
// The runs work through such a view, made from the school folder's own
// permissions (data/school_privacy.h), so that no copy of the school's data
// is open to more people than the school's tables are.
#pragma once

#include <string>

#include "platform/files/file_system.h"

namespace th::files {

class LimitedFileSystem : public FileSystem {
 public:
  LimitedFileSystem(FileSystem& inner, Permissions files, Permissions folders)
      : inner_(inner), files_(files), folders_(folders) {}

  const Permissions& filesLimit() const { return files_; }
  const Permissions& foldersLimit() const { return folders_; }

  std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) override {
    return inner_.openRead(path, share);
  }
  std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) override {
    return inner_.openReadWrite(path, share);
  }
  std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                               const Permissions& atMost = Permissions::any()) override {
    return inner_.create(path, share, atMost.narrowedTo(files_));
  }
  void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) override {
    inner_.createDirectories(path, atMost.narrowedTo(folders_));
  }

  bool fileExists(const std::string& path) override { return inner_.fileExists(path); }
  bool directoryExists(const std::string& path) override { return inner_.directoryExists(path); }
  bool remove(const std::string& path) override { return inner_.remove(path); }
  bool removeDirectory(const std::string& path) override { return inner_.removeDirectory(path); }
  void rename(const std::string& from, const std::string& to) override { inner_.rename(from, to); }
  void replace(const std::string& from, const std::string& to) override { inner_.replace(from, to); }
  std::vector<DirEntry> list(const std::string& directory) override { return inner_.list(directory); }
  bool sameFile(const std::string& a, const std::string& b) override { return inner_.sameFile(a, b); }
  void syncDirectory(const std::string& directory) override { inner_.syncDirectory(directory); }
  std::optional<Permissions> permissions(const std::string& path) override { return inner_.permissions(path); }
  bool isLink(const std::string& path) override { return inner_.isLink(path); }
  std::optional<std::int64_t> modifiedTime(const std::string& path) override { return inner_.modifiedTime(path); }

 private:
  FileSystem& inner_;
  Permissions files_, folders_;
};

}  // namespace th::files
