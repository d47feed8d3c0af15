#include "platform/index/key_set.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/error.h"
#include "platform/index/collation.h"
#include "platform/index/index_messages.h"
#include "platform/index/numeric_key.h"

namespace th::index {

namespace {

constexpr int kMaxCharKeyLength = 100;

bool validKeyFormat(char keyType, int keyLength) {
  if (keyType == 'N') return keyLength == kNumericKeyLength;
  return keyType == 'C' && keyLength >= 1 && keyLength <= kMaxCharKeyLength;
}

// Sort forms: every key rewritten so that memcmp gives the tag's order.
// Built once, so that sorting a million keys compares plain bytes.
std::vector<std::uint8_t> sortForms(const KeySet& keys) {
  std::vector<std::uint8_t> forms(keys.keys.size());
  if (keys.keyType == 'N') {
    for (std::size_t i = 0; i < keys.size(); ++i) numericSortForm(keys.key(i), forms.data() + i * kNumericKeyLength);
  } else {
    const auto& weights = collationWeights(keys.language);
    std::transform(keys.keys.begin(), keys.keys.end(), forms.begin(), [&](std::uint8_t b) { return weights[b]; });
  }
  return forms;
}

// The first 8 bytes of a sort form as a big-endian number: most comparisons
// end here without touching the forms again.
std::uint64_t prefixOf(const std::uint8_t* form, int length) {
  std::uint64_t prefix = 0;
  for (int j = 0; j < 8; ++j) prefix = (prefix << 8) | (j < length ? form[j] : 0);
  return prefix;
}

}  // namespace

void KeySet::addField(std::string_view fieldBytes, std::uint32_t recno) {
  if (keyType == 'N') {
    const NumericKey key = encodeNumericKey(fieldBytes);
    keys.insert(keys.end(), key.begin(), key.end());
  } else {
    const std::size_t n = std::min<std::size_t>(fieldBytes.size(), static_cast<std::size_t>(keyLength));
    keys.insert(keys.end(), fieldBytes.begin(), fieldBytes.begin() + n);
    keys.insert(keys.end(), static_cast<std::size_t>(keyLength) - n, ' ');
  }
  recnos.push_back(recno);
}

void KeySet::addKey(const std::uint8_t* key, std::uint32_t recno) {
  keys.insert(keys.end(), key, key + keyLength);
  recnos.push_back(recno);
}

void checkKeySet(const KeySet& keys, std::string_view tagName) {
  if (!validKeyFormat(keys.keyType, keys.keyLength)) {
    throw Error(fmt::format(msg::kIndexBadKeyFormatFmt, keys.keyType, keys.keyLength));
  }
  if (keys.keys.size() != keys.recnos.size() * static_cast<std::size_t>(keys.keyLength)) {
    throw Error(fmt::format(msg::kIndexBadKeySetFmt, tagName));
  }
}

int compareKeys(char keyType, std::uint8_t language, int keyLength, const std::uint8_t* a, const std::uint8_t* b) {
  if (keyType == 'N') return compareNumericKeys(a, b);
  if (keyType == 'D') {
    // Date tags of other software: the day number as a little-endian double.
    double da = 0;
    double db = 0;
    std::memcpy(&da, a, sizeof da);
    std::memcpy(&db, b, sizeof db);
    return da < db ? -1 : (db < da ? 1 : 0);
  }
  const std::string_view sa(reinterpret_cast<const char*>(a), static_cast<std::size_t>(keyLength));
  const std::string_view sb(reinterpret_cast<const char*>(b), static_cast<std::size_t>(keyLength));
  return compareCharKeys(language, sa, sb);
}

namespace {

// A key of up to 16 bytes as two big-endian words, and its position.
struct WideItem {
  std::uint64_t high, low;
  std::uint32_t position;
};

// Stable least-significant-byte-first radix sort of the items by (high, low):
// a pass per byte, skipping the bytes every item shares. Items that start in
// position order end in (key, position) order.
void radixSort(std::vector<WideItem>& items, bool twoWords) {
  const std::size_t n = items.size();
  const int words = twoWords ? 2 : 1;
  // counts[w * 8 + b][v]: items whose byte b (0 = least significant) of word w is v.
  std::vector<std::array<std::uint32_t, 256>> counts(std::size_t(words) * 8);
  for (auto& c : counts) c.fill(0);
  for (const WideItem& item : items) {
    for (int b = 0; b < 8; ++b) ++counts[std::size_t(b)][(item.high >> (8 * b)) & 0xFF];
    if (twoWords)
      for (int b = 0; b < 8; ++b) ++counts[std::size_t(8 + b)][(item.low >> (8 * b)) & 0xFF];
  }
  std::vector<WideItem> other(n);
  auto pass = [&](std::size_t digit, bool lowWord, int shift) {
    auto& count = counts[digit];
    for (std::uint32_t c : count)
      if (c == n) return;  // every item has the same byte here
    std::array<std::size_t, 256> next{};
    std::size_t sum = 0;
    for (std::size_t v = 0; v < 256; ++v) {
      next[v] = sum;
      sum += count[v];
    }
    for (const WideItem& item : items) {
      const std::uint64_t word = lowWord ? item.low : item.high;
      other[next[(word >> shift) & 0xFF]++] = item;
    }
    items.swap(other);
  };
  if (twoWords)
    for (int b = 0; b < 8; ++b) pass(std::size_t(8 + b), true, 8 * b);
  for (int b = 0; b < 8; ++b) pass(std::size_t(b), false, 8 * b);
}

std::uint64_t wordOf(const std::uint8_t* form, int from, int length) {
  std::uint64_t word = 0;
  for (int j = from; j < from + 8; ++j) word = (word << 8) | (j < length ? form[j] : 0);
  return word;
}

}  // namespace

std::vector<std::uint32_t> sortedOrder(const KeySet& keys) {
  checkKeySet(keys, "");
  const std::vector<std::uint8_t> forms = sortForms(keys);
  const int length = keys.keyLength;
  // Keys of up to 16 bytes whose record numbers rise with their position (as
  // the engine collects them) are sorted by radix: stable, so equal keys stay
  // in record number order, and linear in the number of keys.
  if (length <= 16 && std::is_sorted(keys.recnos.begin(), keys.recnos.end())) {
    std::vector<WideItem> items(keys.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const std::uint8_t* form = forms.data() + i * std::size_t(length);
      items[i] = {wordOf(form, 0, length), length > 8 ? wordOf(form, 8, length) : 0, std::uint32_t(i)};
    }
    radixSort(items, length > 8);
    std::vector<std::uint32_t> order(items.size());
    std::transform(items.begin(), items.end(), order.begin(), [](const WideItem& item) { return item.position; });
    return order;
  }
  struct Item {
    std::uint64_t prefix;
    std::uint32_t position;
  };
  std::vector<Item> items(keys.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    items[i] = {prefixOf(forms.data() + i * length, length), static_cast<std::uint32_t>(i)};
  }
  std::sort(items.begin(), items.end(), [&](const Item& x, const Item& y) {
    if (x.prefix != y.prefix) return x.prefix < y.prefix;
    if (length > 8) {
      const int c = std::memcmp(forms.data() + std::size_t(x.position) * length + 8,
                                forms.data() + std::size_t(y.position) * length + 8, length - 8);
      if (c != 0) return c < 0;
    }
    const std::uint32_t rx = keys.recnos[x.position];
    const std::uint32_t ry = keys.recnos[y.position];
    return rx != ry ? rx < ry : x.position < y.position;
  });
  std::vector<std::uint32_t> order(items.size());
  std::transform(items.begin(), items.end(), order.begin(), [](const Item& item) { return item.position; });
  return order;
}

std::vector<std::uint8_t> makeSearchKey(char keyType, int keyLength, std::string_view value) {
  if (!validKeyFormat(keyType, keyLength)) throw Error(fmt::format(msg::kIndexBadKeyFormatFmt, keyType, keyLength));
  if (keyType == 'N') {
    const NumericKey key = encodeNumericKey(value);
    return {key.begin(), key.end()};
  }
  std::vector<std::uint8_t> key(static_cast<std::size_t>(keyLength), ' ');
  std::copy_n(value.begin(), std::min(value.size(), key.size()), key.begin());
  return key;
}

std::size_t lowerBound(const KeySet& keys, const std::vector<std::uint32_t>& order, const std::uint8_t* searchKey) {
  const auto it = std::partition_point(order.begin(), order.end(), [&](std::uint32_t position) {
    return compareKeys(keys.keyType, keys.language, keys.keyLength, keys.key(position), searchKey) < 0;
  });
  return static_cast<std::size_t>(it - order.begin());
}

std::optional<std::size_t> findKey(const KeySet& keys, const std::vector<std::uint32_t>& order,
                                   std::string_view value) {
  const std::vector<std::uint8_t> searchKey = makeSearchKey(keys.keyType, keys.keyLength, value);
  const std::size_t i = lowerBound(keys, order, searchKey.data());
  if (i == order.size()) return std::nullopt;
  if (compareKeys(keys.keyType, keys.language, keys.keyLength, keys.key(order[i]), searchKey.data()) != 0) {
    return std::nullopt;
  }
  return i;
}

}  // namespace th::index
