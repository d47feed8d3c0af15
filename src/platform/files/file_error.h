// File errors with the codes and Spanish texts the user sees.
#pragma once

#include <string>

#include "platform/error.h"

namespace th::files {

// Codes below 100 are the operating system's (Windows numbering); 100 and up are
// the runtime's own.
enum ErrorCode : int {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,
  kInvalidHandle = 6,
  kNotReady = 21,
  kSharingViolation = 32,
  kLockViolation = 33,
  kReadPastEnd = 100,
  kDiskFull = 101,
  kFileNotOpen = 103,
  kInvalidNumericInput = 106,
  kDeviceIoError = 1117,
  // A POSIX errno with no Windows counterpart in the list below becomes
  // kUnmappedErrnoBase + errno, so the user's report still names the cause.
  kUnmappedErrnoBase = 10000,
};

class FileError : public Error {
 public:
  // held: another opener's lock on the file refused it (see heldByAnother).
  FileError(int code, std::string path, bool held = false);
  int code() const noexcept { return code_; }
  const std::string& path() const noexcept { return detail(); }
  // The file is there and usable, but another opener holds it: codes 32 and
  // 33 always are, and on Linux so is the access denied a lock of another
  // program (Wine's among them) gives, which no permission can tell apart
  // otherwise.
  bool heldByAnother() const noexcept { return held_ || code_ == kSharingViolation || code_ == kLockViolation; }

 private:
  int code_;
  bool held_;
};

// The text for a code: "No se encuentra el archivo", ..., "Error de E/S 32:
// el archivo está siendo utilizado por otro proceso", "Error de E/S 1117".
std::string fileErrorText(int code);
// Maps a POSIX errno to the code above, using the Windows number of the same
// failure: ENOENT 2; ENOTDIR, ENAMETOOLONG, EINVAL, ELOOP 3; EMFILE, ENFILE 4;
// EACCES, EPERM, EROFS, EISDIR 5; EBADF 6; ENXIO, ENODEV 21; EAGAIN
// (EWOULDBLOCK), EBUSY, ETXTBSY 32 (a file locked by another opener);
// ENOSPC, EDQUOT, EFBIG 101; EIO 1117; anything else kUnmappedErrnoBase + errno.
// ENOENT cannot tell a missing file from a missing folder; the file systems
// turn it into 3 themselves when the folder is what is missing.
int codeFromErrno(int err);

}  // namespace th::files
