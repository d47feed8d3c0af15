// Runs the batch command as a user would, on a given Wine prefix, and keeps
// its exit status, stdout and stderr.
#pragma once

#include <fmt/format.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace th::test {

struct CommandRun {
  int status = -1;
  std::string out, err;
};

// `args` are shell words after the program name (quote paths yourself).
// Runs at the same time on one prefix need an `errName` each.
inline CommandRun runCli(const std::filesystem::path& winePrefix, const std::string& args,
                         const std::string& errName = "stderr.txt") {
  const std::string errFile = (winePrefix / errName).string();
  const std::string command =
      fmt::format("WINEPREFIX='{}' {} {} 2>'{}'", winePrefix.string(), TH_CLI_PATH, args, errFile);
  CommandRun r;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return r;
  std::array<char, 4096> buffer;
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) r.out.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream err(errFile, std::ios::binary);
  r.err.assign(std::istreambuf_iterator<char>(err), {});
  return r;
}

}  // namespace th::test
