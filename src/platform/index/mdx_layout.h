// Byte layout of .MDX files, shared by the writer and the reader.
//
// File header (pages 0-3):
//   0      version (2)                 1-3    creation date: year-1900, month, day
//   4-19   table base name, NUL-padded 20-21  pages per block (2)
//   22-23  bytes per block (1024)      24     production index flag (1)
//   25     tag table slots (48)        26     tag table entry length (32)
//   28-29  tags in use                 31     language byte: 0 or the table's byte 29
//   32-35  total pages = file size/512 36-43  free list (0)
//   44-46  date of last update         529    always 1 in files other software reads
//   544    tag table: 47 entries of 32 bytes
// Tag table entry:
//   0-3    tag header page             4-14   name, NUL-padded
//   15     key format (0x10)           16-18  tag threads: left, right, parent (1-based)
//   19     0x02                        20     key type
// Tag header block:
//   0-3    root page                   4-7    pages used by the tag
//   8      key format: 0x10 character, 0x00 numeric
//   9      key type                    12-13  key length
//   14-15  M, keys per node            16-17  secondary key type (0)
//   18-19  entry length E              20-21  2
//   24-243 key expression, NUL-terminated
//   246    keys exist (1)
// B-tree node:
//   0-3    n, keys in the node         4-7    0
//   8+i*E  entry i: 4-byte pointer (record number in a leaf, child page in an
//          interior node), then the key, zero-padded to E
//   8+n*E  leaf: a zero word; interior: the extra child holding keys above key n-1.
//          Readers take a node as interior when this word is non-zero (and n < M).
#pragma once

#include <cstdint>

namespace th::index::detail {

inline constexpr std::uint32_t kPageBytes = 512;
inline constexpr std::uint32_t kBlockBytes = 1024;
inline constexpr std::uint32_t kPagesPerBlock = kBlockBytes / kPageBytes;
inline constexpr std::uint32_t kHeaderPages = 4;
inline constexpr std::uint32_t kTagTableOffset = 544;
inline constexpr std::uint32_t kTagEntryBytes = 32;
inline constexpr std::uint32_t kMaxTags = 47;
inline constexpr std::uint32_t kNodeHeaderBytes = 8;
inline constexpr std::uint32_t kExpressionOffset = 24;
inline constexpr std::uint32_t kMaxExpressionBytes = 219;
inline constexpr std::uint32_t kMaxTagNameBytes = 10;

inline std::uint32_t entryLengthFor(int keyLength) { return (static_cast<std::uint32_t>(keyLength) + 4 + 3) / 4 * 4; }
// Keys per node: the zero word after the last leaf entry must fit the block.
inline std::uint32_t maxKeysFor(std::uint32_t entryLength) { return (kBlockBytes - 12) / entryLength; }

inline std::uint16_t getU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t getU32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
inline void putU16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void putU32(std::uint8_t* p, std::uint32_t v) {
  putU16(p, v);
  putU16(p + 2, v >> 16);
}

}  // namespace th::index::detail
