// The file layer over the Windows API (the Windows build of HostFileSystem).
//
// Windows itself keeps the rules the POSIX build imitates: names are matched
// without regard to case by the system, the read-only attribute refuses writes
// and deletes, a missing folder gives 3 and a missing file 2. Sharing is the
// system's too: an exclusive open shares nothing, a shared open shares reading
// and writing (as a dBase engine opens a table it shares), a plain byte copy
// shares everything. An exclusive opener also locks the whole file with
// LockFileEx, so that programs which only look at byte-range locks (Linux
// programs beside Wine, which sees such locks as POSIX locks) stay out too.
#include <windows.h>

#include <algorithm>

#include "platform/files/file_error.h"
#include "platform/files/host_file_system.h"
#include "platform/files/wide_text_win32.h"
#include "platform/files/windows_error.h"
#include "platform/text/cp1252.h"

namespace th::files {

namespace {

using win32::utf8FromWide;
using win32::wideFromUtf8;

int lastCode() { return codeFromWindowsError(::GetLastError()); }

DWORD attributesOf(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()); }

bool isDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}
bool isFile(DWORD attributes) { return attributes != INVALID_FILE_ATTRIBUTES && !isDirectory(attributes); }
bool isReadOnly(DWORD attributes) { return isFile(attributes) && (attributes & FILE_ATTRIBUTE_READONLY) != 0; }

DWORD shareMode(Share share) {
  switch (share) {
    case Share::Exclusive: return 0;
    case Share::Shared: return FILE_SHARE_READ | FILE_SHARE_WRITE;
    case Share::None: break;
  }
  return FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
}

// The whole file, as far as a range can reach: dBase engines lock bytes far
// past the end of a table, and those must conflict too.
bool lockWholeFile(HANDLE handle, DWORD flags) {
  OVERLAPPED at{};
  return ::LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at) != 0;
}
void unlockWholeFile(HANDLE handle) {
  OVERLAPPED at{};
  ::UnlockFileEx(handle, 0, MAXDWORD, MAXDWORD, &at);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : h_(h) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (valid()) ::CloseHandle(h_);
  }
  bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return h_; }

 private:
  HANDLE h_;
};

class Win32File final : public File {
 public:
  Win32File(HANDLE handle, std::string path) : handle_(handle), path_(std::move(path)) {}
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;
  ~Win32File() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

  std::size_t read(void* buffer, std::size_t n) override {
    checkOpen();
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
    if (!::ReadFile(handle_, buffer, want, &got, nullptr)) {
      if (::GetLastError() == ERROR_HANDLE_EOF) return 0;
      fail();
    }
    return got;
  }

  std::size_t write(const void* buffer, std::size_t n) override {
    checkOpen();
    const auto* bytes = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < n) {
      DWORD put = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(n - done, 1u << 30));
      const bool ok = ::WriteFile(handle_, bytes + done, chunk, &put, nullptr) != 0;
      done += put;
      if (ok && put > 0) continue;
      // Some bytes are stored: report the short count; the cause shows again
      // on the next write, which stores nothing and throws.
      if (ok || done > 0) break;
      fail();
    }
    return done;
  }

  void seek(std::uint64_t position) override {
    checkOpen();
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!::SetFilePointerEx(handle_, to, nullptr, FILE_BEGIN)) fail();
  }

  std::uint64_t size() override {
    checkOpen();
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(handle_, &size)) fail();
    return static_cast<std::uint64_t>(size.QuadPart);
  }

  // Sets the end of file without moving the position, as ftruncate does.
  void truncate(std::uint64_t size) override {
    checkOpen();
    FILE_END_OF_FILE_INFO end;
    end.EndOfFile.QuadPart = static_cast<LONGLONG>(size);
    if (!::SetFileInformationByHandle(handle_, FileEndOfFileInfo, &end, sizeof end)) fail();
  }

  void sync() override {
    checkOpen();
    if (::FlushFileBuffers(handle_)) return;
    // Windows flushes only through a handle that may write: a file opened
    // for reading (a table written by an earlier handle) is flushed through
    // a writing handle to the same file.
    if (::GetLastError() != ERROR_ACCESS_DENIED) fail();
    const Handle writer(
        ::ReOpenFile(handle_, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, 0));
    if (!writer.valid() || !::FlushFileBuffers(writer.get())) fail();
  }

  void close() override {
    checkOpen();
    const HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    if (!::CloseHandle(handle)) fail();
  }

  const std::string& path() const override { return path_; }

 private:
  void checkOpen() const {
    if (handle_ == INVALID_HANDLE_VALUE) throw FileError(kFileNotOpen, path_);
  }
  [[noreturn]] void fail() const { throw FileError(lastCode(), path_); }

  HANDLE handle_;
  std::string path_;
};

