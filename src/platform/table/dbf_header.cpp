#include "platform/table/dbf_header.h"

#include <fmt/format.h>

#include <cstring>
#include <ctime>

#include "platform/error.h"
#include "platform/table/table_messages.h"
#include "platform/text/cp1252.h"

namespace th::table {
namespace {

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::uint32_t le32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
void put16(std::uint8_t* p, std::uint32_t v) {
  p[0] = v & 0xFF;
  p[1] = (v >> 8) & 0xFF;
}
void put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = (v >> (8 * i)) & 0xFF;
}

[[noreturn]] void damaged(const std::string& path, const std::string& reason) {
  throw Error(fmt::format(fmt::runtime(msg::kDamagedTableFmt), reason), path);
}

Family familyOf(std::uint8_t version, const std::string& path) {
  switch (version) {
    case 0x30:
    case 0x31:
    case 0x32: return Family::VisualFoxPro;
    case 0xF5:
    case 0xFB: return Family::FoxPro;
    default: break;
  }
  switch (version & 0x07) {
    case 3: return Family::DBase;
    case 4: return Family::Level7;
    case 2:
    case 5: return Family::FoxPro;
    default: damaged(path, fmt::format(fmt::runtime(msg::kUnknownVersionFmt), version));
  }
}

// Type letters each family can hold. A letter outside its family's set means
// the header lies about the version (or was never a table).
bool typeAllowed(Family family, char type) {
  switch (family) {
    case Family::DBase: return std::strchr("CNFDLMBGP", type) != nullptr;
    case Family::Level7: return std::strchr("CNFDLMBGIO@+", type) != nullptr;
    case Family::FoxPro: return std::strchr("CNFDLMGP", type) != nullptr;
    case Family::VisualFoxPro: return std::strchr("CNFDLMGPIBTYVQW0", type) != nullptr;
  }
  return false;
}

bool validNameByte(std::uint8_t c) { return c >= 0x20 && c != 0x7F; }

// The bytes a field of this type is read as, whatever its width says: dates,
// date-times, doubles, currency and binary integers have a fixed layout.
int fixedWidth(char type) {
  switch (type) {
    case 'D':
    case 'T':
    case '@':
    case 'O':
    case 'Y':
    case 'B': return 8;
    case 'I':
    case '+': return 4;
    default: return 1;
  }
}

FieldInfo readDescriptor(const std::uint8_t* d, Family family, int number, const std::string& path) {
  FieldInfo f;
  const bool level7 = family == Family::Level7;
  const std::size_t nameBytes = level7 ? 32 : 11;
  std::size_t len = 0;
  while (len < nameBytes && d[len] != 0) ++len;
  for (std::size_t i = 0; i < len; ++i)
    if (!validNameByte(d[i])) damaged(path, fmt::format(fmt::runtime(msg::kBadFieldNameFmt), number));
  f.name.assign(reinterpret_cast<const char*>(d), len);
  while (!f.name.empty() && f.name.back() == ' ') f.name.pop_back();
  if (f.name.empty()) damaged(path, fmt::format(fmt::runtime(msg::kBadFieldNameFmt), number));
  if (level7) {
    f.type = char(d[32]);
    f.size = d[33];
    f.decimals = d[34];
  } else {
    f.type = char(d[11]);
    f.size = d[16];
    f.decimals = d[17];
    f.flags = d[18];
    // FoxPro keeps wide character fields' high width byte in the decimals byte.
    if (f.type == 'C' && (family == Family::FoxPro || family == Family::VisualFoxPro)) {
      f.size += 256 * f.decimals;
      f.decimals = 0;
    }
  }
  if (!typeAllowed(family, f.type) && !(f.type >= 'A' && f.type <= 'Z') && f.type != '0' && f.type != '@' &&
      f.type != '+')
    damaged(path, fmt::format(fmt::runtime(msg::kBadFieldTypeFmt), number, std::uint8_t(f.type)));
  // A field narrower than its type's layout would be read past its end.
  if (f.size <= 0 || f.size < fixedWidth(f.type))
    damaged(path, fmt::format(fmt::runtime(msg::kBadFieldSizeFmt), f.name, f.size));
  return f;
}

// Visual FoxPro's _NullFlags: each V or Q column takes a bit for "length in the
// last byte", each nullable column a bit for NULL, in column order.
void assignNullBits(TableHeader& h) {
  int bit = 0;
  for (std::size_t i = 0; i < h.fields.size(); ++i) {
    FieldInfo& f = h.fields[i];
    if (f.type == '0') {
      f.hidden = true;
      h.nullFlagsField = int(i);
      continue;
    }
    if (f.type == 'V' || f.type == 'Q') f.varLengthBit = bit++;
    if (f.flags & 0x02) f.nullBit = bit++;
  }
}

}  // namespace

