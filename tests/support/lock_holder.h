// Runs th_lock_holder (lock_holder_main.cpp) as another program holding a
// POSIX byte-range lock on a host file, as a Windows program under Wine does,
// for as long as the object lives.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace th::test {

class LockHolder {
 public:
  enum class Kind { Read, Write };

  // Starts the holder and waits until it has the lock or was refused it.
  // The default range is the one dBase engines lock far beyond the data.
  LockHolder(const std::string& hostFile, Kind kind, long long start = 0x7FFFFFFELL, long long length = 1) {
    int toChild[2], fromChild[2];
    if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    const std::string startText = std::to_string(start), lengthText = std::to_string(length);
    const char* argv[] = {TH_LOCK_HOLDER_PATH, hostFile.c_str(),   kind == Kind::Write ? "write" : "read",
                          startText.c_str(),   lengthText.c_str(), nullptr};
    if (::posix_spawn(&pid_, TH_LOCK_HOLDER_PATH, &actions, nullptr, const_cast<char**>(argv), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    release_ = toChild[1];
    std::string line;
    char c;
    while (::read(fromChild[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(fromChild[0]);
    held_ = line == "held";
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  ~LockHolder() { release(); }

  // True when the other program got its lock (no lock of ours was in the way).
  bool held() const { return held_; }

  void release() {
    if (release_ >= 0) ::close(release_);
    release_ = -1;
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  int release_ = -1;
  bool held_ = false;
};

}  // namespace th::test
