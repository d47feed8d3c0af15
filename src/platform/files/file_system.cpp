#include "platform/files/file_system.h"

#include "platform/files/file_error.h"

namespace th::files {

void File::readAt(std::uint64_t position, void* buffer, std::size_t n) {
  seek(position);
  auto* bytes = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const std::size_t got = read(bytes + done, n - done);
    if (got == 0) throw FileError(kReadPastEnd, path());
    done += got;
  }
}

void File::writeAt(std::uint64_t position, const void* buffer, std::size_t n) {
  seek(position);
  // A short count means the device could take no more (write() already
  // retried what can be retried), which the runtime reports as a full disk.
  if (write(buffer, n) < n) throw FileError(kDiskFull, path());
}

}  // namespace th::files
