// The INI writer: sets the completion flag in a profile file made of the
// input bytes. Setting the same value again must change nothing, the file
// must hold the key's line afterwards, and nothing before the first section
// may change.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/error.h"
#include "platform/files/memory_file_system.h"
#include "shell/ini_file.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the value written, as the windows write a handful.
  static const char* const kValues[] = {"1", "0", "", "S\xED"};
  const std::string value = size ? kValues[data[0] % 4] : "1";
  const std::string contents(reinterpret_cast<const char*>(data) + (size ? 1 : 0), size ? size - 1 : 0);

  const std::string once = th::shell::setProfileValue(contents, "Transformadores", "Transformado", value);
  check(once.find("Transformado=" + value) != std::string::npos || once.find("=" + value) != std::string::npos);
  check(th::shell::setProfileValue(once, "Transformadores", "Transformado", value) == once);
  const std::size_t firstSection = contents.find('[');
  if (firstSection != std::string::npos) check(once.compare(0, firstSection, contents, 0, firstSection) == 0);

  th::files::MemoryFileSystem fs;
  fs.put("C:\\HORVEX\\Horvex.ini", contents);
  try {
    th::shell::writeProfileString(fs, "C:\\HORVEX\\Horvex.ini", "Transformadores", "Transformado", value);
    check(fs.contents("C:\\HORVEX\\Horvex.ini") == once);
  } catch (const th::Error&) {
    std::abort();  // a file that exists and may be written is always written
  }
  return 0;
}
