// The production index (.MDX): writing it from the table's keys, reading its
// tag table, walking and seeking a tag.
//
// An .MDX is a run of 512-byte pages; every pointer in it is a page number.
// Pages 0-3 hold the file header and the tag table; each tag owns a tag header
// block and its B-tree nodes, every block being 1024 bytes (2 pages). Layouts
// with offsets are in mdx_layout.h.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/index/key_set.h"

namespace th::index {

// One tag to write.
struct TagDefinition {
  std::string name;        // 1..10 characters; stored upper case
  std::string expression;  // the key expression: the field name
  KeySet keys;             // unsorted
  // The order of keys when the caller already has it (sortedOrder(keys));
  // empty -> the writer sorts.
  std::vector<std::uint32_t> order;
};

// Writes a whole .MDX for a table: header, tag table, then per tag its header
// block and a B-tree built bottom-up from the sorted keys (full leaves, no
// interior node with a single child). language is the table's byte 29; today
// goes into the creation and update dates. The file is written from its start
// and cut to the size written.
void writeMdx(files::File& out, std::string_view tableBaseName, std::uint8_t language,
              const std::vector<TagDefinition>& tags, std::chrono::year_month_day today);

// A tag as the tag table and its header block describe it.
struct TagInfo {
  std::string name;  // as stored (upper case by convention)
  std::string expression;
  char keyType = 'C';  // 'C', 'N' or 'D'
  int keyLength = 0;
  int entryLength = 0;  // 4-byte pointer + key, rounded up to 4
  int maxKeys = 0;      // M: keys a node holds; nodes with n >= M are leaves
  std::uint32_t headerPage = 0;
  std::uint32_t rootPage = 0;
  std::uint32_t blockBytes = 1024;
  // Header byte 31: 0 or the table's language byte. The table engine puts its
  // own byte 29 here before seeking when the file says 0.
  std::uint8_t language = 0;
};

// Reads and checks the file header and the tag table. Throws th::Error
// "Índice dañado: ..." (detail: the file) when the file cannot be an index.
std::vector<TagInfo> readTagTable(files::File& in);

// Record numbers in the tag's order. Every page is bounds-checked and visited
// once at most, so a damaged file gives th::Error, never a loop.
std::vector<std::uint32_t> walkTag(files::File& in, const TagInfo& tag);

// Record number and key of every entry, in the tag's order.
struct TagEntry {
  std::uint32_t recno = 0;
  std::vector<std::uint8_t> key;
};
std::vector<TagEntry> readTagEntries(files::File& in, const TagInfo& tag);

// The record of the first entry whose key is >= key (keyLength bytes, see
// makeSearchKey) when its key is equal; nothing otherwise.
std::optional<std::uint32_t> seekTag(files::File& in, const TagInfo& tag, const std::uint8_t* key);

}  // namespace th::index
