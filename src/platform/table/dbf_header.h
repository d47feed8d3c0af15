// The header of a .DBF file: table-wide values and the field descriptors.
//
//   0      version byte            1-3   date of last update (YY+1900 or YY mod 100, M, D)
//   4-7    record count (LE)       8-9   header length = offset of record 1
//   10-11  record length (incl. the deletion flag)
//   28     table flags (0x01: production index for dBase)   29  language byte
//   32...  field descriptors, 32 bytes each (48 at level 7, after a 36-byte block),
//          ended by 0x0D; the header length may leave more bytes after it (the
//          FoxPro backlink, level-7 field properties).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace th::table {

enum class Family { DBase, Level7, FoxPro, VisualFoxPro };

// One column as stored in the file.
struct FieldInfo {
  std::string name;  // as stored, without NULs
  char type = 'C';   // type letter
  int size = 0;      // width in bytes
  int decimals = 0;
  int offset = 0;          // from the start of the record (byte 0 is the deletion flag)
  std::uint8_t flags = 0;  // Visual FoxPro column flags
  int nullBit = -1;        // bit in _NullFlags that says NULL, or -1
  int varLengthBit = -1;   // bit in _NullFlags that says "length in the last byte", or -1
  bool hidden = false;     // system columns (_NullFlags)
};

struct TableHeader {
  std::uint8_t version = 0x03;
  Family family = Family::DBase;
  int year = 0, month = 0, day = 0;  // date of last update as stored
  std::uint32_t recordCount = 0;
  std::uint16_t headerLength = 0;
  std::uint16_t recordLength = 0;
  std::uint8_t flags = 0;      // byte 28
  std::uint8_t language = 0;   // byte 29
  std::string languageDriver;  // level 7: the driver name at offset 32
  std::vector<FieldInfo> fields;
  int nullFlagsField = -1;  // index of _NullFlags, or -1
  bool terminated = true;   // the descriptors end with 0x0D (some writers leave it out)

  bool hasProductionIndex() const { return (family == Family::DBase || family == Family::Level7) && (flags & 0x01); }
  bool hasMemoFields() const;
  // Where the record data begins and ends.
  std::uint64_t recordOffset(std::uint32_t recno) const {
    return headerLength + std::uint64_t(recno - 1) * recordLength;
  }
};

// Parses a header from its bytes (at least the first headerLength bytes, or
// the whole file when shorter). Throws th::Error naming `path` and the problem
// when the header cannot be trusted.
TableHeader parseHeader(const std::uint8_t* bytes, std::size_t size, const std::string& path);
// Bytes 8-9 read from the first 32 bytes (to know how much to read for parseHeader).
std::uint16_t peekHeaderLength(const std::uint8_t* first32);

// A dBase IV header for the fields (offsets and lengths are computed here).
// Produces the full header: 32 bytes, descriptors, 0x0D.
std::vector<std::uint8_t> buildDBase4Header(std::vector<FieldInfo>& fields, std::uint32_t recordCount,
                                            bool productionIndex, std::uint8_t language);
// Rewrites the record count and update date in a header written by buildDBase4Header.
void stampHeader(std::uint8_t* first32, std::uint32_t recordCount);

}  // namespace th::table
