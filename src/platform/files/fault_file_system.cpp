/*
 * Wraps every file the wrapped system opens, so each call the program makes passes through
 * enter(), which counts it, appends it to log_ and throws the planned fault before the wrapped
 * system is reached. Reads and writes fill in the logged entry's byte count afterwards through the
 * index enter() returns. Writes also pass through admitWrite(), which draws on the optional byte
 * budget. failAt(), limitWrites() and reset() change the shared counters between calls.
 */
#include "platform/files/fault_file_system.h"

#include <algorithm>

#include "platform/files/file_error.h"

namespace th::files {

namespace {

using Op = FaultFileSystem::Op;

// Forwards to the wrapped file and reports to its owner, which must outlive it since only a
// reference is held.
class FaultFile final : public File {
 public:
  FaultFile(FaultFileSystem& owner, std::unique_ptr<File> inner) : owner_(owner), inner_(std::move(inner)) {}

  std::size_t read(void* buffer, std::size_t n) override {
    // The call is logged before the wrapped read, so a planned fault leaves the entry marked
    // failed with done 0.
    const auto call = owner_.enter(Op::Read, path(), n);
    const std::size_t got = inner_->read(buffer, n);
    owner_.recordDone(call, got);
    return got;
  }

  std::size_t write(const void* buffer, std::size_t n) override {
    const auto call = owner_.enter(Op::Write, path(), n);
    // A budget throw happens after enter(), so that entry stays logged as not failed with done 0.
    const std::size_t admitted = owner_.admitWrite(n, path());
    // Nothing reaches the wrapped file when no bytes are admitted, which covers a zero-byte write
    // too.
    const std::size_t stored = admitted == 0 ? 0 : inner_->write(buffer, admitted);
    owner_.recordDone(call, stored);
    return stored;
  }

  // Not counted, so seeks and size queries never shift which call failAt() aims at.
  void seek(std::uint64_t position) override { inner_->seek(position); }
  std::uint64_t size() override { return inner_->size(); }

  void truncate(std::uint64_t size) override {
    // These log no byte counts, so requested and done stay 0 in their entries.
    owner_.enter(Op::Truncate, path());
    inner_->truncate(size);
  }

  void sync() override {
    owner_.enter(Op::Sync, path());
    inner_->sync();
  }

  void close() override {
    owner_.enter(Op::Close, path());
    inner_->close();
  }

  const std::string& path() const override { return inner_->path(); }

 private:
  FaultFileSystem& owner_;
  std::unique_ptr<File> inner_;
};

}  // namespace

FaultFileSystem::FaultFileSystem(FileSystem& inner) : inner_(inner) {}

void FaultFileSystem::failAt(long n, int code, bool persist) {
  // Counted from now: with calls_ at 5, failAt(2, ...) sets failAt_ to 7, so the second counted
  // call from here throws.
  failAt_ = calls_ + n;
  code_ = code;
  persist_ = persist;
  // Rearming clears fired_, so faultFired() reports only on the newest plan.
  fired_ = false;
}

void FaultFileSystem::limitWrites(std::uint64_t bytes) { writeBudget_ = bytes; }

void FaultFileSystem::reset() {
  calls_ = 0;
  failAt_ = 0;
  code_ = 0;
  persist_ = false;
  fired_ = false;
  writeBudget_.reset();
  log_.clear();
}

std::vector<FaultFileSystem::Call> FaultFileSystem::log(Op op) const {
  std::vector<Call> calls;
  for (const Call& call : log_) {
    if (call.op == op) calls.push_back(call);
  }
  return calls;
}

std::size_t FaultFileSystem::enter(Op op, const std::string& path, std::size_t requested) {
  ++calls_;
  log_.push_back({op, path, requested, 0, false});
  // failAt_ at 0 means no plan; with persist every call past the target fails as well.
  const bool fails = failAt_ > 0 && (calls_ == failAt_ || (persist_ && calls_ > failAt_));
  if (fails) {
    fired_ = true;
    log_.back().failed = true;
    throw FileError(code_, path);
  }
  return log_.size() - 1;
}

std::size_t FaultFileSystem::admitWrite(std::size_t n, const std::string& path) {
  if (!writeBudget_ || n == 0) return n;
  if (*writeBudget_ == 0) throw FileError(kDiskFull, path);
  // With a budget of 10 and n of 25, 10 are admitted and the budget drops to 0, so the next write
  // throws.
  const std::size_t admitted = static_cast<std::size_t>(std::min<std::uint64_t>(n, *writeBudget_));
  *writeBudget_ -= admitted;
  return admitted;
}

std::unique_ptr<File> FaultFileSystem::openRead(const std::string& path, Share share) {
  // Counted before the wrapped open, so a fault means no file is opened at all.
  enter(Op::Open, path);
  return std::make_unique<FaultFile>(*this, inner_.openRead(path, share));
}

std::unique_ptr<File> FaultFileSystem::openReadWrite(const std::string& path, Share share) {
  enter(Op::Open, path);
  return std::make_unique<FaultFile>(*this, inner_.openReadWrite(path, share));
}

std::unique_ptr<File> FaultFileSystem::create(const std::string& path, Share share, const Permissions& atMost) {
  enter(Op::Create, path);
  return std::make_unique<FaultFile>(*this, inner_.create(path, share, atMost));
}

void FaultFileSystem::createDirectories(const std::string& path, const Permissions& atMost) {
  enter(Op::CreateDirectories, path);
  inner_.createDirectories(path, atMost);
}

bool FaultFileSystem::remove(const std::string& path) {
  // The fault is turned into false here, matching how remove reports any failure; removeDirectory
  // is logged under the same Remove kind.
  try {
    enter(Op::Remove, path);
  } catch (const FileError&) {
    return false;
  }
  return inner_.remove(path);
}

bool FaultFileSystem::removeDirectory(const std::string& path) {
  try {
    enter(Op::Remove, path);
  } catch (const FileError&) {
    return false;
  }
  return inner_.removeDirectory(path);
}

void FaultFileSystem::rename(const std::string& from, const std::string& to) {
  // Only the source path is logged, for rename and replace alike.
  enter(Op::Rename, from);
  inner_.rename(from, to);
}

void FaultFileSystem::replace(const std::string& from, const std::string& to) {
  enter(Op::Rename, from);
  inner_.replace(from, to);
}

void FaultFileSystem::syncDirectory(const std::string& directory) {
  enter(Op::SyncDirectory, directory);
  inner_.syncDirectory(directory);
}

}  // namespace th::files
