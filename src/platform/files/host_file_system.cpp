#include "platform/files/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"

namespace th::files {

namespace {

bool statPath(const std::string& host, struct stat& st) { return ::stat(host.c_str(), &st) == 0; }

bool isDirectory(const std::string& host) {
  struct stat st {};
  return statPath(host, st) && S_ISDIR(st.st_mode);
}

// The DOS read-only attribute, as Wine keeps it: no write permission bit at all.
bool isReadOnly(const struct stat& st) { return S_ISREG(st.st_mode) && (st.st_mode & 0222) == 0; }

std::string parentOf(const std::string& host) {
  const auto slash = host.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : host.substr(0, slash);
}

// POSIX says ENOENT both for a missing file and for a missing folder on the
// way to it; Windows (and the texts users know) tell them apart.
int errorCode(int err, const std::string& host) {
  if (err == ENOENT && !isDirectory(parentOf(host))) return kPathNotFound;
  return codeFromErrno(err);
}

[[noreturn]] void failWithErrno(const std::string& host, const std::string& path) {
  throw FileError(errorCode(errno, host), path);
}

// Locks are open-file-description byte-range locks (F_OFD_SETLK) over the
// whole file, from offset 0 to the largest one: they conflict with the POSIX
// byte-range locks that Windows programs under Wine take (Wine's LockFile,
// dBase engines' high-offset locks), and between two opens of our own, in
// this process or another, as Windows' sharing does.
struct flock wholeFile(short type) {
  struct flock fl {};
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // to the largest offset, however far the file grows
  return fl;
}

// The code for a lock that conflicts with ours: another open of this program
// (an open-file-description lock, reported with pid -1) is a sharing
// violation as on Windows; a lock another program took on the file (a
// classic POSIX lock, Wine's among them) is refused as access denied.
int conflictCode(pid_t holder) { return holder == -1 ? kSharingViolation : kAccessDenied; }

// 0 when nobody else holds a lock that conflicts with a lock of `type` over
// the whole file; otherwise the code to refuse with.
int lockConflict(int fd, short type) {
  struct flock fl = wholeFile(type);
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return 0;  // a file system without locks: nothing to respect
  return fl.l_type == F_UNLCK ? 0 : conflictCode(fl.l_pid);
}

// Before a file is deleted or replaced by a rename: 0 when nobody else holds
// any lock on it (a write-lock probe meets read and write locks alike).
int lockConflict(const std::string& host, short type) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return 0;
  const int code = lockConflict(fd, type);
  ::close(fd);
  return code;
}

class HostFile final : public File {
 public:
  // writable false: the file was opened for reading, even when its
  // descriptor allows writing (to hold an exclusive lock).
  HostFile(int fd, std::string path, bool writable) : fd_(fd), path_(std::move(path)), writable_(writable) {}
  HostFile(const HostFile&) = delete;
  HostFile& operator=(const HostFile&) = delete;
  ~HostFile() override {
    if (fd_ >= 0) ::close(fd_);
  }

  std::size_t read(void* buffer, std::size_t n) override {
    checkOpen();
    for (;;) {
      const ssize_t got = ::read(fd_, buffer, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) fail();
    }
  }

  std::size_t write(const void* buffer, std::size_t n) override {
    checkWritable();
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
      const ssize_t put = ::write(fd_, bytes + done, n - done);
      if (put > 0) {
        done += static_cast<std::size_t>(put);
      } else if (put < 0 && errno == EINTR) {
        continue;
      } else if (put == 0 || done > 0) {
        // Some bytes are stored: report the short count; the cause shows
        // again on the next write, which stores nothing and throws.
        break;
      } else {
        fail();
      }
    }
    return done;
  }

  void seek(std::uint64_t position) override {
    checkOpen();
    if (::lseek(fd_, static_cast<off_t>(position), SEEK_SET) < 0) fail();
  }

  std::uint64_t size() override {
    checkOpen();
    struct stat st {};
    if (::fstat(fd_, &st) != 0) fail();
    return static_cast<std::uint64_t>(st.st_size);
  }

  void truncate(std::uint64_t size) override {
    checkWritable();
    int r;
    do {
      r = ::ftruncate(fd_, static_cast<off_t>(size));
    } while (r != 0 && errno == EINTR);
    if (r != 0) fail();
  }

  void sync() override {
    checkOpen();
    if (::fsync(fd_) != 0) fail();
  }

