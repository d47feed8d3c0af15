#include "platform/files/block_copy.h"

#include <array>

#include "platform/files/dos_path.h"

namespace th::files {

namespace {

// One buffer of this size serves every block, so the copy allocates nothing
// while it runs; the size is the one the working copy has always used.
constexpr std::size_t kBlockSize = 2048;

}  // namespace

void CopiarArchivo(FileSystem& fs, const std::string& destination, const std::string& source) {
  std::string target = destination;
  if (fileNamePart(target).empty()) target += fileNamePart(source);
  if (!fs.fileExists(source)) return;

  auto input = fs.openRead(source);
  auto output = fs.create(target);
  std::array<char, kBlockSize> buffer;
  for (;;) {
    const std::size_t got = input->read(buffer.data(), buffer.size());
    if (got == 0) break;
    if (output->write(buffer.data(), got) < got) break;
  }
  output->close();
  input->close();
}

}  // namespace th::files
