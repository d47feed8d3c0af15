/*
 * Builds file errors from numeric codes, giving each its user text, and translates POSIX errno
 * values into that Windows-style numbering. FileError takes its message from fileErrorText().
 */
#include "platform/files/file_error.h"

#include <fmt/format.h>

#include <cerrno>

#include "platform/text/messages.h"

namespace th::files {

// The message is fixed at construction from the code; the path becomes the error's detail.
FileError::FileError(int code, std::string path, bool held)
    : Error(fileErrorText(code), std::move(path)), code_(code), held_(held) {}

std::string fileErrorText(int code) {
  switch (code) {
    case kFileNotFound: return msg::kFileNotFound;
    case kPathNotFound: return msg::kPathNotFound;
    case kTooManyOpenFiles: return msg::kTooManyOpenFiles;
    case kAccessDenied: return msg::kAccessDenied;
    case kSharingViolation: return msg::kSharingViolation;
    case kLockViolation: return msg::kLockViolation;
    case kReadPastEnd: return msg::kReadPastEnd;
    case kDiskFull: return msg::kDiskFull;
    case kInvalidNumericInput: return msg::kInvalidNumericInput;
    // Codes with no text of their own, such as 1117 or 10000 plus an errno, get the numbered form.
    default: return fmt::format(fmt::runtime(msg::kIoErrorFmt), code);
  }
}

int codeFromErrno(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kAccessDenied;
    case EBADF: return kInvalidHandle;
    case ENXIO:
    case ENODEV: return kNotReady;
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case EBUSY:
    case ETXTBSY: return kSharingViolation;
    case ENOSPC:
#ifdef EDQUOT  // not in the Windows C runtime
    case EDQUOT:
#endif
    case EFBIG: return kDiskFull;
    case EIO: return kDeviceIoError;
    // An errno e that is not listed becomes 10000 + e, which fileErrorText() shows with its
    // number.
    default: return kUnmappedErrnoBase + err;
  }
}

}  // namespace th::files
