// The keys of one index tag as the table engine collects them, and their order.
//
// A tag's order is (key, record number): character keys under the collation of
// the table's language byte, numeric keys by value. The engine builds a KeySet
// from its records, sorts it once with sortedOrder() (IndexName) and searches
// the result with findKey() (FindKey); the .MDX writer uses the same order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace th::index {

struct KeySet {
  char keyType = 'C';                 // 'C' character, 'N' numeric (12-byte keys)
  int keyLength = 0;                  // field width for 'C', 12 for 'N'
  std::uint8_t language = 0;          // DBF byte 29: picks the collation of 'C' keys
  std::vector<std::uint8_t> keys;     // size() x keyLength bytes
  std::vector<std::uint32_t> recnos;  // 1-based record numbers

  std::size_t size() const { return recnos.size(); }
  const std::uint8_t* key(std::size_t i) const { return keys.data() + i * keyLength; }

  // Appends a key made from a field's bytes: character bytes as stored (cut
  // or padded with blanks to keyLength), or a numeric field's text.
  void addField(std::string_view fieldBytes, std::uint32_t recno);
  // Appends a key already in its stored form (keyLength bytes).
  void addKey(const std::uint8_t* key, std::uint32_t recno);
};

// Throws th::Error when the key type and length cannot make a tag ('C' keys
// of 1..100 bytes, 'N' keys of 12) or the arrays disagree in size.
void checkKeySet(const KeySet& keys, std::string_view tagName);

// Compares two stored keys of a tag. Returns <0, 0 or >0.
int compareKeys(char keyType, std::uint8_t language, int keyLength, const std::uint8_t* a, const std::uint8_t* b);

// Positions 0..size()-1 sorted by (key, record number).
std::vector<std::uint32_t> sortedOrder(const KeySet& keys);

// The stored form FindKey looks for: a character value padded with blanks or
// cut to the key length; a numeric value read from its text.
std::vector<std::uint8_t> makeSearchKey(char keyType, int keyLength, std::string_view value);

// Index into order of the first entry whose key is >= searchKey
// (order.size() when there is none).
std::size_t lowerBound(const KeySet& keys, const std::vector<std::uint32_t>& order, const std::uint8_t* searchKey);

// Index into order of the first entry whose key equals the value
// (see makeSearchKey), or nothing.
std::optional<std::size_t> findKey(const KeySet& keys, const std::vector<std::uint32_t>& order, std::string_view value);

}  // namespace th::index
