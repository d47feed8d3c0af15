// Writes a production .MDX bottom-up: per tag the sorted keys are cut into
// full leaves, the leaves grouped into interior nodes level by level, and the
// single node left at the top becomes the root.
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/error.h"
#include "platform/index/index_messages.h"
#include "platform/index/mdx.h"
#include "platform/index/mdx_layout.h"

namespace th::index {

namespace {

using namespace detail;

// Blocks of consecutive pages leave in batches, so a tag of a million keys
// costs a few hundred writes rather than one per block.
class BlockStream {
 public:
  BlockStream(files::File& out, std::uint32_t firstPage) : out_(out), nextPage_(firstPage), batchPage_(firstPage) {
    buffer_.reserve(kBatchBytes);
  }

  // A zeroed block for the next page; valid until the next call.
  std::uint8_t* append(std::uint32_t& page) {
    if (buffer_.size() >= kBatchBytes) flush();
    page = nextPage_;
    nextPage_ += kPagesPerBlock;
    buffer_.resize(buffer_.size() + kBlockBytes, 0);
    return buffer_.data() + buffer_.size() - kBlockBytes;
  }

  void flush() {
    if (!buffer_.empty()) out_.writeAt(std::uint64_t(batchPage_) * kPageBytes, buffer_.data(), buffer_.size());
    buffer_.clear();
    batchPage_ = nextPage_;
  }

  std::uint32_t nextPage() const { return nextPage_; }

