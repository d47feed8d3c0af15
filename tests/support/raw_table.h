// Small .DBF files as other writers leave them, byte by byte, for tests of
// what the engine makes of odd and damaged tables.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace th::test {

struct RawField {
  std::string name;
  char type;
  int size;
  int decimals = 0;
};

struct RawLayout {
  bool terminator = true;
  int headerLengthChange = 0;  // added to the true header length
  long count = -1;             // record count in the header; -1: the records given
  bool eofMark = true;
};

inline void put16(std::string& b, std::size_t at, unsigned v) {
  b[at] = char(v & 0xFF);
  b[at + 1] = char((v >> 8) & 0xFF);
}
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}

// A dBase III table as another writer might leave it. Each record is given
// whole: its deletion flag, then the fields' bytes.
inline std::string rawDBase3(const std::vector<RawField>& fields, const std::vector<std::string>& records,
                             const RawLayout& layout = {}) {
  std::string h(32, '\0');
  h[0] = 0x03;
  int recordLength = 1;
  for (const RawField& f : fields) {
    std::string d(32, '\0');
    std::memcpy(d.data(), f.name.data(), f.name.size());
    d[11] = f.type;
    d[16] = char(f.size);
    d[17] = char(f.decimals);
    h += d;
    recordLength += f.size;
  }
  if (layout.terminator) h += '\x0D';
  put32(h, 4, std::uint32_t(layout.count >= 0 ? std::size_t(layout.count) : records.size()));
  put16(h, 8, unsigned(int(h.size()) + layout.headerLengthChange));
  put16(h, 10, unsigned(recordLength));
  for (const std::string& r : records) {
    EXPECT_EQ(r.size(), std::size_t(recordLength)) << "fixture record of the wrong length";
    h += r;
  }
  if (layout.eofMark) h += '\x1A';
  return h;
}

}  // namespace th::test
