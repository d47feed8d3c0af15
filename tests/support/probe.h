// The independent checker of dBase tables (dbfprobe): another engine opens
// the tables and indexes this program writes and reports what it sees.
//
// It is a Free Pascal program built from TH_PROBE_DIR on first use; without
// the compiler probeProgram() is empty and the tests that need it skip.
// Build output goes to $XDG_CACHE_HOME/th-dbfprobe, or the system temporary
// folder, under a lock so that parallel test processes build it once.
//
// The checker is a Linux program: the Windows build of the tests has none and
// skips those tests.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace th::test {

struct ProbeResult {
  int exitCode = -1;
  std::vector<std::string> lines;  // stdout, one JSON value a line
  std::string errors;              // stderr
};

#ifndef _WIN32
namespace detail {

inline std::string shellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a shell command; stdout as lines, stderr through a temporary file.
inline ProbeResult runShell(const std::string& command) {
  ProbeResult result;
  std::string errorsPath = (std::filesystem::temp_directory_path() / "th-probe-err-XXXXXX").string();
  const int errorsFd = mkstemp(errorsPath.data());
  if (errorsFd >= 0) close(errorsFd);
  FILE* pipe = popen((command + " 2>" + shellQuote(errorsPath)).c_str(), "r");
  if (pipe == nullptr) return result;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) result.lines.push_back(line);
  std::ifstream errors(errorsPath);
  result.errors.assign(std::istreambuf_iterator<char>(errors), {});
  std::remove(errorsPath.c_str());
  return result;
}

inline std::filesystem::path probeBuildDir() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::filesystem::path base =
      cache && *cache ? std::filesystem::path(cache) : std::filesystem::temp_directory_path();
  return base / ("th-dbfprobe-" + std::to_string(getuid()));
}

inline std::optional<std::string> buildProbe() {
  if (runShell("command -v fpc >/dev/null").exitCode != 0) return std::nullopt;
  const std::filesystem::path dir = probeBuildDir();
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const int lock = open((dir / "build.lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) flock(lock, LOCK_EX);
  const ProbeResult built =
      runShell("sh " + shellQuote(std::string(TH_PROBE_DIR) + "/build.sh") + " " + shellQuote(dir.string()));
  if (lock >= 0) close(lock);
  if (built.exitCode != 0 || built.lines.empty()) return std::nullopt;
  return built.lines.back();
}

}  // namespace detail

// The path of the checker, built once per test process; empty when it cannot
// be built here (no Free Pascal compiler).
inline std::optional<std::string> probeProgram() {
  static const std::optional<std::string> program = detail::buildProbe();
  return program;
}

// Runs the checker with the arguments (see its README: schema, rows
// [--index TAG], findkey FILE TAG VALUE, verify). Call only when
// probeProgram() has a value.
inline ProbeResult runProbe(const std::vector<std::string>& args) {
  std::string command = detail::shellQuote(probeProgram().value_or("dbfprobe"));
  for (const std::string& arg : args) {
    command += ' ';
    command += detail::shellQuote(arg);
  }
  return detail::runShell(command);
}
#else
inline std::optional<std::string> probeProgram() { return std::nullopt; }
inline ProbeResult runProbe(const std::vector<std::string>&) { return {}; }
#endif

}  // namespace th::test