 private:
  static constexpr std::size_t kBatchBytes = 256 * kBlockBytes;
  files::File& out_;
  std::uint32_t nextPage_;
  std::uint32_t batchPage_;
  std::vector<std::uint8_t> buffer_;
};

// A written node: its page and the position (in the sorted order) of the
// largest key below it, which is the key its parent stores for it.
struct Node {
  std::uint32_t page;
  std::uint32_t last;
};

struct TagShape {
  const KeySet& keys;
  const std::vector<std::uint32_t>& order;
  std::uint32_t entryLength;
  std::uint32_t maxKeys;
};

void putEntry(std::uint8_t* block, std::uint32_t i, const TagShape& tag, std::uint32_t pointer,
              std::uint32_t position) {
  std::uint8_t* entry = block + kNodeHeaderBytes + i * tag.entryLength;
  putU32(entry, pointer);
  std::memcpy(entry + 4, tag.keys.key(position), static_cast<std::size_t>(tag.keys.keyLength));
}

// Leaves of M entries (the last one may hold fewer); an empty tag is one
// empty leaf. The word after the last entry stays zero: that marks a leaf.
std::vector<Node> writeLeaves(BlockStream& stream, const TagShape& tag) {
  const std::size_t n = tag.order.size();
  const std::size_t count = std::max<std::size_t>(1, (n + tag.maxKeys - 1) / tag.maxKeys);
  std::vector<Node> leaves;
  leaves.reserve(count);
  for (std::size_t leaf = 0; leaf < count; ++leaf) {
    const std::size_t begin = leaf * tag.maxKeys;
    const std::size_t end = std::min(n, begin + tag.maxKeys);
    std::uint32_t page = 0;
    std::uint8_t* block = stream.append(page);
    putU32(block, static_cast<std::uint32_t>(end - begin));
    for (std::size_t i = begin; i < end; ++i) {
      putEntry(block, static_cast<std::uint32_t>(i - begin), tag, tag.keys.recnos[tag.order[i]], tag.order[i]);
    }
    leaves.push_back({page, end > begin ? static_cast<std::uint32_t>(end - 1) : 0});
  }
  return leaves;
}

// How many children each interior node of a level gets: runs of M, and never
// a run of one (it would make a node without keys), so the run before gives
// one child away.
std::vector<std::size_t> runSizes(std::size_t count, std::size_t maxChildren) {
  const std::size_t runs = (count + maxChildren - 1) / maxChildren;
  std::vector<std::size_t> sizes(runs, maxChildren);
  sizes.back() = count - maxChildren * (runs - 1);
  if (runs > 1 && sizes.back() == 1) {
    sizes[runs - 2] -= 1;
    sizes.back() = 2;
  }
  return sizes;
}

// One interior level: a node with k children stores k - 1 keys (the largest
// key of each child but the last) and the last child as its extra pointer.
std::vector<Node> writeLevel(BlockStream& stream, const TagShape& tag, const std::vector<Node>& children) {
  std::vector<Node> parents;
  std::size_t first = 0;
  for (std::size_t size : runSizes(children.size(), tag.maxKeys)) {
    const std::uint32_t keyCount = static_cast<std::uint32_t>(size - 1);
    std::uint32_t page = 0;
    std::uint8_t* block = stream.append(page);
    putU32(block, keyCount);
    for (std::uint32_t i = 0; i < keyCount; ++i) {
      const Node& child = children[first + i];
      putEntry(block, i, tag, child.page, tag.order[child.last]);
    }
    const Node& lastChild = children[first + keyCount];
    putU32(block + kNodeHeaderBytes + keyCount * tag.entryLength, lastChild.page);
    parents.push_back({page, lastChild.last});
    first += size;
  }
  return parents;
}

void fillTagHeader(std::uint8_t* h, const TagDefinition& definition, const TagShape& tag, std::uint32_t root,
                   std::uint32_t pages) {
  putU32(h + 0, root);
  putU32(h + 4, pages);
  h[8] = definition.keys.keyType == 'C' ? 0x10 : 0x00;
  h[9] = static_cast<std::uint8_t>(definition.keys.keyType);
  putU16(h + 12, static_cast<std::uint32_t>(definition.keys.keyLength));
  putU16(h + 14, tag.maxKeys);
  putU16(h + 18, tag.entryLength);
  putU16(h + 20, 2);
  std::memcpy(h + kExpressionOffset, definition.expression.data(), definition.expression.size());
  h[246] = 1;
}

// Writes one tag (header block, then its nodes) and returns its header page.
std::uint32_t writeTag(files::File& out, BlockStream& stream, const TagDefinition& definition) {
  const KeySet& keys = definition.keys;
  const std::vector<std::uint32_t> sorted = definition.order.empty() ? sortedOrder(keys) : std::vector<std::uint32_t>{};
  const std::uint32_t entryLength = entryLengthFor(keys.keyLength);
  const TagShape tag{keys, definition.order.empty() ? sorted : definition.order, entryLength, maxKeysFor(entryLength)};
  std::uint32_t headerPage = 0;
  stream.append(headerPage);
  std::vector<Node> level = writeLeaves(stream, tag);
  while (level.size() > 1) level = writeLevel(stream, tag, level);
  stream.flush();
  std::uint8_t header[kBlockBytes] = {};
  fillTagHeader(header, definition, tag, level.front().page, stream.nextPage() - headerPage);
  out.writeAt(std::uint64_t(headerPage) * kPageBytes, header, sizeof header);
  return headerPage;
}

std::string upperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

bool validTagName(const std::string& name) {
  if (name.empty() || name.size() > kMaxTagNameBytes) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

void checkTags(const std::vector<TagDefinition>& tags) {
  if (tags.size() > kMaxTags) throw Error(fmt::format(msg::kIndexTooManyTagsFmt, tags.size()));
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const TagDefinition& tag = tags[i];
    if (!validTagName(tag.name)) throw Error(fmt::format(msg::kIndexBadTagNameFmt, tag.name));
    for (std::size_t j = 0; j < i; ++j) {
      if (upperAscii(tags[j].name) == upperAscii(tag.name))
        throw Error(fmt::format(msg::kIndexDuplicateTagFmt, tag.name));
    }
    if (tag.expression.empty() || tag.expression.size() > kMaxExpressionBytes ||
        tag.expression.find('\0') != std::string::npos) {
      throw Error(fmt::format(msg::kIndexBadExpressionFmt, tag.name));
    }
    checkKeySet(tag.keys, tag.name);
    const bool orderFits = std::all_of(tag.order.begin(), tag.order.end(),
                                       [&](std::uint32_t position) { return position < tag.keys.size(); });
    if (!orderFits || (!tag.order.empty() && tag.order.size() != tag.keys.size())) {
      throw Error(fmt::format(msg::kIndexBadKeySetFmt, tag.name));
    }
  }
}

// Tag threads: the tags also form a binary search tree by name in creation
// order (tag 1 the root; each later tag goes left when its name is smaller).
// Bytes 16-18 of each entry: left child, right child, parent, 1-based.
void fillTagThreads(std::uint8_t* table, const std::vector<std::string>& names) {
  for (std::size_t i = 1; i < names.size(); ++i) {
    std::size_t node = 0;
    for (;;) {
      const int side = names[i] < names[node] ? 16 : 17;
      std::uint8_t& child = table[node * kTagEntryBytes + side];
      if (child == 0) {
        child = static_cast<std::uint8_t>(i + 1);
        table[i * kTagEntryBytes + 18] = static_cast<std::uint8_t>(node + 1);
        break;
      }
      node = child - 1u;
    }
  }
}

void putDate(std::uint8_t* p, std::chrono::year_month_day date) {
  p[0] = static_cast<std::uint8_t>(std::clamp(int(date.year()) - 1900, 0, 255));
  p[1] = static_cast<std::uint8_t>(unsigned(date.month()));
  p[2] = static_cast<std::uint8_t>(unsigned(date.day()));
}

}  // namespace

void writeMdx(files::File& out, std::string_view tableBaseName, std::uint8_t language,
              const std::vector<TagDefinition>& tags, std::chrono::year_month_day today) {
  checkTags(tags);
  std::uint8_t header[kHeaderPages * kPageBytes] = {};
  std::uint8_t* table = header + kTagTableOffset;
  std::vector<std::string> names;
  BlockStream stream(out, kHeaderPages);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    names.push_back(upperAscii(tags[i].name));
    std::uint8_t* entry = table + i * kTagEntryBytes;
    putU32(entry, writeTag(out, stream, tags[i]));
    std::memcpy(entry + 4, names.back().data(), names.back().size());
    entry[15] = 0x10;
    entry[19] = 0x02;
    entry[20] = static_cast<std::uint8_t>(tags[i].keys.keyType);
  }
  fillTagThreads(table, names);
  header[0] = 2;
  putDate(header + 1, today);
  const std::string baseName = upperAscii(tableBaseName.substr(0, 16));
  std::memcpy(header + 4, baseName.data(), baseName.size());
  putU16(header + 20, kPagesPerBlock);
  putU16(header + 22, kBlockBytes);
  header[24] = 1;
  header[25] = kMaxTags + 1;
  header[26] = kTagEntryBytes;
  putU16(header + 28, static_cast<std::uint32_t>(tags.size()));
  header[31] = language;
  putU32(header + 32, stream.nextPage());
  putDate(header + 44, today);
  header[529] = 1;
  out.writeAt(0, header, sizeof header);
  out.truncate(std::uint64_t(stream.nextPage()) * kPageBytes);
}

}  // namespace th::index
