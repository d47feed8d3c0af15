#include "platform/files/redirect_file_system.h"

#include "platform/files/dos_path.h"
#include "platform/files/file_error.h"
#include "platform/text/cp1252.h"

namespace th::files {

namespace {

// "C:\HXTEMP\ASIGVALT.DBF" however it is spelt; other paths as they are.
std::string comparable(const std::string& path) {
  // Names are upper-cased so that every spelling meets one key, e.g. "C:\hxtemp\AsigValt.dbf"
  // becomes "C:\HXTEMP\ASIGVALT.DBF"; a path that splitDosPath rejects is its own key and is
  // compared as written.
  const auto parts = splitDosPath(path, '\0');
  if (!parts) return path;
  std::string key{parts->drive, ':'};
  for (const std::string& name : parts->names) key += '\\' + text::upper(name);
  return key;
}

// Runs f; a file error about the stand-in is told about the caller's path.
template <class F>
auto named(const std::string& path, const std::string& standIn, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const FileError& e) {
    if (standIn != path && e.path() == standIn) throw FileError(e.code(), path);
    throw;
  }
}

class RedirectedFile final : public File {
 public:
  RedirectedFile(std::unique_ptr<File> inner, std::string path) : inner_(std::move(inner)), path_(std::move(path)) {}

  std::size_t read(void* buffer, std::size_t n) override {
    return named_([&] { return inner_->read(buffer, n); });
  }
  std::size_t write(const void* buffer, std::size_t n) override {
    return named_([&] { return inner_->write(buffer, n); });
  }
  void seek(std::uint64_t position) override {
    named_([&] { inner_->seek(position); });
  }
  std::uint64_t size() override {
    return named_([&] { return inner_->size(); });
  }
  void truncate(std::uint64_t size) override {
    named_([&] { inner_->truncate(size); });
  }
  void sync() override {
    named_([&] { inner_->sync(); });
  }
  void close() override {
    named_([&] { inner_->close(); });
  }
  const std::string& path() const override { return path_; }

 private:
  template <class F>
  auto named_(F&& f) -> decltype(f()) {
    return named(path_, inner_->path(), std::forward<F>(f));
  }

  std::unique_ptr<File> inner_;
  std::string path_;
};

}  // namespace

RedirectFileSystem::RedirectFileSystem(FileSystem& inner) : inner_(inner) {}

void RedirectFileSystem::redirect(const std::string& path, const std::string& standIn) {
  standIns_[comparable(path)] = standIn;
}

std::string RedirectFileSystem::mapped(const std::string& path) const {
  // With nothing redirected, the comparable key need not be built at all.
  if (standIns_.empty()) return path;
  const auto it = standIns_.find(comparable(path));
  return it == standIns_.end() ? path : it->second;
}

std::unique_ptr<File> RedirectFileSystem::openRead(const std::string& path, Share share) {
  const std::string standIn = mapped(path);
  // A path that is not redirected gets the inner handle itself, with no wrapper.
  if (standIn == path) return inner_.openRead(path, share);
  return std::make_unique<RedirectedFile>(named(path, standIn, [&] { return inner_.openRead(standIn, share); }), path);
}

std::unique_ptr<File> RedirectFileSystem::openReadWrite(const std::string& path, Share share) {
  const std::string standIn = mapped(path);
  if (standIn == path) return inner_.openReadWrite(path, share);
  return std::make_unique<RedirectedFile>(named(path, standIn, [&] { return inner_.openReadWrite(standIn, share); }),
                                          path);
}

std::unique_ptr<File> RedirectFileSystem::create(const std::string& path, Share share, const Permissions& atMost) {
  const std::string standIn = mapped(path);
  if (standIn == path) return inner_.create(path, share, atMost);
  return std::make_unique<RedirectedFile>(named(path, standIn, [&] { return inner_.create(standIn, share, atMost); }),
                                          path);
}

void RedirectFileSystem::rename(const std::string& from, const std::string& to) {
  const std::string standInFrom = mapped(from), standInTo = mapped(to);
  named(from, standInFrom, [&] { named(to, standInTo, [&] { inner_.rename(standInFrom, standInTo); }); });
}

void RedirectFileSystem::replace(const std::string& from, const std::string& to) {
  const std::string standInFrom = mapped(from), standInTo = mapped(to);
  named(from, standInFrom, [&] { named(to, standInTo, [&] { inner_.replace(standInFrom, standInTo); }); });
}

}  // namespace th::files