  void close() override {
    checkOpen();
    const int fd = fd_;
    fd_ = -1;
    // Not retried on EINTR: Linux has released the descriptor already, and a
    // retry could close one that another thread has just been given.
    if (::close(fd) != 0 && errno != EINTR) fail();
  }

  const std::string& path() const override { return path_; }

  // Between two host files the kernel copies the bytes itself (no trip
  // through a buffer of ours, and on some file systems no copy at all until
  // one side changes). Whatever it cannot do, from the start or part way, the
  // buffered copy does from where it stopped: the bytes stored are the same,
  // and a failure throws from the read or the write that meets it, naming
  // that file.
  std::uint64_t copyFrom(File& source, std::size_t blockSize) override {
    auto* host = dynamic_cast<HostFile*>(&source);
    if (!host || fd_ < 0 || host->fd_ < 0) return File::copyFrom(source, blockSize);
    constexpr std::size_t kChunk = std::size_t(1) << 30;
    std::uint64_t stored = 0;
    for (;;) {
      const ssize_t n = ::copy_file_range(host->fd_, nullptr, fd_, nullptr, kChunk, 0);
      if (n > 0) {
        stored += static_cast<std::uint64_t>(n);
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n == 0 && stored > 0) {
        return stored;  // the end of the source
      } else {
        // An error, or nothing copied at all: some files (those of /proc)
        // read as empty to the kernel's copy but not to read().
        return stored + File::copyFrom(source, blockSize);
      }
    }
  }

 private:
  void checkOpen() const {
    if (fd_ < 0) throw FileError(kFileNotOpen, path_);
  }
  // Writing through a handle opened for reading is refused as Windows does.
  void checkWritable() const {
    checkOpen();
    if (!writable_) throw FileError(kAccessDenied, path_);
  }
  // EBADF on an open descriptor means it was opened for reading only, which
  // Windows reports as access denied.
  [[noreturn]] void fail() const { throw FileError(errno == EBADF ? kAccessDenied : codeFromErrno(errno), path_); }

  int fd_;
  std::string path_;
  bool writable_;
};

// Takes the lock of share on fd: a write lock for Exclusive (a read lock when
// the file could only be opened for reading), a read lock for Shared, which
// only a writer's lock conflicts with. Share::None takes nothing and only
// checks that nobody holds a write lock, as a plain open fails on Windows
// when another opener denies it.
void lock(int fd, Share share, bool writable, const std::string& path) {
  if (share == Share::None) {
    if (const int code = lockConflict(fd, F_RDLCK)) throw FileError(code, path, true);
    return;
  }
  const short type = share == Share::Exclusive && writable ? F_WRLCK : F_RDLCK;
  struct flock fl = wholeFile(type);
  int r;
  do {
    r = ::fcntl(fd, F_OFD_SETLK, &fl);
  } while (r != 0 && errno == EINTR);
  if (r == 0) return;
  if (errno != EAGAIN && errno != EACCES) throw FileError(codeFromErrno(errno), path);
  const int code = lockConflict(fd, type);
  throw FileError(code != 0 ? code : kSharingViolation, path, true);
}

}  // namespace

HostFileSystem::HostFileSystem(DriveMap drives) : drives_(std::move(drives)) {}

std::string HostFileSystem::hostPath(const std::string& path) const {
  if (path.empty()) throw FileError(kPathNotFound, path);
  if (path[0] == '/' || !isDosPath(path)) return path;
  auto host = drives_.toHost(path);
  if (!host) throw FileError(kPathNotFound, path);
  return *host;
}

