#include "platform/files/file_system.h"

#include <memory>

#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"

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

Permissions Permissions::narrowedTo(const Permissions& other) const {
  Permissions both{bits & other.bits, group ? group : other.group};
  // The group bits of two different groups leave no group that both allow.
  if (group && other.group && *group != *other.group && (bits & 070) != 0 && (other.bits & 070) != 0)
    both.bits &= ~std::uint32_t(070);
  if ((both.bits & 070) == 0) both.group = std::nullopt;
  return both;
}

std::string existingFileSpelling(FileSystem& fs, const std::string& path) {
  if (fs.fileExists(path)) return path;
  const std::size_t cut = path.find_last_of("/\\");
  if (cut == std::string::npos || cut + 1 == path.size()) return path;
  const std::string folder = cut == 0 ? path.substr(0, 1) : path.substr(0, cut);
  // Entries come in code page 1252; a host path is UTF-8.
  const bool host = !isDosPath(path);
  const std::string name = path.substr(cut + 1);
  const std::string wanted = host ? text::utf8ToCp1252(name) : name;
  std::vector<DirEntry> entries;
  try {
    entries = fs.list(folder);
  } catch (const FileError&) {
    return path;
  }
  for (const DirEntry& entry : entries)
    if (entry.kind == EntryKind::File && text::equalsNoCase(entry.name, wanted))
      return path.substr(0, cut + 1) + (host ? text::cp1252ToUtf8(entry.name) : entry.name);
  return path;
}

std::uint64_t File::copyFrom(File& source, std::size_t blockSize) {
  const auto buffer = std::make_unique_for_overwrite<char[]>(blockSize);
  std::uint64_t stored = 0;
  for (;;) {
    const std::size_t got = source.read(buffer.get(), blockSize);
    if (got == 0) break;
    const std::size_t put = write(buffer.get(), got);
    stored += put;
    if (put < got) break;
  }
  return stored;
}

}  // namespace th::files
