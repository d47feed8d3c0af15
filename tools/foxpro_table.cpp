/*
 * Builds a FoxPro table in memory and writes it out with its memo file. addRow turns each row into
 * a fixed-width text record after a one-byte deletion flag and appends memo texts as 64-byte
 * blocks. write then emits the .dbf header, field descriptors, records and end marker, and a .fpt
 * whose 512-byte header holds the next free block. Rows must all be added before write, which
 * reads the buffers without changing them.
 */
#include "foxpro_table.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace th::tools {
namespace {

// The 512-byte memo header takes 8 blocks, so the first memo text sits in block 8.
constexpr std::uint32_t kMemoBlock = 64;

// Memo numbers are big-endian, unlike the little-endian counts in the .dbf header.
void put32be(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (24 - 8 * i));
}

}  // namespace

FoxProTable::FoxProTable(std::vector<FoxField> fields) : fields_(std::move(fields)) {
  // The length starts at 1 for the deletion flag; alumnos's fields add 85, giving 86.
  for (const FoxField& f : fields_) recordLength_ += f.size;
}

void FoxProTable::addRow(const std::vector<std::string>& values) {
  std::size_t start = records_.size();
  // Space fill leaves the row undeleted and any unset field blank.
  records_.resize(start + std::size_t(recordLength_), ' ');
  std::uint8_t* p = records_.data() + start + 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const FoxField& f = fields_[i];
    // Missing values become empty and extra values are ignored.
    const std::string value = i < values.size() ? values[i] : std::string();
    std::string stored = value;
    if (f.type == 'M') {
      stored.clear();
      if (!value.empty()) {
        // Memo block: type 1 (text) and length, big-endian, then the text.
        const std::uint32_t block = 512 / kMemoBlock + std::uint32_t(memo_.size() / kMemoBlock);
        std::size_t at = memo_.size();
        std::size_t used = 8 + value.size();
        memo_.resize(at + (used + kMemoBlock - 1) / kMemoBlock * kMemoBlock, 0);
        put32be(&memo_[at], 1);
        put32be(&memo_[at + 4], std::uint32_t(value.size()));
        std::memcpy(&memo_[at + 8], value.data(), value.size());
        stored = std::to_string(block);
        stored.insert(0, std::size_t(f.size) - stored.size(), ' ');
      }
    } else if (f.type == 'N' && !stored.empty()) {
      // Numbers are right-aligned and empty ones stay blank.
      stored.insert(0, std::size_t(std::max(0, f.size - int(stored.size()))), ' ');
    }
    // Longer values are cut to the field size; shorter ones keep trailing spaces.
    std::memcpy(p, stored.data(), std::min<std::size_t>(stored.size(), std::size_t(f.size)));
    p += f.size;
  }
  ++rows_;
}

void FoxProTable::write(files::FileSystem& fs, const std::string& basePath) const {
  // One byte past the descriptors holds the 0x0D terminator; alumnos's 8 fields give 289 bytes.
  const std::size_t headerLength = 32 + 32 * fields_.size() + 1;
  std::vector<std::uint8_t> header(headerLength, 0);
  header[0] = 0xF5;  // FoxPro 2.x with memo
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  header[1] = std::uint8_t(local.tm_year % 100);
  header[2] = std::uint8_t(local.tm_mon + 1);
  header[3] = std::uint8_t(local.tm_mday);
  // Row count, then header and record lengths, stored little-endian.
  for (int i = 0; i < 4; ++i) header[4 + i] = std::uint8_t(rows_ >> (8 * i));
  header[8] = std::uint8_t(headerLength);
  header[9] = std::uint8_t(headerLength >> 8);
  header[10] = std::uint8_t(recordLength_);
  header[11] = std::uint8_t(recordLength_ >> 8);
  header[29] = 0x03;  // Windows ANSI
  int offset = 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    std::uint8_t* d = header.data() + 32 + 32 * i;
    std::memcpy(d, fields_[i].name.data(), std::min<std::size_t>(fields_[i].name.size(), 10));
    d[11] = std::uint8_t(fields_[i].type);
    // Field offsets start at 1, after the deletion flag.
    for (int k = 0; k < 4; ++k) d[12 + k] = std::uint8_t(offset >> (8 * k));
    d[16] = std::uint8_t(fields_[i].size);
    d[17] = std::uint8_t(fields_[i].decimals);
    offset += fields_[i].size;
  }
  header[headerLength - 1] = 0x0D;

  auto dbf = fs.create(basePath + ".dbf");
  dbf->writeAt(0, header.data(), header.size());
  dbf->writeAt(header.size(), records_.data(), records_.size());
  const std::uint8_t eof = 0x1A;
  dbf->writeAt(header.size() + records_.size(), &eof, 1);
  dbf->close();

  std::vector<std::uint8_t> memoHeader(512, 0);
  // Next free block: 8 plus the memo blocks used, or 8 when there is no memo.
  put32be(memoHeader.data(), std::uint32_t(512 / kMemoBlock + memo_.size() / kMemoBlock));
  memoHeader[6] = 0;
  memoHeader[7] = std::uint8_t(kMemoBlock);
  auto fpt = fs.create(basePath + ".fpt");
  fpt->writeAt(0, memoHeader.data(), memoHeader.size());
  if (!memo_.empty()) fpt->writeAt(512, memo_.data(), memo_.size());
  fpt->close();
}

}  // namespace th::tools
