// A file system that wraps another one, records its I/O calls and makes a
// chosen one fail: the way tests prove that every failure of the file layer
// reaches the user with its text and leaves what was written in place.
//
// Counted calls: opening or creating a file, read, write, sync, truncate and
// close of a file, rename and replace (both logged as Rename), remove, createDirectories and syncDirectory.
// Queries (fileExists, directoryExists, list, sameFile) and seek/size are
// passed through uncounted.
//
// failAt(n, code): the nth counted call from now throws FileError(code) without
// reaching the wrapped file system; with persist every counted call after it
// fails too (a device that has gone away). remove() reports a fault as false,
// since that is how it reports any failure.
//
// limitWrites(k): from now on the wrapped files receive at most k more bytes;
// the write that crosses the limit stores what fits and returns the short
// count, and every later write throws 101, as a disk that fills up does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::files {

class FaultFileSystem : public FileSystem {
 public:
  enum class Op { Open, Create, Read, Write, Sync, Truncate, Close, Rename, Remove, CreateDirectories, SyncDirectory };
  struct Call {
    Op op;
    std::string path;
    std::size_t requested = 0;  // bytes asked to read or write
    std::size_t done = 0;       // bytes read or stored
    bool failed = false;        // this call was the injected fault
  };

  explicit FaultFileSystem(FileSystem& inner);

  void failAt(long n, int code, bool persist = false);
  void limitWrites(std::uint64_t bytes);
  // Removes the planned fault and write limit and clears the counters and log.
  void reset();

  long calls() const { return calls_; }
  bool faultFired() const { return fired_; }
  const std::vector<Call>& log() const { return log_; }
  // The logged calls of one kind, in order.
  std::vector<Call> log(Op op) const;

  std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) override;
  std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                               const Permissions& atMost = Permissions::any()) override;

  bool fileExists(const std::string& path) override { return inner_.fileExists(path); }
  bool directoryExists(const std::string& path) override { return inner_.directoryExists(path); }
  void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) override;
  bool remove(const std::string& path) override;
  bool removeDirectory(const std::string& path) override;
  void rename(const std::string& from, const std::string& to) override;
  void replace(const std::string& from, const std::string& to) override;
  std::vector<DirEntry> list(const std::string& directory) override { return inner_.list(directory); }
  bool sameFile(const std::string& a, const std::string& b) override { return inner_.sameFile(a, b); }
  std::optional<std::int64_t> modifiedTime(const std::string& path) override { return inner_.modifiedTime(path); }
  std::optional<Permissions> permissions(const std::string& path) override { return inner_.permissions(path); }
  bool isLink(const std::string& path) override { return inner_.isLink(path); }
  void syncDirectory(const std::string& directory) override;

  // Used by the wrapped files: counts and logs one call; throws when it is the
  // planned fault. Returns the log index of the call.
  std::size_t enter(Op op, const std::string& path, std::size_t requested = 0);
  void recordDone(std::size_t index, std::size_t done) { log_[index].done = done; }
  // How many of n bytes the write limit lets through; throws 101 once the
  // limit is used up.
  std::size_t admitWrite(std::size_t n, const std::string& path);

 private:
  FileSystem& inner_;
  long calls_ = 0;
  long failAt_ = 0;
  int code_ = 0;
  bool persist_ = false;
  bool fired_ = false;
  std::optional<std::uint64_t> writeBudget_;
  std::vector<Call> log_;
};

}  // namespace th::files