namespace {

int openDescriptor(const std::string& host, int flags, mode_t mode = 0666) {
  int fd;
  do {
    fd = ::open(host.c_str(), flags, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The mode a new file or folder is asked for: the default, less what others
// may not have (the process's umask takes its share as usual).
mode_t modeWithin(mode_t usual, const Permissions& atMost) { return usual & (07700 | atMost.bits); }

// Narrows what an existing file or folder allows others to atMost. Group bits
// meant for another group go, unless the file can be given that group. Returns
// false when the file cannot be narrowed (it belongs to somebody else).
bool narrow(int fd, const struct stat& st, const Permissions& atMost) {
  mode_t mode = st.st_mode & 07777;
  mode_t allowed = mode & ~(077 & ~mode_t(atMost.bits));
  if ((allowed & 070) != 0 && atMost.group && st.st_gid != gid_t(*atMost.group) &&
      ::fchown(fd, static_cast<uid_t>(-1), gid_t(*atMost.group)) != 0)
    allowed &= ~mode_t(070);
  return allowed == mode || ::fchmod(fd, allowed) == 0;
}

bool narrowPath(const std::string& host, const Permissions& atMost) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  const bool done = ::fstat(fd, &st) == 0 && narrow(fd, st, atMost);
  ::close(fd);
  return done;
}

}  // namespace

std::unique_ptr<File> HostFileSystem::open(const std::string& path, Mode mode, Share share, const Permissions& atMost) {
  const std::string host = hostPath(path);
  int flags = O_CLOEXEC | (mode == Mode::Read ? O_RDONLY : O_RDWR);
  // No O_TRUNC: the file is emptied only once the lock shows nobody else
  // holds it, so an exclusive opener's data is never destroyed.
  if (mode == Mode::Create) flags |= O_CREAT;
  int fd = -1;
  bool lockWritable = mode != Mode::Read;
  // A write lock needs a descriptor open for writing: an exclusive reader
  // opens one when it may, and falls back to a read lock when it may not.
  if (mode == Mode::Read && share == Share::Exclusive) {
    fd = openDescriptor(host, O_CLOEXEC | O_RDWR);
    lockWritable = fd >= 0;
  }
  if (fd < 0) fd = openDescriptor(host, flags, modeWithin(0666, atMost));
  if (fd < 0) failWithErrno(host, path);
  auto file = std::make_unique<HostFile>(fd, path, mode != Mode::Read);

  struct stat st {};
  if (::fstat(fd, &st) != 0) failWithErrno(host, path);
  if (S_ISDIR(st.st_mode)) throw FileError(kAccessDenied, path);
  if (mode != Mode::Read && isReadOnly(st)) throw FileError(kAccessDenied, path);
  lock(fd, share, lockWritable, path);
  if (mode == Mode::Create) {
    // Before a byte is written: a file made earlier, or by an older version,
    // must not go on showing others what this run writes into it.
    if (!narrow(fd, st, atMost)) throw FileError(kAccessDenied, path);
    file->truncate(0);
  }
  return file;
}

std::unique_ptr<File> HostFileSystem::openRead(const std::string& path, Share share) {
  return open(path, Mode::Read, share);
}

std::unique_ptr<File> HostFileSystem::openReadWrite(const std::string& path, Share share) {
  return open(path, Mode::ReadWrite, share);
}

std::unique_ptr<File> HostFileSystem::create(const std::string& path, Share share, const Permissions& atMost) {
  return open(path, Mode::Create, share, atMost);
}

bool HostFileSystem::isLink(const std::string& path) {
  struct stat st {};
  try {
    return ::lstat(hostPath(path).c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  } catch (const FileError&) {
    return false;
  }
}

std::optional<Permissions> HostFileSystem::permissions(const std::string& path) {
  struct stat st {};
  try {
    if (!statPath(hostPath(path), st)) return std::nullopt;
  } catch (const FileError&) {
    return std::nullopt;
  }
  return Permissions{std::uint32_t(st.st_mode & 077), std::uint32_t(st.st_gid)};
}

bool HostFileSystem::fileExists(const std::string& path) {
  struct stat st {};
  try {
    return statPath(hostPath(path), st) && !S_ISDIR(st.st_mode);
  } catch (const FileError&) {
    return false;
  }
}

std::optional<std::int64_t> HostFileSystem::modifiedTime(const std::string& path) {
  struct stat st {};
  try {
    if (!statPath(hostPath(path), st) || S_ISDIR(st.st_mode)) return std::nullopt;
  } catch (const FileError&) {
    return std::nullopt;
  }
  return std::int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
}

bool HostFileSystem::directoryExists(const std::string& path) {
  try {
    return isDirectory(hostPath(path));
  } catch (const FileError&) {
    return false;
  }
}

void HostFileSystem::createDirectories(const std::string& path, const Permissions& atMost) {
  const std::string host = hostPath(path);
  // Each prefix ending before a '/' (and the whole path) is one folder level.
  for (std::size_t end = host.find('/', 1);; end = host.find('/', end + 1)) {
    const std::string level = host.substr(0, end);
    struct stat st {};
    if (statPath(level, st)) {
      if (!S_ISDIR(st.st_mode)) throw FileError(kPathNotFound, path);
    } else if (::mkdir(level.c_str(), modeWithin(0777, atMost)) == 0) {
      // A folder inherits a set-group-id parent's group, which may not be
      // the one its group bits are meant for.
      if (atMost.group && !narrowPath(level, atMost)) throw FileError(kAccessDenied, path);
    } else if (errno != EEXIST) {
      failWithErrno(level, path);
    }
    if (end == std::string::npos) break;
  }
}

bool HostFileSystem::remove(const std::string& path) {
  std::string host;
  try {
    host = hostPath(path);
  } catch (const FileError&) {
    return false;
  }
  struct stat st {};
  if (!statPath(host, st) || S_ISDIR(st.st_mode) || isReadOnly(st)) return false;
  if (lockConflict(host, F_RDLCK) != 0) return false;  // a writer's lock, as an exclusive opener's
  return ::unlink(host.c_str()) == 0;
}

bool HostFileSystem::removeDirectory(const std::string& path) {
  std::string host;
  try {
    host = hostPath(path);
  } catch (const FileError&) {
    return false;
  }
  return ::rmdir(host.c_str()) == 0;
}

void HostFileSystem::rename(const std::string& from, const std::string& to) { move(from, to, false); }

void HostFileSystem::replace(const std::string& from, const std::string& to) { move(from, to, true); }

// Any lock on either file keeps it in place: a rename would pull the file
// from under its holder, who would go on reading and writing a file that no
// longer has its name.
void HostFileSystem::move(const std::string& from, const std::string& to, bool keepTargetOwnership) {
  const std::string hostFrom = hostPath(from);
  const std::string hostTo = hostPath(to);
  struct stat st {};
  if (!statPath(hostFrom, st)) failWithErrno(hostFrom, from);
  if (const int code = lockConflict(hostFrom, F_WRLCK)) throw FileError(code, from, true);
  if (statPath(hostTo, st)) {
    if (S_ISDIR(st.st_mode) || isReadOnly(st)) throw FileError(kAccessDenied, to);
    if (const int code = lockConflict(hostTo, F_WRLCK)) throw FileError(code, to, true);
    if (keepTargetOwnership) giveOwnership(hostFrom, from, st);
  }
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) failWithErrno(hostTo, to);
}

// The owner first (changing it may clear the set-id bits), then the mode.
// Only the superuser may give a file away: anyone else keeps the owner and,
// where they belong to it, still sets the group.
void HostFileSystem::giveOwnership(const std::string& host, const std::string& path, const struct stat& target) {
  struct stat own {};
  if (!statPath(host, own)) failWithErrno(host, path);
  if ((own.st_uid != target.st_uid || own.st_gid != target.st_gid) &&
      ::chown(host.c_str(), target.st_uid, target.st_gid) != 0) {
    if (errno != EPERM) failWithErrno(host, path);
    if (own.st_gid != target.st_gid && ::chown(host.c_str(), static_cast<uid_t>(-1), target.st_gid) != 0 &&
        errno != EPERM)
      failWithErrno(host, path);
  }
  if (::chmod(host.c_str(), target.st_mode & 07777) != 0) failWithErrno(host, path);
}

std::vector<DirEntry> HostFileSystem::list(const std::string& directory) {
  const std::string host = hostPath(directory);
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(host.c_str()), ::closedir);
  if (!dir) {
    // A folder that is not there is a path that is not found.
    throw FileError(errno == ENOENT ? kPathNotFound : codeFromErrno(errno), directory);
  }
  std::vector<DirEntry> entries;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    if (!statPath(std::string(host).append("/").append(name), st)) continue;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) continue;
    entries.push_back({text::utf8ToCp1252(name), S_ISDIR(st.st_mode) ? EntryKind::Directory : EntryKind::File});
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& x, const DirEntry& y) { return x.name < y.name; });
  return entries;
}

bool HostFileSystem::sameFile(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  try {
    if (!statPath(hostPath(a), sa) || !statPath(hostPath(b), sb)) return false;
  } catch (const FileError&) {
    return false;
  }
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void HostFileSystem::syncDirectory(const std::string& directory) {
  const std::string host = hostPath(directory);
  const int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw FileError(errno == ENOENT ? kPathNotFound : codeFromErrno(errno), directory);
  const int r = ::fsync(fd);
  const int err = errno;
  ::close(fd);
  if (r != 0) throw FileError(codeFromErrno(err), directory);
}

}  // namespace th::files
