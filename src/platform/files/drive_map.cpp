// Wine's drive map: drive X: is $WINEPREFIX/dosdevices/x:.
#include "platform/files/dos_path.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/text/cp1252.h"

namespace th::files {

namespace {

namespace stdfs = std::filesystem;

bool isDirectory(const std::string& hostPath) {
  struct stat st {};
  return ::stat(hostPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

// The on-disk (UTF-8) name in folder that matches name (code page 1252)
// without regard to case. An exact match wins; among several names that
// differ only in case (possible on a host file system) the smallest in byte
// order is taken, so that the choice does not depend on the directory order.
std::optional<std::string> matchEntry(const std::string& folder, const std::string& name) {
  const std::string utf8 = text::cp1252ToUtf8(name);
  if (exists(folder + "/" + utf8)) return utf8;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (!text::equalsNoCase(text::utf8ToCp1252(candidate), name)) continue;
    if (!best || candidate < *best) best = candidate;
  }
  return best;
}

std::string canonicalOrEmpty(const std::string& hostPath) {
  std::error_code ec;
  stdfs::path real = stdfs::canonical(hostPath, ec);
  return ec ? std::string() : real.string();
}

// True when path lies in root or is root (both canonical).
bool liesIn(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return path.starts_with('/');
  return path.size() > root.size() && path.starts_with(root) && path[root.size()] == '/';
}

std::string homeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return ".";
}

}  // namespace

DriveMap::DriveMap(std::string winePrefix, char currentDrive)
    : prefix_(std::move(winePrefix)), current_(text::upper(currentDrive)) {}

DriveMap DriveMap::fromEnvironment() {
  const char* env = std::getenv("WINEPREFIX");
  DriveMap map(env && *env ? std::string(env) : homeFolder() + "/.wine");
  std::error_code ec;
  const stdfs::path cwd = stdfs::current_path(ec);
  if (!ec) {
    if (auto dos = map.toDos(cwd.string())) map.current_ = (*dos)[0];
  }
  return map;
}

std::string DriveMap::driveRoot(char letter) const { return prefix_ + "/dosdevices/" + text::lower(letter) + ":"; }

std::vector<char> DriveMap::drives() const {
  std::vector<char> letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (isDirectory(driveRoot(letter))) letters.push_back(letter);
  }
  return letters;
}

std::optional<std::string> DriveMap::toHost(const std::string& dosPath) const {
  const auto parts = splitDosPath(dosPath, current_);
  if (!parts) return std::nullopt;
  std::string host = driveRoot(parts->drive);
  if (!isDirectory(host)) return std::nullopt;
  // Once a component is missing, the ones below it cannot exist either: they
  // are kept as written, which is the name a new file or folder gets.
  bool matching = true;
  for (const std::string& name : parts->names) {
    std::optional<std::string> onDisk = matching ? matchEntry(host, name) : std::nullopt;
    if (!onDisk) matching = false;
    host += '/';
    host += onDisk ? *onDisk : text::cp1252ToUtf8(name);
  }
  return host;
}

std::optional<std::string> DriveMap::toDos(const std::string& hostPath) const {
  std::error_code ec;
  const stdfs::path absolute = stdfs::absolute(hostPath, ec);
  if (ec) return std::nullopt;
  // Resolves links of the part that exists; the rest is normalised as written.
  const std::string real = stdfs::weakly_canonical(absolute, ec).string();
  if (ec) return std::nullopt;
  // With several drives containing the path (Wine maps z: to "/") the most
  // specific root wins.
  char bestLetter = 0;
  std::string bestRoot;
  for (char letter : drives()) {
    const std::string root = canonicalOrEmpty(driveRoot(letter));
    if (root.empty() || !liesIn(real, root)) continue;
    if (bestLetter == 0 || root.size() > bestRoot.size()) {
      bestLetter = letter;
      bestRoot = root;
    }
  }
  if (bestLetter == 0) return std::nullopt;
  std::string dos{bestLetter, ':'};
  const std::string rest = real.substr(bestRoot == "/" ? 0 : bestRoot.size());
  for (const auto& name : stdfs::path(rest)) {
    const std::string part = name.string();
    if (part.empty() || part == "/") continue;
    dos += '\\';
    dos += text::utf8ToCp1252(part);
  }
  if (dos.size() == 2) dos += '\\';
  return dos;
}

}  // namespace th::files
