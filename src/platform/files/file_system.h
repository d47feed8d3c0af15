// The file layer: every byte the program reads or writes goes through here.
//
// Paths are program paths: DOS paths in code page 1252 ("C:\HXTEMP\ASIGVALT.DBF",
// "\HORVEX8\MIRSAL.chm" on the current drive). The host implementation also takes
// absolute host paths ("/home/ana/x.dbf", UTF-8) so that the batch command can
// name any file. Names are matched without regard to case; a new file is created
// with its name as written.
//
// Every failure throws FileError (file_error.h) at once; nothing is left in a
// sticky error state.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace th::files {

// How an open file is shared with other openers (this process or another).
// Exclusive takes an operating-system lock that a second exclusive or shared
// open of the same file fails on; Shared takes a lock that only Exclusive
// conflicts with; None takes no lock (plain byte copies).
enum class Share { None, Shared, Exclusive };

// An open file. Move-only by being held in a unique_ptr; the destructor closes
// silently, close() reports.
class File {
 public:
  virtual ~File() = default;

  // Reads up to n bytes at the current position. Returns the number read;
  // 0 means end of file.
  virtual std::size_t read(void* buffer, std::size_t n) = 0;
  // Writes n bytes at the current position. Returns how many were stored; a
  // short count (a full disk) is not an error here, the caller decides.
  virtual std::size_t write(const void* buffer, std::size_t n) = 0;
  virtual void seek(std::uint64_t position) = 0;
  virtual std::uint64_t size() = 0;
  virtual void truncate(std::uint64_t size) = 0;
  // Forces what was written down to the storage device.
  virtual void sync() = 0;
  virtual void close() = 0;
  // The program path this file was opened with.
  virtual const std::string& path() const = 0;

  // Conveniences on top of the primitives.
  // Reads exactly n bytes at position or throws (code 100).
  void readAt(std::uint64_t position, void* buffer, std::size_t n);
  // Writes all n bytes at position or throws (code 101 on a short write).
  void writeAt(std::uint64_t position, const void* buffer, std::size_t n);

  // Copies the rest of source, from its position, to this file's position and
  // returns the bytes stored. It stops at the end of source or after the first
  // short write (a full disk) without an error; a failed read or write throws.
  // This version reads and writes through one buffer of blockSize bytes; a
  // file system that can have the system copy the bytes itself overrides it.
  virtual std::uint64_t copyFrom(File& source, std::size_t blockSize);
};

// Who besides a file's owner may use it, where the system keeps that in
// permission bits (POSIX): a limit that a new file or folder is created
// within. The owner's own bits stay the system's default (the owner must go
// on reading and writing what it made). On Windows a new file or folder
// takes the access list of the folder it is made in, as every program's
// does, and a limit is ignored.
struct Permissions {
  // The group's and others' bits (mode & 077) that may be set.
  std::uint32_t bits = 077;
  // The group the group bits are meant for: a file that belongs to another
  // group, and cannot be given this one, gets none of them. nullopt: any.
  std::optional<std::uint32_t> group;

  // No limit at all.
  static Permissions any() { return {}; }
  // Nobody but the owner.
  static Permissions ownerOnly() { return {0, std::nullopt}; }
  // What this and other both allow.
  Permissions narrowedTo(const Permissions& other) const;
  bool operator==(const Permissions&) const = default;
};

enum class EntryKind { File, Directory };
struct DirEntry {
  std::string name;  // as stored, code page 1252
  EntryKind kind;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Opens an existing file for reading.
  virtual std::unique_ptr<File> openRead(const std::string& path, Share share = Share::None) = 0;
  // Opens an existing file for reading and writing.
  virtual std::unique_ptr<File> openReadWrite(const std::string& path, Share share = Share::None) = 0;
  // Creates a file, or truncates an existing one to zero length, for reading and writing.
  // The file allows others at most `atMost`: a new one is made so, an
  // existing one is narrowed to it before anything is written (refused with 5
  // when that cannot be done).
  virtual std::unique_ptr<File> create(const std::string& path, Share share = Share::None,
                                       const Permissions& atMost = Permissions::any()) = 0;

  virtual bool fileExists(const std::string& path) = 0;
  virtual bool directoryExists(const std::string& path) = 0;
  // Creates the folder and any missing parent, each folder it makes allowing
  // others at most `atMost` (folders that exist are left as they are).
  // Throws on failure.
  virtual void createDirectories(const std::string& path, const Permissions& atMost = Permissions::any()) = 0;
  // Deletes a file. Returns false when it did not exist or could not be deleted.
  virtual bool remove(const std::string& path) = 0;
  // Deletes an empty folder. Returns false when it did not exist, was not
  // empty or could not be deleted.
  virtual bool removeDirectory(const std::string& path) = 0;
  // Renames a file, replacing the target atomically where the system allows.
  // Refuses when another opener holds either file (32 for an open of this
  // program, 5 for a lock of another program) or the target is read-only (5).
  virtual void rename(const std::string& from, const std::string& to) = 0;
  // rename(), for a file that takes the place of another: when `to` exists,
  // `from` first gets its permissions and owner (the owner where the process
  // may set it), so the replaced file's readers keep their access. A system
  // whose rename already keeps the replaced file's attributes (ReplaceFileW)
  // need not override it.
  virtual void replace(const std::string& from, const std::string& to) { rename(from, to); }
  virtual std::vector<DirEntry> list(const std::string& directory) = 0;
  // True when both paths name the same existing file or folder (other spelling,
  // other letter case, a link).
  virtual bool sameFile(const std::string& a, const std::string& b) = 0;
  // Forces a folder's entries (after renames) down to the storage device.
  virtual void syncDirectory(const std::string& directory) = 0;
  // True when the path's last name is a symbolic link (POSIX). Replacing such
  // a name by a rename would put a plain file in place of the link.
  virtual bool isLink(const std::string& path) {
    (void)path;
    return false;
  }
  // What an existing file or folder allows others; nullopt when it is
  // missing or the system keeps no permission bits (Windows, memory).
  virtual std::optional<Permissions> permissions(const std::string& path) {
    (void)path;
    return std::nullopt;
  }
  // When a file's bytes last changed, as a number that grows with time and
  // is only compared with another file's; nullopt for a missing file or a
  // file system that cannot tell.
  virtual std::optional<std::int64_t> modifiedTime(const std::string& path) {
    (void)path;
    return std::nullopt;
  }
};

// The file that `path` names, its name matched without regard to case among
// the folder's entries, as every DOS path is: `path` itself when a file of
// that very spelling exists or none matches (a new file is then created as
// written), else `path` with the existing file's name. For host paths, whose
// names the host matches exactly (a profile file beside the program).
std::string existingFileSpelling(FileSystem& fs, const std::string& path);

}  // namespace th::files
