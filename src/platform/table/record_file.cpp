#include "platform/table/record_file.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/files/file_error.h"
#include "platform/table/table_messages.h"

namespace th::table {
namespace {

constexpr std::size_t kWindowBytes = 256 * 1024;
constexpr std::size_t kAppendBytes = 256 * 1024;
constexpr std::size_t kWholeTableBytes = 16 * 1024 * 1024;
constexpr std::uint8_t kEofMark = 0x1A;

std::string baseName(const std::string& path) {
  auto p = path.find_last_of("\\/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

}  // namespace

RecordFile::RecordFile(files::FileSystem& fs, const std::string& path, files::Share share, bool readOnly,
                       std::vector<std::string>& warnings, std::vector<std::string>& rowDoubts)
    : path_(path), warnings_(&warnings), rowDoubts_(&rowDoubts), readOnly_(readOnly) {
  if (readOnly) {
    file_ = fs.openRead(path, share);
  } else {
    try {
      file_ = fs.openReadWrite(path, share);
    } catch (const files::FileError& e) {
      // A file we may not write (read-only media, permissions) can still be read.
      if (e.code() != files::kAccessDenied) throw;
      file_ = fs.openRead(path, share);
      readOnly_ = true;
    }
  }
  const std::uint64_t size = file_->size();
  std::uint8_t first[32] = {};
  std::size_t got = 0;
  file_->seek(0);
  while (got < sizeof first) {
    std::size_t n = file_->read(first + got, sizeof first - got);
    if (n == 0) break;
    got += n;
  }
  std::size_t headerSize = got < 32 ? got : std::min<std::uint64_t>(size, peekHeaderLength(first));
  headerBytes_.resize(std::max<std::size_t>(headerSize, got));
  if (got) std::memcpy(headerBytes_.data(), first, got);
  if (headerBytes_.size() > got) file_->readAt(got, headerBytes_.data() + got, headerBytes_.size() - got);
  header_ = parseHeader(headerBytes_.data(), headerBytes_.size(), path);
  headerBytes_.resize(header_.headerLength);

  const std::uint64_t room = (size - header_.headerLength) / header_.recordLength;
  count_ = header_.recordCount;
  if (room < count_) {
    count_ = std::uint32_t(room);
    doubt(fmt::format(fmt::runtime(msg::kWarnShortFileFmt), baseName(path), header_.recordCount, count_, count_));
  }
  if (!header_.terminated) warnings.push_back(fmt::format(fmt::runtime(msg::kWarnNoTerminatorFmt), baseName(path)));
  if (room > count_)
    noteExtraRecords(room);
  else if (room == header_.recordCount)
    noteTrailingBytes(size, room);
  onDisk_ = count_;
  // The window grows as reads need it, no further than this: a small table,
  // or one only appended to, never pays for a window it does not use.
  windowLimit_ = std::max<std::size_t>(kWindowBytes / header_.recordLength, 1) * header_.recordLength;
}

// Room for more records than the header counts is normal after the end mark
// (writers leave old bytes there); without it, the count may be a lie. The
// rows the header counts are read, as other dBase engines do, and that is said.
void RecordFile::noteExtraRecords(std::uint64_t room) {
  std::uint8_t next = 0;
  file_->readAt(header_.recordOffset(count_ + 1), &next, 1);
  if (next == kEofMark) return;
  doubt(fmt::format(fmt::runtime(msg::kWarnCountShortFmt), baseName(path_), header_.recordCount, room, count_));
}

void RecordFile::doubt(std::string text) {
  rowDoubts_->push_back(text);
  warnings_->push_back(std::move(text));
}

// After the last record comes the end-of-file mark, or nothing; anything
// else, less than a record, may be a record cut short, counted one too few,
// or bytes of another file. It is not read, as other dBase readers do not
// read it, and that is said.
void RecordFile::noteTrailingBytes(std::uint64_t size, std::uint64_t room) {
  const std::uint64_t end = header_.headerLength + room * header_.recordLength;
  if (size <= end) return;
  if (size == end + 1) {
    std::uint8_t next = 0;
    file_->readAt(end, &next, 1);
    if (next == kEofMark) return;
  }
  doubt(fmt::format(fmt::runtime(msg::kWarnTrailingBytesFmt), baseName(path_), size - end));
}

RecordFile::~RecordFile() {
  if (!file_) return;
  try {
    close();
  } catch (...) {
    // Reported by an explicit close(); a destructor only releases.
  }
}

void RecordFile::fillWindow(std::uint32_t recno, bool sequential) {
  // A read that fails part way leaves no window behind, not a mix of two.
  windowCount_ = 0;
  const std::size_t tableBytes = std::size_t(onDisk_) * header_.recordLength;
  const std::size_t windowBytes = std::max(windowSize_, windowLimit_);
  if (!sequential && tableBytes > windowBytes && tableBytes <= kWholeTableBytes) {
    // Walks in index order jump about the file: a table of modest size is
    // read whole once instead of one system call per record.
    file_->readAt(header_.recordOffset(1), windowOf(tableBytes), tableBytes);
    windowFirst_ = 1;
    windowCount_ = onDisk_;
    return;
  }
  const std::uint32_t capacity = std::uint32_t(windowBytes / header_.recordLength);
  std::uint32_t want = sequential ? capacity : 1;
  want = std::min(want, onDisk_ - recno + 1);
  const std::size_t bytes = std::size_t(want) * header_.recordLength;
  file_->readAt(header_.recordOffset(recno), windowOf(bytes), bytes);
  windowFirst_ = recno;
  windowCount_ = want;
}

std::uint8_t* RecordFile::windowOf(std::size_t bytes) {
  if (windowSize_ < bytes) {
    window_ = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
    windowSize_ = bytes;
  }
  return window_.get();
}

const std::uint8_t* RecordFile::readSlow(std::uint32_t recno) {
  if (recno == 0 || recno > count_) return nullptr;
  const std::uint8_t* record;
  if (recno > onDisk_) {
    record = appendBuffer_.data() + std::size_t(recno - onDisk_ - 1) * header_.recordLength;
  } else {
    if (recno < windowFirst_ || recno >= windowFirst_ + windowCount_) fillWindow(recno, recno == lastRead_ + 1);
    record = window_.get() + std::size_t(recno - windowFirst_) * header_.recordLength;
  }
  lastRead_ = recno;
  if (record[0] == kEofMark && recno <= onDisk_ && !modified_) {
    // Some writers count records that were never written; the end mark says so.
    doubt(fmt::format(fmt::runtime(msg::kWarnEofMarkFmt), baseName(path_), recno, header_.recordCount, recno - 1));
    count_ = onDisk_ = recno - 1;
    windowCount_ = std::min(windowCount_, onDisk_ >= windowFirst_ ? onDisk_ - windowFirst_ + 1 : 0);
    return nullptr;
  }
  return record;
}

void RecordFile::write(std::uint32_t recno, const std::uint8_t* record) {
  if (readOnly_) throw Error(msg::kTableReadOnly, path_);
  const std::size_t len = header_.recordLength;
  modified_ = true;
  if (recno > onDisk_) {
    std::memcpy(appendBuffer_.data() + std::size_t(recno - onDisk_ - 1) * len, record, len);
    return;
  }
  file_->writeAt(header_.recordOffset(recno), record, len);
  if (recno >= windowFirst_ && recno < windowFirst_ + windowCount_)
    std::memcpy(window_.get() + std::size_t(recno - windowFirst_) * len, record, len);
}

std::uint32_t RecordFile::append(const std::uint8_t* record) {
  if (readOnly_) throw Error(msg::kTableReadOnly, path_);
  if (count_ == 0xFFFFFFFFu) throw Error(msg::kTooManyRecords, path_);
  modified_ = true;
  appendBuffer_.insert(appendBuffer_.end(), record, record + header_.recordLength);
  ++count_;
  if (appendBuffer_.size() >= kAppendBytes) flushAppends();
  return count_;
}

void RecordFile::flushAppends() {
  if (appendBuffer_.empty()) return;
  file_->writeAt(header_.recordOffset(onDisk_ + 1), appendBuffer_.data(), appendBuffer_.size());
  onDisk_ = count_;
  appendBuffer_.clear();
}

void RecordFile::clear() {
  if (readOnly_) throw Error(msg::kTableReadOnly, path_);
  modified_ = true;
  appendBuffer_.clear();
  count_ = onDisk_ = 0;
  windowFirst_ = windowCount_ = 0;
  file_->truncate(header_.headerLength);
}

void RecordFile::flush() {
  if (!modified_ || !file_) return;
  flushAppends();
  const std::uint64_t end = header_.recordOffset(count_ + 1);
  file_->writeAt(end, &kEofMark, 1);
  file_->truncate(end + 1);
  stampHeader(headerBytes_.data(), count_);
  file_->writeAt(0, headerBytes_.data(), 32);
  header_.recordCount = count_;
  modified_ = false;
}

void RecordFile::close() {
  if (!file_) return;
  try {
    flush();
  } catch (...) {
    file_.reset();
    throw;
  }
  std::unique_ptr<files::File> file = std::move(file_);
  file->close();
}

}  // namespace th::table
