#include "platform/files/block_copy.h"

#include "platform/files/dos_path.h"

namespace th::files {

namespace {

// One buffer of this size serves every block; the size is the one the
// working copy has always used. On the host the kernel copies the bytes
// without it (File::copyFrom), which stores the same bytes.
constexpr std::size_t kBlockSize = 2048;

}  // namespace

void CopiarArchivo(FileSystem& fs, const std::string& destination, const std::string& source,
                   const Permissions& atMost) {
  std::string target = destination;
  if (fileNamePart(target).empty()) target += fileNamePart(source);
  if (!fs.fileExists(source)) return;

  auto input = fs.openRead(source);
  auto output = fs.create(target, Share::None, atMost.narrowedTo(fs.permissions(source).value_or(Permissions::any())));
  output->copyFrom(*input, kBlockSize);
  output->close();
  input->close();
}

}  // namespace th::files
