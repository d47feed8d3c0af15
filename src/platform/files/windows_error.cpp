#include "platform/files/windows_error.h"

#include "platform/files/file_error.h"

namespace th::files {

int codeFromWindowsError(unsigned long error) {
  switch (error) {
    case 2: return kFileNotFound;
    case 3:
    case 15:                         // ERROR_INVALID_DRIVE
    case 123:                        // ERROR_INVALID_NAME
    case 161:                        // ERROR_BAD_PATHNAME
    case 206:                        // ERROR_FILENAME_EXCED_RANGE
    case 267: return kPathNotFound;  // ERROR_DIRECTORY: a file where a folder was named
    case 4: return kTooManyOpenFiles;
    case 5:
    case 19:                         // ERROR_WRITE_PROTECT
    case 80:                         // ERROR_FILE_EXISTS
    case 183:                        // ERROR_ALREADY_EXISTS
    case 303: return kAccessDenied;  // ERROR_DELETE_PENDING
    case 6: return kInvalidHandle;
    case 21: return kNotReady;
    case 32: return kSharingViolation;
    case 33: return kLockViolation;
    case 39:                     // ERROR_HANDLE_DISK_FULL
    case 112: return kDiskFull;  // ERROR_DISK_FULL
    case 23:                     // ERROR_CRC
    case 1117: return kDeviceIoError;
    default:
      // The runtime's codes 100 to 106 mean something else (end of file,
      // full disk, ...); a system error of the same number must not read so.
      if (error >= 100 && error <= 106) return kDeviceIoError;
      return static_cast<int>(error);
  }
}

}  // namespace th::files
