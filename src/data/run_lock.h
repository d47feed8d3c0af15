// One run at a time on the exchange folder.
//
// Every run that writes under C:\HXTEMP (the working copy made at start-up or
// on a change of folder, the export, the import, the batch command's stage)
// holds the run lock for its whole length. The lock is an exclusive open of
// a small file in the exchange folder: the operating system keeps it for the
// open file and drops it when the process ends, however it ends, so there is
// never a stale lock to clean by hand. The file itself stays, empty; it is
// never deleted, since a second process could otherwise lock a new file of
// the same name while the first still holds the old one.
#pragma once

#include <memory>

#include "data/user_interface.h"
#include "platform/files/file_system.h"

namespace th::data {

inline constexpr const char* kRunLockPath = "C:\\HXTEMP\\TRANSHORVEX.LCK";

class RunLock {
 public:
  // Takes the lock, creating the exchange folder when it is missing. When
  // another run holds it (this program or its other build, across Wine),
  // throws at once msg::kExchangeFolderInUse; other failures of the file
  // layer go through as they are.
  explicit RunLock(files::FileSystem& fs);
  // Takes the lock as above, then finishes or undoes what a run killed half
  // way left behind (recoverInterruptedRuns) and tells the user, one notice
  // for each thing done, before the run touches anything. A write-back that
  // must wait (its drive is not mapped) is told and the run goes on, unless
  // it is one of schoolFolder, the run's school folder: then the run is
  // refused (msg::kInterruptedSameFolderFmt) and the lock released.
  RunLock(files::FileSystem& fs, UserInterface& ui, const std::string& schoolFolder = {});
  RunLock(const RunLock&) = delete;
  RunLock& operator=(const RunLock&) = delete;
  ~RunLock();

 private:
  std::unique_ptr<files::File> file_;
};

}  // namespace th::data