bool TableHeader::hasMemoFields() const {
  for (const auto& f : fields)
    if (f.type == 'M' || f.type == 'G' || f.type == 'P' || f.type == 'W' ||
        (f.type == 'B' && family != Family::VisualFoxPro))
      return true;
  return false;
}

std::uint16_t peekHeaderLength(const std::uint8_t* first32) { return le16(first32 + 8); }

TableHeader parseHeader(const std::uint8_t* b, std::size_t size, const std::string& path) {
  if (size < 32) damaged(path, msg::kShorterThanHeader);
  TableHeader h;
  h.version = b[0];
  h.family = familyOf(h.version, path);
  h.year = b[1];
  h.month = b[2];
  h.day = b[3];
  h.recordCount = le32(b + 4);
  h.headerLength = le16(b + 8);
  h.recordLength = le16(b + 10);
  h.flags = b[28];
  h.language = b[29];
  const bool level7 = h.family == Family::Level7;
  const std::size_t first = level7 ? 68 : 32, step = level7 ? 48 : 32;
  if (h.headerLength < first + 1) damaged(path, fmt::format(fmt::runtime(msg::kBadHeaderLengthFmt), h.headerLength));
  if (size < h.headerLength) damaged(path, msg::kShorterThanHeader);
  if (h.recordLength < 2) damaged(path, fmt::format(fmt::runtime(msg::kBadRecordLengthFmt), h.recordLength));
  if (level7) {
    std::size_t n = 0;
    while (n < 32 && b[32 + n] != 0) ++n;
    h.languageDriver.assign(reinterpret_cast<const char*>(b + 32), n);
  }

  std::size_t pos = first;
  int number = 1;
  bool terminated = false;
  while (pos < h.headerLength) {
    if (b[pos] == 0x0D) {
      terminated = true;
      break;
    }
    if (pos + step > h.headerLength) break;
    h.fields.push_back(readDescriptor(b + pos, h.family, number++, path));
    pos += step;
  }
  if (h.fields.empty()) damaged(path, msg::kNoFields);
  for (const FieldInfo& f : h.fields)
    if (!typeAllowed(h.family, f.type))
      damaged(path, fmt::format(fmt::runtime(msg::kTypeNotInVersionFmt), h.version, f.type));
  // Visual FoxPro keeps a 263-byte backlink inside the header.
  if (h.family == Family::VisualFoxPro && terminated && pos + 1 + 263 > h.headerLength)
    damaged(path, fmt::format(fmt::runtime(msg::kNoRoomForBacklinkFmt), h.headerLength));

  int offset = 1;
  for (std::size_t i = 0; i < h.fields.size(); ++i) {
    FieldInfo& f = h.fields[i];
    f.offset = offset;
    offset += f.size;
  }
  if (offset > h.recordLength)
    damaged(path, fmt::format(fmt::runtime(msg::kFieldsBeyondRecordFmt), offset, h.recordLength));
  // Without the end mark the header length alone says where the descriptors
  // end. Trust it only when the fields read fill the record exactly: a length
  // that points into the descriptors leaves fields out, and every value would
  // be read shifted.
  h.terminated = terminated;
  if (!terminated && (pos != h.headerLength || offset != h.recordLength))
    damaged(path, fmt::format(fmt::runtime(msg::kHeaderInsideFieldsFmt), h.headerLength));
  if (h.family == Family::VisualFoxPro) assignNullBits(h);
  return h;
}

std::vector<std::uint8_t> buildDBase4Header(std::vector<FieldInfo>& fields, std::uint32_t recordCount,
                                            bool productionIndex, std::uint8_t language) {
  const std::size_t headerLength = 32 + 32 * fields.size() + 1;
  std::vector<std::uint8_t> h(headerLength, 0);
  h[0] = 0x03;
  int offset = 1;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    FieldInfo& f = fields[i];
    f.offset = offset;
    offset += f.size;
    std::uint8_t* d = h.data() + 32 + 32 * i;
    std::string upper = text::upper(f.name);
    std::memcpy(d, upper.data(), std::min<std::size_t>(upper.size(), 10));
    d[11] = std::uint8_t(f.type);
    d[16] = std::uint8_t(f.size);
    d[17] = std::uint8_t(f.decimals);
  }
  h[headerLength - 1] = 0x0D;
  put16(h.data() + 8, std::uint32_t(headerLength));
  put16(h.data() + 10, std::uint32_t(offset));
  h[28] = productionIndex ? 0x01 : 0x00;
  h[29] = language;
  stampHeader(h.data(), recordCount);
  return h;
}

void stampHeader(std::uint8_t* first32, std::uint32_t recordCount) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  first32[1] = std::uint8_t(local.tm_year);  // years since 1900, as dBase writes it
  first32[2] = std::uint8_t(local.tm_mon + 1);
  first32[3] = std::uint8_t(local.tm_mday);
  put32(first32 + 4, recordCount);
}

}  // namespace th::table
