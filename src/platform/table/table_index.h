// The table's side of its production index: which tags it has, the order of
// a tag over the rows, key search, and rebuilding the .MDX file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/table/dbf_header.h"
#include "platform/table/table.h"

namespace th::table {

class RecordFile;

namespace detail {

// The tags of an .MDX file. Throws th::Error when the file is damaged.
std::vector<TagInfo> readIndexTags(files::FileSystem& fs, const std::string& mdxPath);

// The key of a row for a tag over `field` ('C': the field's bytes; 'N': the
// 12-byte decimal form).
void appendKey(const FieldInfo& field, char keyType, const std::uint8_t* record, std::vector<std::uint8_t>& out);
int keyLength(const FieldInfo& field, char keyType);
// The key a FindKey value stands for: text padded with blanks or cut to the
// key length; a number in the decimal form.
std::vector<std::uint8_t> keyForText(std::string_view value, const FieldInfo& field, char keyType);
std::vector<std::uint8_t> keyForNumber(double value, const FieldInfo& field, char keyType);

// Keys of all rows of a tag (deleted rows included, as the index keeps them),
// and their order: record numbers sorted by key, equal keys by record number.
struct TagKeys {
  char keyType = 'C';
  int keyLength = 0;
  std::uint8_t language = 0;
  std::vector<std::uint8_t> keys;  // row i's key at i * keyLength
  std::vector<std::uint32_t> order;
};
TagKeys buildTagKeys(RecordFile& records, const FieldInfo& field, char keyType);
// Position in tag.order of the first row whose key equals key, or npos.
std::size_t findKey(const TagKeys& tag, const std::vector<std::uint8_t>& key);

// Writes the production index of the table from its rows.
void writeIndex(files::FileSystem& fs, const std::string& mdxPath, const std::string& tableBaseName,
                const std::vector<TagInfo>& tags, const std::vector<int>& tagFields, RecordFile& records);

}  // namespace detail
}  // namespace th::table
