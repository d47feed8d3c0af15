/*
 * Finds a program by path or by PATH lookup and runs it with its output captured in a log file,
 * polling until it ends or a time limit passes. findProgram resolves the name, and runProcess then
 * starts that program directly without a shell. Each platform has its own runProcess: on Windows
 * it builds one quoted command line for CreateProcessW, on POSIX it passes an argv array and file
 * actions to posix_spawn. Both poll the child, call tick whenever the whole elapsed seconds grow,
 * and report Killed once they have had to stop it.
 */
#include "fet/process.h"

#include <fmt/format.h>

#include <cstring>
#include <thread>

#include "fet/fet_texts.h"
#include "platform/error.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/files/wide_text_win32.h"
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// environ is passed to posix_spawn so that the child inherits this process's environment.
extern char** environ;
#endif

namespace th::fet {
namespace {

// This is how long the POSIX loop sleeps between waitpid checks.
constexpr auto kPoll = std::chrono::milliseconds(100);
constexpr auto kStopGrace = std::chrono::seconds(5);  // between asking and forcing

#ifdef _WIN32
constexpr char kPathSeparator = ';';
constexpr const char* kExtension = ".exe";
// A path counts as runnable when it exists and is not a folder; no execute permission is tested
// here.
bool isExecutable(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(files::win32::wideFromUtf8(path).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
// Any slash, backslash or drive colon means a path rather than a bare name to look up on the PATH.
bool hasFolder(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }
#else
constexpr char kPathSeparator = ':';
constexpr const char* kExtension = "";
bool isExecutable(const std::string& path) {
  struct stat st {};
  // Requires a regular file that this process may execute.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}
bool hasFolder(const std::string& name) { return name.find('/') != std::string::npos; }
#endif

}  // namespace

std::optional<std::string> findProgram(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (hasFolder(name)) {
    // A given path is tried as typed and then with the extension added, so C:\tools\fet-cl can
    // resolve to C:\tools\fet-cl.exe.
    if (isExecutable(name)) return name;
    if (isExecutable(name + kExtension)) return name + kExtension;
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  // Without a PATH variable, a bare name cannot be found.
  if (path == nullptr) return std::nullopt;
  const std::string all = path;
  // The <= lets a trailing separator yield one last empty entry: "a:" is scanned as "a" and then
  // "" (the current folder), and an empty PATH is scanned as the current folder alone.
  for (std::size_t start = 0; start <= all.size();) {
    std::size_t end = all.find(kPathSeparator, start);
    if (end == std::string::npos) end = all.size();
    std::string folder = all.substr(start, end - start);
    if (folder.empty()) folder = ".";
    std::string candidate = folder;
    // Folder and name are joined with a forward slash on both platforms.
    candidate.append("/").append(name);
    if (isExecutable(candidate)) return candidate;
    candidate.append(kExtension);
    if (isExecutable(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

#ifdef _WIN32

namespace {
// One argument as CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring& arg) {
  std::wstring out = L"\"";
  std::size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes matter only before a quote: a run of n of them followed by a quote becomes 2n+1
    // backslashes and the quote; anywhere else the run is copied unchanged.
    out.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    out += c;
  }
  out.append(slashes * 2, L'\\');
  return out + L"\"";
}
}  // namespace

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                          std::chrono::seconds limit, const std::function<void(int seconds)>& tick) {
  std::wstring line = quoted(files::win32::wideFromUtf8(program));
  for (const std::string& a : args) line += L" " + quoted(files::win32::wideFromUtf8(a));
  // The log handle is made inheritable so that the child can write its output and errors into it.
  SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE log = CreateFileW(files::win32::wideFromUtf8(logPath).c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                           CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = startup.hStdError = log;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION info{};
  // bInheritHandles is TRUE so the log handle reaches the child, and CREATE_NO_WINDOW keeps a
  // console window from opening.
  const BOOL started =
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &startup, &info);
  // The error code is read immediately, before CloseHandle can overwrite it.
  const DWORD error = GetLastError();
  // Once the child is started with the handle, the parent closes its own copy.
  if (log != INVALID_HANDLE_VALUE) CloseHandle(log);
  if (!started) throw Error(fmt::format(msg::kFetCannotStartFmt, program, error));
  // Only the process handle is needed, for waiting and for the exit code.
  CloseHandle(info.hThread);
  const auto begin = std::chrono::steady_clock::now();
  int lastTick = 0;
  ProcessOutcome outcome;
  for (;;) {
    // The wait runs in 200 ms slices so that the limit and the ticks are checked between them.
    if (WaitForSingleObject(info.hProcess, 200) == WAIT_OBJECT_0) break;
    const auto gone = std::chrono::steady_clock::now() - begin;
    if (gone > limit) {
      // On Windows the child is terminated at once with exit code 1 and then awaited before its
      // handle is closed.
      TerminateProcess(info.hProcess, 1);
      WaitForSingleObject(info.hProcess, INFINITE);
      outcome.end = ProcessOutcome::End::Killed;
      CloseHandle(info.hProcess);
      return outcome;
    }
    const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(gone).count());
    // tick runs only when the whole seconds grow, so it is called at most once a second, with 1,
    // 2, 3 and so on.
    if (seconds > lastTick && tick) tick(lastTick = seconds);
  }
  DWORD status = 0;
  // Windows reports only an exit code here, so a run that ends by itself is always Exited.
  GetExitCodeProcess(info.hProcess, &status);
  CloseHandle(info.hProcess);
  outcome.status = int(status);
  return outcome;
}

#else

ProcessOutcome runProcess(const std::string& program, const std::vector<std::string>& args, const std::string& logPath,
                          std::chrono::seconds limit, const std::function<void(int seconds)>& tick) {
  // The argv array starts with the program itself as argv[0].
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // These pointers point into words, which must outlive posix_spawn; the array ends with the null
  // entry that exec needs.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from /dev/null, so it never waits on this process's terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // stderr is made a copy of the stdout just opened on the log, so this action must come after the
  // open.
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  // posix_spawn does not search the PATH, so program must be a path such as the one findProgram
  // returns.
  const int error = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number instead of setting errno.
  if (error != 0) throw Error(fmt::format(msg::kFetCannotStartFmt, program, std::strerror(error)));

  const auto begin = std::chrono::steady_clock::now();
  // stopAt is the next deadline: first the limit, then one stop grace after each signal.
  auto stopAt = begin + limit;
  bool asked = false, forced = false;
  int lastTick = 0, status = 0;
  for (;;) {
    // With WNOHANG, waitpid returns 0 while the child still runs, so the loop keeps polling.
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    // An interrupted wait is retried on the next turn; any other failure is reported.
    if (done < 0 && errno != EINTR) throw Error(fmt::format(msg::kFetCannotStartFmt, program, std::strerror(errno)));
    const auto now = std::chrono::steady_clock::now();
    // With a 330 s limit, SIGTERM is sent at 330 s and asked is set; if the child is still there
    // at 335 s, SIGKILL follows and forced stops any further signals.
    if (now > stopAt && !forced) {
      // Asked to stop, FET writes what it has; one that does not listen is forced.
      ::kill(pid, asked ? SIGKILL : SIGTERM);
      forced = asked;
      asked = true;
      stopAt = now + kStopGrace;
    }
    const int seconds = int(std::chrono::duration_cast<std::chrono::seconds>(now - begin).count());
    if (seconds > lastTick && tick) tick(lastTick = seconds);
    std::this_thread::sleep_for(kPoll);
  }
  ProcessOutcome outcome;
  // Any run that had to be asked to stop is Killed, even if it then exited by itself after
  // SIGTERM.
  if (asked) {
    outcome.end = ProcessOutcome::End::Killed;
  } else if (WIFSIGNALED(status)) {
    outcome.end = ProcessOutcome::End::Signalled;
    outcome.status = WTERMSIG(status);
  } else {
    outcome.status = WEXITSTATUS(status);
  }
  return outcome;
}

#endif

}  // namespace th::fet
