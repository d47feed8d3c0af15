/*
 * Builds the in-memory form of a table's production index and writes the index file again from the
 * table's rows. collectKeys reads each row through RecordFile and lays its key end to end in
 * record order. buildTagKeys sorts those rows into record numbers with index::sortedOrder. findKey
 * binary-searches that order. writeIndex gathers the same unsorted keys for every tag and passes
 * them to index::writeMdx. Keys are the field's raw bytes for any type but 'N', and the encoded
 * numeric form for 'N'. findKey reads keyLength bytes of the search key, so callers must build it
 * with keyForText or keyForNumber.
 */
#include "platform/table/table_index.h"

#include <chrono>
#include <cstring>

#include "platform/index/key_set.h"
#include "platform/index/mdx.h"
#include "platform/index/numeric_key.h"
#include "platform/table/record_file.h"

namespace th::table::detail {

std::vector<TagInfo> readIndexTags(files::FileSystem& fs, const std::string& mdxPath) {
  auto file = fs.openRead(mdxPath, files::Share::None);
  std::vector<TagInfo> tags;
  // Only name, expression and key type are carried over from the index layer's tag entry.
  for (const index::TagInfo& t : index::readTagTable(*file)) tags.push_back({t.name, t.expression, t.keyType});
  return tags;
}

// 'N' keys have the fixed length of the encoded numeric form, however wide the field is; any other
// type uses the field's own width.
int keyLength(const FieldInfo& field, char keyType) { return keyType == 'N' ? index::kNumericKeyLength : field.size; }

void appendKey(const FieldInfo& field, char keyType, const std::uint8_t* record, std::vector<std::uint8_t>& out) {
  // field.offset counts from the start of the record buffer that RecordFile::read returns.
  const std::uint8_t* p = record + field.offset;
  if (keyType == 'N') {
    // The numeric field is passed as its stored text (field.size bytes), and the encoded key is
    // appended whole.
    auto key = index::encodeNumericKey(std::string_view(reinterpret_cast<const char*>(p), std::size_t(field.size)));
    out.insert(out.end(), key.begin(), key.end());
  } else {
    out.insert(out.end(), p, p + field.size);
  }
}

// makeSearchKey gets the tag's key length, so the search key is as long as the stored keys that
// compareKeys reads.
std::vector<std::uint8_t> keyForText(std::string_view value, const FieldInfo& field, char keyType) {
  return index::makeSearchKey(keyType, keyLength(field, keyType), value);
}

// Field and key type go unused: a number always takes the fixed numeric form.
std::vector<std::uint8_t> keyForNumber(double value, const FieldInfo&, char) {
  auto key = index::encodeNumericKey(value);
  return {key.begin(), key.end()};
}

namespace {

index::KeySet collectKeys(RecordFile& records, const FieldInfo& field, char keyType) {
  index::KeySet set;
  set.keyType = keyType;
  set.keyLength = keyLength(field, keyType);
  // The table's language is kept with the keys because compareKeys orders by it.
  set.language = records.header().language;
  const std::uint32_t n = records.count();
  // For example, 1000 rows with 12-byte keys reserve 12000 bytes.
  set.keys.reserve(std::size_t(n) * std::size_t(set.keyLength));
  set.recnos.reserve(n);
  for (std::uint32_t r = 1; r <= n; ++r) {
    const std::uint8_t* record = records.read(r);
    // Stopping at the first missing row keeps recnos contiguous from 1. Record r's key therefore
    // starts at (r - 1) * keyLength, which findKey depends on.
    if (!record) break;  // the end mark cut the table short
    appendKey(field, keyType, record, set.keys);
    set.recnos.push_back(r);
  }
  return set;
}

}  // namespace

TagKeys buildTagKeys(RecordFile& records, const FieldInfo& field, char keyType) {
  index::KeySet set = collectKeys(records, field, keyType);
  TagKeys tag;
  tag.keyType = set.keyType;
  tag.keyLength = set.keyLength;
  tag.language = set.language;
  // sortedOrder yields positions into set.recnos. They are mapped to record numbers before
  // set.keys is moved away below.
  std::vector<std::uint32_t> positions = index::sortedOrder(set);
  tag.order.reserve(positions.size());
  for (std::uint32_t p : positions) tag.order.push_back(set.recnos[p]);
  tag.keys = std::move(set.keys);
  return tag;
}

std::size_t findKey(const TagKeys& tag, const std::vector<std::uint8_t>& key) {
  // Binary search over the order: the first row whose key is not below `key`.
  std::size_t lo = 0, hi = tag.order.size();
  const std::size_t len = std::size_t(tag.keyLength);
  while (lo < hi) {
    std::size_t mid = (lo + hi) / 2;
    // order holds 1-based record numbers. For example, record 3 with 12-byte keys starts at byte
    // 24.
    const std::uint8_t* k = tag.keys.data() + std::size_t(tag.order[mid] - 1) * len;
    // A negative result means the stored key sorts below the search key, so the lower bound lies
    // to the right.
    if (index::compareKeys(tag.keyType, tag.language, tag.keyLength, k, key.data()) < 0)
      lo = mid + 1;
    else
      hi = mid;
  }
  // Reached when every key sorts below the search key, or when the tag has no rows.
  if (lo == tag.order.size()) return std::size_t(-1);
  const std::uint8_t* k = tag.keys.data() + std::size_t(tag.order[lo] - 1) * len;
  // The lower bound is the first of any run of equal keys, so duplicates return their first
  // position in order.
  return index::compareKeys(tag.keyType, tag.language, tag.keyLength, k, key.data()) == 0 ? lo : std::size_t(-1);
}

void writeIndex(files::FileSystem& fs, const std::string& mdxPath, const std::string& tableBaseName,
                const std::vector<TagInfo>& tags, const std::vector<int>& tagFields, RecordFile& records) {
  std::vector<index::TagDefinition> definitions;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    // tagFields[i] is the field index for tags[i]; both vectors must be the same length.
    const FieldInfo& field = records.header().fields[std::size_t(tagFields[i])];
    index::TagDefinition definition;
    definition.name = tags[i].name;
    definition.expression = tags[i].expression;
    // Each tag reads every row again; the keys stay in record order.
    definition.keys = collectKeys(records, field, tags[i].keyType);
    definitions.push_back(std::move(definition));
  }
  // The file is created only after all keys are gathered, so an exception while reading rows is
  // raised before it is created.
  auto out = fs.create(mdxPath, files::Share::Exclusive);
  // system_clock counts UTC time, so this is the UTC date floored to whole days.
  const auto today =
      std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  index::writeMdx(*out, tableBaseName, records.header().language, definitions, today);
  out->close();
}

}  // namespace th::table::detail
