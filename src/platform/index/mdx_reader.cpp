// Reads .MDX files written by this program or by other dBase software.
//
// Nothing read from the file is trusted: page numbers are checked against the
// file size, key counts against the block, and a walk enters every page at most
// once, so that a damaged file ends in th::Error instead of a crash or a loop.
#include <fmt/format.h>

#include <cstring>

#include "platform/error.h"
#include "platform/index/index_messages.h"
#include "platform/index/mdx.h"
#include "platform/index/mdx_layout.h"

namespace th::index {

namespace {

using namespace detail;

constexpr std::size_t kMaxDepth = 32;  // a million keys need 4 levels
constexpr std::uint32_t kMaxPagesPerBlock = 64;
constexpr int kMaxCharKeyLength = 240;

[[noreturn]] void damaged(files::File& in, const std::string& reason) {
  throw Error(fmt::format(msg::kDamagedIndexFmt, reason), in.path());
}

std::string cString(const std::uint8_t* p, std::size_t max) {
  std::size_t n = 0;
  while (n < max && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void checkBlockPage(files::File& in, const TagInfo& tag, std::uint64_t page, std::uint64_t pageCount) {
  if (page < kHeaderPages || page + tag.blockBytes / kPageBytes > pageCount) {
    damaged(in, fmt::format(msg::kIndexPageOutsideFmt, page, tag.name));
  }
}

bool validKeyLength(char keyType, int keyLength) {
  switch (keyType) {
    case 'C': return keyLength >= 1 && keyLength <= kMaxCharKeyLength;
    case 'N': return keyLength == 12;
    case 'D': return keyLength == 8;
    default: return false;
  }
}

// Fills the key layout of a tag from its header block (offsets in mdx_layout.h).
void readTagHeader(files::File& in, TagInfo& tag, std::uint64_t pageCount) {
  checkBlockPage(in, tag, tag.headerPage, pageCount);
  std::uint8_t h[256];
  in.readAt(std::uint64_t(tag.headerPage) * kPageBytes, h, sizeof h);
  tag.keyType = static_cast<char>(h[9]);
  if (h[9] != 'C' && h[9] != 'N' && h[9] != 'D') damaged(in, fmt::format(msg::kIndexBadKeyTypeFmt, tag.name, h[9]));
  tag.keyLength = getU16(h + 12);
  if (!validKeyLength(tag.keyType, tag.keyLength)) {
    damaged(in, fmt::format(msg::kIndexBadKeyLengthFmt, tag.name, tag.keyLength));
  }
  tag.entryLength = getU16(h + 18);
  if (tag.entryLength < tag.keyLength + 4 || kNodeHeaderBytes + tag.entryLength + 4 > tag.blockBytes) {
    damaged(in, fmt::format(msg::kIndexBadEntryLengthFmt, tag.name, tag.entryLength));
  }
  tag.maxKeys = getU16(h + 14);
  if (tag.maxKeys < 1 || kNodeHeaderBytes + std::uint64_t(tag.maxKeys) * tag.entryLength > tag.blockBytes) {
    damaged(in, fmt::format(msg::kIndexBadMaxKeysFmt, tag.name, tag.maxKeys));
  }
  tag.rootPage = getU32(h);
  checkBlockPage(in, tag, tag.rootPage, pageCount);
  tag.expression = cString(h + kExpressionOffset, 220);
}

// Walks a tag's B-tree with a stack of (node, position). Interior node
// positions 0..n name the children, the last being the extra pointer.
class TreeWalker {
 public:
  TreeWalker(files::File& in, const TagInfo& tag)
      : in_(in), tag_(tag), pageCount_(in.size() / kPageBytes), visited_(pageCount_, false) {}

  // Next leaf entry in order: its record number and key. False at the end.
  bool next(std::uint32_t& recno, const std::uint8_t*& key) {
    while (depth_ > 0) {
      Frame& frame = stack_[depth_ - 1];
      if (frame.leaf && frame.position < frame.count) {
        const std::uint8_t* entry = frame.entry(frame.position++, tag_);
        recno = getU32(entry);
        key = entry + 4;
        return true;
      }
      if (!frame.leaf && frame.position <= frame.count) {
        enter(getU32(frame.entry(frame.position++, tag_)));
      } else {
        --depth_;
      }
    }
    return false;
  }

  void start() { enter(tag_.rootPage); }

  // Descends to the first entry >= key: in an interior node the first child
  // whose largest key is >= key, else the extra child; next() then returns it
  // (or the first entry of a later leaf).
  void startAt(const std::uint8_t* key) {
    enter(tag_.rootPage);
    for (;;) {
      Frame& frame = stack_[depth_ - 1];
      std::uint32_t i = 0;
      while (i < frame.count && compare(frame.entry(i, tag_) + 4, key) < 0) ++i;
      if (frame.leaf) {
        frame.position = i;
        return;
      }
      frame.position = i + 1;
      enter(getU32(frame.entry(i, tag_)));
    }
  }

  int compare(const std::uint8_t* a, const std::uint8_t* b) const {
    return compareKeys(tag_.keyType, tag_.language, tag_.keyLength, a, b);
  }

 private:
  struct Frame {
    std::vector<std::uint8_t> block;
    std::uint32_t count = 0;
    std::uint32_t position = 0;
    bool leaf = true;
    const std::uint8_t* entry(std::uint32_t i, const TagInfo& tag) const {
      return block.data() + kNodeHeaderBytes + std::size_t(i) * tag.entryLength;
    }
  };

  void enter(std::uint32_t page) {
    if (depth_ >= kMaxDepth) damaged(in_, fmt::format(msg::kIndexTooDeepFmt, tag_.name));
    checkBlockPage(in_, tag_, page, pageCount_);
    if (visited_[page]) damaged(in_, fmt::format(msg::kIndexLoopFmt, tag_.name, page));
    visited_[page] = true;
    if (stack_.size() <= depth_) stack_.emplace_back();
    Frame& frame = stack_[depth_];
    frame.block.resize(tag_.blockBytes);
    in_.readAt(std::uint64_t(page) * kPageBytes, frame.block.data(), frame.block.size());
    frame.count = getU32(frame.block.data());
    const std::uint64_t used = kNodeHeaderBytes + std::uint64_t(frame.count) * tag_.entryLength;
    if (used > tag_.blockBytes) damaged(in_, fmt::format(msg::kIndexBadNodeFmt, page, tag_.name, frame.count));
    // A node holding M keys or more is a leaf whatever follows (some writers
    // fill leaves to the last byte); otherwise the word after the last entry
    // says: zero for a leaf, the extra child for an interior node.
    frame.leaf = frame.count >= std::uint32_t(tag_.maxKeys) || used + 4 > tag_.blockBytes ||
                 getU32(frame.block.data() + used) == 0;
    frame.position = 0;
    ++depth_;
  }

  files::File& in_;
  const TagInfo& tag_;
  std::uint64_t pageCount_;
  std::vector<bool> visited_;
  std::vector<Frame> stack_;
  std::size_t depth_ = 0;
};

}  // namespace

std::vector<TagInfo> readTagTable(files::File& in) {
  const std::uint64_t size = in.size();
  if (size < kTagTableOffset) damaged(in, msg::kIndexShorterThanHeader);
  std::uint8_t h[kHeaderPages * kPageBytes] = {};
  in.readAt(0, h, static_cast<std::size_t>(std::min<std::uint64_t>(size, sizeof h)));
  if (h[0] != 2 && h[0] != 3) damaged(in, fmt::format(msg::kIndexUnknownVersionFmt, h[0]));
  const std::uint32_t pagesPerBlock = getU16(h + 20);
  const std::uint32_t blockBytes = getU16(h + 22);
  if (pagesPerBlock < 2 || pagesPerBlock > kMaxPagesPerBlock || blockBytes != pagesPerBlock * kPageBytes) {
    damaged(in, fmt::format(msg::kIndexBadBlockSizeFmt, pagesPerBlock, blockBytes));
  }
  const std::uint32_t tagCount = getU16(h + 28);
  if (h[26] != kTagEntryBytes || tagCount > kMaxTags)
    damaged(in, fmt::format(msg::kIndexBadTagTableFmt, tagCount, h[26]));
  if (kTagTableOffset + tagCount * kTagEntryBytes > size) damaged(in, msg::kIndexShorterThanHeader);
  std::vector<TagInfo> tags(tagCount);
  for (std::uint32_t i = 0; i < tagCount; ++i) {
    const std::uint8_t* entry = h + kTagTableOffset + i * kTagEntryBytes;
    TagInfo& tag = tags[i];
    tag.name = cString(entry + 4, 11);
    tag.headerPage = getU32(entry);
    tag.blockBytes = blockBytes;
    tag.language = h[31];
    readTagHeader(in, tag, size / kPageBytes);
  }
  return tags;
}

std::vector<TagEntry> readTagEntries(files::File& in, const TagInfo& tag) {
  TreeWalker walker(in, tag);
  walker.start();
  std::vector<TagEntry> entries;
  std::uint32_t recno = 0;
  const std::uint8_t* key = nullptr;
  while (walker.next(recno, key)) entries.push_back({recno, std::vector<std::uint8_t>(key, key + tag.keyLength)});
  return entries;
}

std::vector<std::uint32_t> walkTag(files::File& in, const TagInfo& tag) {
  TreeWalker walker(in, tag);
  walker.start();
  std::vector<std::uint32_t> recnos;
  std::uint32_t recno = 0;
  const std::uint8_t* key = nullptr;
  while (walker.next(recno, key)) recnos.push_back(recno);
  return recnos;
}

std::optional<std::uint32_t> seekTag(files::File& in, const TagInfo& tag, const std::uint8_t* key) {
  TreeWalker walker(in, tag);
  walker.startAt(key);
  std::uint32_t recno = 0;
  const std::uint8_t* found = nullptr;
  if (!walker.next(recno, found) || walker.compare(found, key) != 0) return std::nullopt;
  return recno;
}

}  // namespace th::index
