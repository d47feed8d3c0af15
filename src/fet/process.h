// Running another program (the generator) and waiting for it with a time
// limit: POSIX processes on Linux, CreateProcess on Windows.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace th::fet {

struct ProcessOutcome {
  enum class End { Exited, Signalled, Killed } end = End::Exited;
  int status = 0;  // the exit status, or the signal
};

// The program that `name` names: a path (with a folder part) that exists, or
// the first match on the PATH (with ".exe" on Windows); nullopt when none.
// Paths are the host's (UTF-8).
std::optional<std::string> findProgram(const std::string& name);

// Runs `program` with `args`, its output and errors into the host file
// `logPath`, and waits. `tick` is called about once a second with the seconds
// gone. A program still running after `limit` is stopped (asked first, then
// forced after a few seconds) and the outcome is Killed. Throws th::Error when
// the program cannot be started.
ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                          std::chrono::seconds limit, const std::function<void(int seconds)>& tick);

}  // namespace th::fet
