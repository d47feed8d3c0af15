#include "data/run_lock.h"

#include "data/interrupted_runs.h"
#include "data/working_copy.h"
#include "platform/error.h"
#include "platform/files/file_error.h"
#include "platform/text/messages.h"

namespace th::data {

RunLock::RunLock(files::FileSystem& fs) {
  if (!fs.directoryExists(kExchangeFolder)) fs.createDirectories(kExchangeFolder);
  try {
    file_ = fs.create(kRunLockPath, files::Share::Exclusive);
  } catch (const files::FileError& e) {
    // Whoever holds the file is another run: this program on the other side
    // of Wine shows as another program's lock (access denied on Linux, a
    // locked range, 33, on Windows). The message names the folder itself.
    if (e.heldByAnother()) throw Error(msg::kExchangeFolderInUse);
    throw;
  }
}

RunLock::RunLock(files::FileSystem& fs, UserInterface& ui, const std::string& schoolFolder) : RunLock(fs) {
  recoverInterruptedRuns(fs, schoolFolder, [&](const std::string& said) { ui.notice(said); });
}

RunLock::~RunLock() = default;  // closing the file releases the lock

}  // namespace th::data
