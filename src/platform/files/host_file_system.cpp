#include "platform/files/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// True when another opener holds the file exclusively. A shared flock() on a
// descriptor of our own conflicts only with an exclusive one.
bool heldExclusively(int fd) {
  int r;
  do {
    r = ::flock(fd, LOCK_SH | LOCK_NB);
  } while (r != 0 && errno == EINTR);
  if (r != 0) return errno == EWOULDBLOCK;
  ::flock(fd, LOCK_UN);
  return false;
}

bool heldExclusively(const std::string& host) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  const bool held = heldExclusively(fd);
  ::close(fd);
  return held;
}

class HostFile final : public File {
 public:
  HostFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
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
    checkOpen();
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
    checkOpen();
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

 private:
  void checkOpen() const {
    if (fd_ < 0) throw FileError(kFileNotOpen, path_);
  }
  // EBADF on an open descriptor means it was opened for reading only, which
  // Windows reports as access denied.
  [[noreturn]] void fail() const { throw FileError(errno == EBADF ? kAccessDenied : codeFromErrno(errno), path_); }

  int fd_;
  std::string path_;
};

// Takes the lock of share on fd; Share::None only checks that nobody holds
// the file exclusively, as a plain open fails on Windows then.
void lock(int fd, Share share, const std::string& path) {
  if (share == Share::None) {
    if (heldExclusively(fd)) throw FileError(kSharingViolation, path);
    return;
  }
  const int op = (share == Share::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
  int r;
  do {
    r = ::flock(fd, op);
  } while (r != 0 && errno == EINTR);
  if (r != 0) throw FileError(errno == EWOULDBLOCK ? kSharingViolation : codeFromErrno(errno), path);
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

std::unique_ptr<File> HostFileSystem::open(const std::string& path, Mode mode, Share share) {
  const std::string host = hostPath(path);
  int flags = O_CLOEXEC | (mode == Mode::Read ? O_RDONLY : O_RDWR);
  // No O_TRUNC: the file is emptied only once the lock shows nobody else
  // holds it, so an exclusive opener's data is never destroyed.
  if (mode == Mode::Create) flags |= O_CREAT;
  int fd;
  do {
    fd = ::open(host.c_str(), flags, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) failWithErrno(host, path);
  auto file = std::make_unique<HostFile>(fd, path);

  struct stat st {};
  if (::fstat(fd, &st) != 0) failWithErrno(host, path);
  if (S_ISDIR(st.st_mode)) throw FileError(kAccessDenied, path);
  if (mode != Mode::Read && isReadOnly(st)) throw FileError(kAccessDenied, path);
  lock(fd, share, path);
  if (mode == Mode::Create) file->truncate(0);
  return file;
}

std::unique_ptr<File> HostFileSystem::openRead(const std::string& path, Share share) {
  return open(path, Mode::Read, share);
}

std::unique_ptr<File> HostFileSystem::openReadWrite(const std::string& path, Share share) {
  return open(path, Mode::ReadWrite, share);
}

std::unique_ptr<File> HostFileSystem::create(const std::string& path, Share share) {
  return open(path, Mode::Create, share);
}

bool HostFileSystem::fileExists(const std::string& path) {
  struct stat st {};
  try {
    return statPath(hostPath(path), st) && !S_ISDIR(st.st_mode);
  } catch (const FileError&) {
    return false;
  }
}

bool HostFileSystem::directoryExists(const std::string& path) {
  try {
    return isDirectory(hostPath(path));
  } catch (const FileError&) {
    return false;
  }
}

void HostFileSystem::createDirectories(const std::string& path) {
  const std::string host = hostPath(path);
  // Each prefix ending before a '/' (and the whole path) is one folder level.
  for (std::size_t end = host.find('/', 1);; end = host.find('/', end + 1)) {
    const std::string level = host.substr(0, end);
    struct stat st {};
    if (statPath(level, st)) {
      if (!S_ISDIR(st.st_mode)) throw FileError(kPathNotFound, path);
    } else if (::mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) {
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
  if (heldExclusively(host)) return false;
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

void HostFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string hostFrom = hostPath(from);
  const std::string hostTo = hostPath(to);
  struct stat st {};
  if (!statPath(hostFrom, st)) failWithErrno(hostFrom, from);
  if (heldExclusively(hostFrom)) throw FileError(kSharingViolation, from);
  if (statPath(hostTo, st)) {
    if (S_ISDIR(st.st_mode) || isReadOnly(st)) throw FileError(kAccessDenied, to);
    if (heldExclusively(hostTo)) throw FileError(kSharingViolation, to);
  }
  if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) failWithErrno(hostTo, to);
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
  struct stat sa {}, sb {};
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
