// A .DBF file as a header and an array of fixed-size records.
//
// Reads go through a window buffer: a walk in stored order reads the file in
// large blocks, a walk in index order reads single records. Appended records
// collect in a buffer and reach the file in large writes; flush() writes them,
// then the record count and the end-of-file mark. Nothing is written unless a
// record was appended, changed or the table emptied, so a table that is only
// read stays byte for byte as it was.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/table/dbf_header.h"

namespace th::table {

class RecordFile {
 public:
  // Opens an existing table and checks its header. `warnings` (kept for the
  // reads) receives what the reader had to skip or doubts: records beyond the
  // end of a short file, a count the file's size contradicts, bytes after the
  // last record, an end-of-file mark where a record should start.
  // Those about rows (skipped, or a count in doubt) go to `rowDoubts` too.
  RecordFile(files::FileSystem& fs, const std::string& path, files::Share share, bool readOnly,
             std::vector<std::string>& warnings, std::vector<std::string>& rowDoubts);
  ~RecordFile();
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  const TableHeader& header() const { return header_; }
  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  // Records that can be read (appended ones included).
  std::uint32_t count() const { return count_; }

  // The bytes of record recno (1-based, <= count()); valid until the next call.
  // A record whose flag byte is the end-of-file mark ends the table there, as
  // other dBase readers end it: the count shrinks, the warnings say so and
  // nullptr is returned.
  const std::uint8_t* read(std::uint32_t recno) {
    // The walk's common case: the record is in the window.
    if (recno - windowFirst_ < windowCount_) {
      const std::uint8_t* record = window_.get() + std::size_t(recno - windowFirst_) * header_.recordLength;
      if (record[0] != kEndOfFileMark) {
        lastRead_ = recno;
        return record;
      }
    }
    return readSlow(recno);
  }
  void write(std::uint32_t recno, const std::uint8_t* record);
  std::uint32_t append(const std::uint8_t* record);
  // Removes every record.
  void clear();
  // Writes what is pending: appended records, the count and date, the end mark.
  void flush();
  // Flushes and closes; the destructor closes without reporting.
  void close();
  bool modified() const { return modified_; }

 private:
  static constexpr std::uint8_t kEndOfFileMark = 0x1A;
  const std::uint8_t* readSlow(std::uint32_t recno);
  void noteExtraRecords(std::uint64_t room);
  void noteTrailingBytes(std::uint64_t size, std::uint64_t room);
  void doubt(std::string text);
  void flushAppends();
  void fillWindow(std::uint32_t recno, bool sequential);
  // The window, at least `bytes` long; growing it forgets the records it held.
  std::uint8_t* windowOf(std::size_t bytes);

  std::string path_;
  std::vector<std::string>* warnings_;  // the table's, for what a read finds
  std::vector<std::string>* rowDoubts_;
  std::unique_ptr<files::File> file_;
  TableHeader header_;
  std::vector<std::uint8_t> headerBytes_;
  bool readOnly_;
  bool modified_ = false;
  std::uint32_t count_ = 0;                 // readable records
  std::uint32_t onDisk_ = 0;                // records in the file proper
  std::vector<std::uint8_t> appendBuffer_;  // records onDisk_+1 .. count_
  // Never zero-filled: every byte of it that is used was read first.
  std::unique_ptr<std::uint8_t[]> window_;
  std::size_t windowSize_ = 0;
  std::size_t windowLimit_ = 0;                      // the most a sequential read fills at once
  std::uint32_t windowFirst_ = 0, windowCount_ = 0;  // records held in the window
  std::uint32_t lastRead_ = 0;
};

}  // namespace th::table