// Why another opener keeps us from replacing or deleting the file at host: it
// has it open without sharing deletes (32), or it holds a byte range of it
// locked (33). 0 when nothing stands in the way or the file is not there.
int heldBy(const std::wstring& host) {
  Handle probe(::CreateFileW(host.c_str(), GENERIC_READ | DELETE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!probe.valid()) return ::GetLastError() == ERROR_SHARING_VIOLATION ? kSharingViolation : 0;
  if (!lockWholeFile(probe.get(), LOCKFILE_EXCLUSIVE_LOCK)) {
    return ::GetLastError() == ERROR_LOCK_VIOLATION ? kLockViolation : 0;
  }
  unlockWholeFile(probe.get());
  return 0;
}

}  // namespace

HostFileSystem::HostFileSystem(DriveMap drives) : drives_(std::move(drives)) {}

std::string HostFileSystem::hostPath(const std::string& path) const {
  if (path.empty()) throw FileError(kPathNotFound, path);
  // A network path (\\server\share\...) and a relative path go to the system
  // as they are.
  if (path.starts_with("\\\\") || !isDosPath(path)) return text::cp1252ToUtf8(path);
  auto host = drives_.toHost(path);
  if (!host) throw FileError(kPathNotFound, path);
  return *host;
}

std::unique_ptr<File> HostFileSystem::open(const std::string& path, Mode mode, Share share, const Permissions&) {
  const std::wstring host = wideFromUtf8(hostPath(path));
  // Windows refuses to write a read-only file itself; Wine run as root does
  // not, so the attribute is checked here too.
  if (mode != Mode::Read && isReadOnly(attributesOf(host))) throw FileError(kAccessDenied, path);
  const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // OPEN_ALWAYS and an explicit truncation rather than CREATE_ALWAYS: the
  // sharing check comes first, so an exclusive opener's data is never lost,
  // and the attributes of an existing file stay as they were.
  const DWORD disposition = mode == Mode::Create ? OPEN_ALWAYS : OPEN_EXISTING;
  const HANDLE handle =
      ::CreateFileW(host.c_str(), access, shareMode(share), nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw FileError(lastCode(), path);
  auto file = std::make_unique<Win32File>(handle, path);
  if (share == Share::Exclusive && !lockWholeFile(handle, LOCKFILE_EXCLUSIVE_LOCK)) {
    throw FileError(::GetLastError() == ERROR_LOCK_VIOLATION ? kLockViolation : lastCode(), path);
  }
  if (mode == Mode::Create) file->truncate(0);
  return file;
}

std::unique_ptr<File> HostFileSystem::openRead(const std::string& path, Share share) {
  return open(path, Mode::Read, share);
}

std::unique_ptr<File> HostFileSystem::openReadWrite(const std::string& path, Share share) {
  return open(path, Mode::ReadWrite, share);
}

// A new file takes the access list of its folder, as on Windows every
// program's does: the permission limit is for POSIX systems.
std::unique_ptr<File> HostFileSystem::create(const std::string& path, Share share, const Permissions&) {
  return open(path, Mode::Create, share);
}

bool HostFileSystem::fileExists(const std::string& path) {
  try {
    return isFile(attributesOf(wideFromUtf8(hostPath(path))));
  } catch (const FileError&) {
    return false;
  }
}

std::optional<std::int64_t> HostFileSystem::modifiedTime(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  try {
    if (!::GetFileAttributesExW(wideFromUtf8(hostPath(path)).c_str(), GetFileExInfoStandard, &data) ||
        isDirectory(data.dwFileAttributes))
      return std::nullopt;
  } catch (const FileError&) {
    return std::nullopt;
  }
  // 100-nanosecond ticks since 1601: a number that grows with time.
  return (std::int64_t(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// A symbolic link (or another reparse point) in place of the file.
bool HostFileSystem::isLink(const std::string& path) {
  try {
    const DWORD attributes = attributesOf(wideFromUtf8(hostPath(path)));
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
  } catch (const FileError&) {
    return false;
  }
}

// Access on Windows is the folders' access lists, which new files inherit.
std::optional<Permissions> HostFileSystem::permissions(const std::string&) { return std::nullopt; }

bool HostFileSystem::directoryExists(const std::string& path) {
  try {
    return isDirectory(attributesOf(wideFromUtf8(hostPath(path))));
  } catch (const FileError&) {
    return false;
  }
}

void HostFileSystem::createDirectories(const std::string& path, const Permissions&) {
  const std::wstring host = wideFromUtf8(hostPath(path));
  // Each prefix ending before a backslash (and the whole path) is one level;
  // the drive ("C:\") and a network share's root are not created.
  std::size_t start = host.starts_with(L"\\\\") ? host.find(L'\\', host.find(L'\\', 2) + 1) : host.find(L'\\');
  for (std::size_t end = host.find(L'\\', start + 1);; end = host.find(L'\\', end + 1)) {
    const std::wstring level = host.substr(0, end);
    if (!level.empty() && !level.ends_with(L':')) {
      const DWORD attributes = attributesOf(level);
      if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (!isDirectory(attributes)) throw FileError(kPathNotFound, path);
      } else if (!::CreateDirectoryW(level.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        throw FileError(lastCode(), path);
      }
    }
    if (end == std::wstring::npos) break;
  }
}

// Deletes through a handle that shares nothing, so a file anybody has open
// keeps its name and bytes (a plain DeleteFileW would only mark a file that
// another program opened with delete sharing, and under Wine a new file of
// the same name would then be the old one).
bool HostFileSystem::remove(const std::string& path) {
  try {
    const std::wstring host = wideFromUtf8(hostPath(path));
    const DWORD attributes = attributesOf(host);
    if (!isFile(attributes) || isReadOnly(attributes)) return false;
    Handle handle(::CreateFileW(host.c_str(), DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) return false;
    FILE_DISPOSITION_INFO dispose{TRUE};
    return ::SetFileInformationByHandle(handle.get(), FileDispositionInfo, &dispose, sizeof dispose) != 0;
  } catch (const FileError&) {
    return false;
  }
}

bool HostFileSystem::removeDirectory(const std::string& path) {
  try {
    return ::RemoveDirectoryW(wideFromUtf8(hostPath(path)).c_str()) != 0;
  } catch (const FileError&) {
    return false;
  }
}

// Replaces the target in one step with MoveFileExW, written through to the
// disk. A target another program holds (open without sharing deletes, or a
// byte range locked) is refused before anything moves, with the code that
// names the cause: Windows would refuse the first with "access denied" and
// let the second be replaced under the locker. Wine refuses to replace any
// file another process has open, also with "access denied": that is reported
// as the sharing violation it is.
void HostFileSystem::rename(const std::string& from, const std::string& to) {
  const std::wstring hostFrom = wideFromUtf8(hostPath(from));
  const std::wstring hostTo = wideFromUtf8(hostPath(to));
  const DWORD source = attributesOf(hostFrom);
  if (source == INVALID_FILE_ATTRIBUTES) throw FileError(lastCode(), from);
  if (const int held = heldBy(hostFrom)) throw FileError(held, from);
  const DWORD target = attributesOf(hostTo);
  if (target != INVALID_FILE_ATTRIBUTES) {
    if (isDirectory(target) || isReadOnly(target)) throw FileError(kAccessDenied, to);
    if (const int held = heldBy(hostTo)) throw FileError(held, to);
  }
  if (!::MoveFileExW(hostFrom.c_str(), hostTo.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    int code = lastCode();
    if (code == kAccessDenied && target != INVALID_FILE_ATTRIBUTES) code = kSharingViolation;
    throw FileError(code, code == kPathNotFound || target != INVALID_FILE_ATTRIBUTES ? to : from);
  }
}

// The write-back's and the export's replace: the same refusals and the same
// MoveFileExW as rename (Windows keeps the replaced file's attributes itself).
void HostFileSystem::replace(const std::string& from, const std::string& to) { rename(from, to); }

std::vector<DirEntry> HostFileSystem::list(const std::string& directory) {
  std::wstring pattern = wideFromUtf8(hostPath(directory));
  if (!isDirectory(attributesOf(pattern))) throw FileError(kPathNotFound, directory);
  if (!pattern.ends_with(L'\\')) pattern += L'\\';
  pattern += L'*';
  WIN32_FIND_DATAW found;
  const HANDLE search = ::FindFirstFileW(pattern.c_str(), &found);
  std::vector<DirEntry> entries;
  if (search == INVALID_HANDLE_VALUE) {
    if (::GetLastError() == ERROR_FILE_NOT_FOUND) return entries;
    throw FileError(lastCode(), directory);
  }
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entries.push_back({text::utf8ToCp1252(utf8FromWide(name)), folder ? EntryKind::Directory : EntryKind::File});
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  std::sort(entries.begin(), entries.end(), [](const DirEntry& x, const DirEntry& y) { return x.name < y.name; });
  return entries;
}

namespace {

// The volume and file number of a file or folder, which name it whatever the
// spelling or link. False when it cannot be opened.
bool identity(const std::wstring& host, BY_HANDLE_FILE_INFORMATION& info) {
  Handle handle(::CreateFileW(host.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  return handle.valid() && ::GetFileInformationByHandle(handle.get(), &info);
}

}  // namespace

bool HostFileSystem::sameFile(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  try {
    if (!identity(wideFromUtf8(hostPath(a)), ia) || !identity(wideFromUtf8(hostPath(b)), ib)) return false;
  } catch (const FileError&) {
    return false;
  }
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

// Renames are written through (MOVEFILE_WRITE_THROUGH), and Windows offers no
// flush of a folder's entries to a program without administrator rights: this
// only checks that the folder is there, as the POSIX build's open does.
void HostFileSystem::syncDirectory(const std::string& directory) {
  if (!isDirectory(attributesOf(wideFromUtf8(hostPath(directory))))) throw FileError(kPathNotFound, directory);
}

}  // namespace th::files
