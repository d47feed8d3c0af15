/*
 * Builds dBase tables of several families byte by byte in memory and writes them through a
 * FileSystem. A RawTable fixes its column layout in the constructor. addRow encodes one record
 * and, for memo columns, appends a padded block to the memo image. dbf() and memo() then build
 * headers from the rows, record length and memo blocks gathered so far, so every row must be added
 * before either is called, and write() saves both files. writeSampleTables writes one set per
 * family; the indexed dBase IV table is made by table::Table instead.
 */
#include "sample_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/table/table.h"

namespace th::tools {
namespace {

// Each size both pads a memo block and turns a byte offset into the block number that records
// point to.
constexpr int kDbtBlock = 512;  // dBase memo blocks
constexpr int kFptBlock = 64;   // FoxPro memo blocks (after a 512-byte header)

// Both overwrite `bytes` characters in place, so s must already hold at + bytes characters; only
// the low `bytes` bytes of v are kept.
void putLe(std::string& s, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + std::size_t(i)] = char((v >> (8 * i)) & 0xFF);
}
void putBe(std::string& s, std::size_t at, std::uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s[at + std::size_t(i)] = char((v >> (8 * (bytes - 1 - i))) & 0xFF);
}
std::string le(std::uint64_t v, int bytes) {
  std::string s(std::size_t(bytes), '\0');
  putLe(s, 0, v, bytes);
  return s;
}
std::string be(std::uint64_t v, int bytes) {
  std::string s(std::size_t(bytes), '\0');
  putBe(s, 0, v, bytes);
  return s;
}
std::uint64_t bitsOf(double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
// Integer Julian day number; for 2000-01-01: a=1, yy=6799, mm=10, giving
// 1+306+2481635+1699-67+16-32045 = 2451545.
std::int64_t julianDay(int y, int m, int d) {
  const std::int64_t a = (14 - m) / 12, yy = y + 4800 - a, mm = m + 12 * a - 3;
  return d + (153 * mm + 2) / 5 + 365 * yy + yy / 4 - yy / 100 + yy / 400 - 32045;
}
// Binary columns start as zero bytes rather than blanks in addRow, so an absent binary value is
// stored as zeros.
bool isBinary(char type, DbfFamily family) {
  if (family == DbfFamily::Level7) return std::strchr("IO@+", type) != nullptr;
  if (family == DbfFamily::VisualFoxPro) return std::strchr("IBYT0", type) != nullptr;
  return false;
}
// The separator follows the folder: "/tmp/s" gives "/tmp/s/DB3", "C:\S" gives "C:\S\DB3".
std::string join(const std::string& folder, const std::string& name) {
  return folder + (folder.find('/') != std::string::npos ? "/" : "\\") + name;
}

}  // namespace

// Flipping the sign bit makes the big-endian bytes sort as the numbers do: -1 becomes 7F FF FF FF,
// 0 becomes 80 00 00 00.
std::string level7Integer(std::int32_t value) { return be(std::uint32_t(value) ^ 0x80000000u, 4); }

std::string level7Double(double value) {
  const std::uint64_t bits = bitsOf(value);
  // Negatives have every bit inverted and the rest get the sign bit set, so larger values give
  // larger byte strings.
  return be((bits & 0x8000000000000000ull) ? ~bits : bits | 0x8000000000000000ull, 8);
}

std::string level7Timestamp(int year, int month, int day, int hour, int minute, int second) {
  // Milliseconds since day 1 = 0001-01-01 (Julian day 1721426), less one day.
  const double days = double(julianDay(year, month, day) - 1721425);
  // For 0001-01-01 00:00:00, days is 1 and ms is 86400000; the value is kept as a double.
  const double ms = days * 86400000.0 + ((hour * 60 + minute) * 60 + second) * 1000.0;
  return be(bitsOf(ms) | 0x8000000000000000ull, 8);
}

std::string vfpInteger(std::int32_t value) { return le(std::uint32_t(value), 4); }
std::string vfpDouble(double value) { return le(bitsOf(value), 8); }
std::string vfpCurrency(std::int64_t tenThousandths) { return le(std::uint64_t(tenThousandths), 8); }

// The first four bytes hold the Julian day and the next four the milliseconds into the day;
// 03:04:05 gives 11045 s, so 11045000.
std::string vfpDateTime(int year, int month, int day, int hour, int minute, int second) {
  return le(std::uint32_t(julianDay(year, month, day)), 4) +
         le(std::uint32_t(((hour * 60 + minute) * 60 + second) * 1000), 4);
}

RawTable::RawTable(DbfFamily family, std::vector<RawField> fields) : family_(family), fields_(std::move(fields)) {
  for (RawField& f : fields_) {
    if (f.type == 'M') {
      hasMemo_ = true;
      // A memo's given size is replaced: four bytes for the binary pointer of Visual FoxPro, ten
      // digits for the others.
      f.size = family_ == DbfFamily::VisualFoxPro ? 4 : 10;
    }
  }
  // Visual FoxPro keeps NULL and "shorter varchar" bits in a hidden last column.
  if (family_ == DbfFamily::VisualFoxPro) {
    int bits = 0;
    // One bit per V column for its length marker plus one per nullable column, rounded up to
    // bytes; the VFP sample has three nullable columns and one V, so four bits fit in one byte.
    for (const RawField& f : fields_) bits += (f.type == 'V') + f.nullable;
    if (bits > 0) fields_.push_back({"_NullFlags", '0', (bits + 7) / 8});
  }
  // recordLength_ starts at 1 for the deletion flag; DB3 gives 1+10+5+8+8+1 = 33.
  for (const RawField& f : fields_) recordLength_ += f.size;
}

int RawTable::nullFlagsBytes() const {
  // Relies on _NullFlags being the last column, with type '0'.
  return !fields_.empty() && fields_.back().type == '0' ? fields_.back().size : 0;
}

std::string RawTable::memoPointer(const std::string& text, int size) {
  const bool fox = family_ == DbfFamily::FoxPro || family_ == DbfFamily::VisualFoxPro;
  std::string block;
  std::uint32_t number;
  if (fox) {
    // memoBlocks_ always holds whole blocks, so the division is exact; the 512-byte header fills
    // blocks 0 to 7, so the first FoxPro memo is block 8.
    number = std::uint32_t(512 / kFptBlock + memoBlocks_.size() / kFptBlock);
    // An eight-byte big-endian prefix with the block type and the text length, then the text.
    block = be(1, 4) + be(text.size(), 4) + text;  // type 1: text
    block.resize((block.size() + kFptBlock - 1) / kFptBlock * kFptBlock, '\0');
  } else {
    // The DBT header takes block 0, so the first memo is block 1.
    number = std::uint32_t(1 + memoBlocks_.size() / kDbtBlock);
    if (family_ == DbfFamily::DBase3)
      block = text + "\x1A\x1A";
    else
      block = std::string("\xFF\xFF\x08\x00", 4) + le(text.size() + 8, 4) + text;
    block.resize((block.size() + kDbtBlock - 1) / kDbtBlock * kDbtBlock, '\0');
  }
  memoBlocks_ += block;
  if (family_ == DbfFamily::VisualFoxPro) return le(number, 4);
  std::string digits = std::to_string(number);
  // Outside Visual FoxPro the pointer is a decimal block number, right-aligned in the column:
  // block 8 in width 10 is nine spaces and "8".
  return std::string(std::size_t(size) - digits.size(), ' ') + digits;
}

void RawTable::addRow(const std::vector<RawValue>& values, bool deleted) {
  // The record starts as blanks, so text columns keep trailing spaces and absent text values stay
  // blank.
  std::string record(std::size_t(recordLength_), ' ');
  record[0] = deleted ? '*' : ' ';
  std::string nullFlags(std::size_t(nullFlagsBytes()), '\0');
  int bit = 0, at = 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const RawField& f = fields_[i];
    // Values missing from the end of the row count as nullopt.
    const RawValue value = i < values.size() ? values[i] : std::nullopt;
    std::string stored = isBinary(f.type, family_) ? std::string(std::size_t(f.size), '\0') : std::string();
    if (f.type == '0') {
      // _NullFlags is the last column, so every bit is already set here; the copy after the loop
      // writes the same bytes again.
      stored = nullFlags;
    } else if (f.type == 'M') {
      if (value)
        stored = memoPointer(*value, f.size);
      else if (family_ == DbfFamily::VisualFoxPro)
        stored = std::string(4, '\0');
    } else if (value) {
      stored = *value;
      // Numbers are right-aligned by padding on the left; other text stays left-aligned on the
      // blank record.
      if ((f.type == 'N' || f.type == 'F') && int(stored.size()) < f.size)
        stored.insert(0, std::size_t(f.size) - stored.size(), ' ');
    }
    if (f.type == 'V') {
      // Bits are taken in column order, a V column's length bit before its null bit; in the VFP
      // sample NAME gets bit 0, QTY bit 1, TAG bits 2 and 3.
      const int lengthBit = bit++;
      if (value && int(stored.size()) < f.size) {
        nullFlags[std::size_t(lengthBit / 8)] |= char(1 << (lengthBit % 8));
        stored.resize(std::size_t(f.size), ' ');
        // A shorter varchar is padded to the full width and its last byte holds the real length:
        // "corto" in TAG leaves 5 there.
        stored.back() = char(value->size());
      }
    }
    if (f.nullable) {
      const int nullBit = bit++;
      if (!value) nullFlags[std::size_t(nullBit / 8)] |= char(1 << (nullBit % 8));
    }
    // A value too wide for its column throws before the record is added, so rows_ and records_
    // stay unchanged.
    if (int(stored.size()) > f.size) throw std::invalid_argument("value wider than field " + f.name);
    std::memcpy(record.data() + at, stored.data(), stored.size());
    at += f.size;
  }
  if (nullFlagsBytes() > 0)
    std::memcpy(record.data() + recordLength_ - nullFlagsBytes(), nullFlags.data(), nullFlags.size());
  records_ += record;
  ++rows_;
}

std::string RawTable::dbf() const {
  const bool level7 = family_ == DbfFamily::Level7, vfp = family_ == DbfFamily::VisualFoxPro;
  // Level 7 descriptors start at 68 and take 48 bytes each, the others 32 and 32; with the 0x0D
  // terminator, DB3 has a 32+5*32+1 = 193 byte header, and Visual FoxPro adds 263 zero bytes after
  // it.
  const std::size_t first = level7 ? 68 : 32, step = level7 ? 48 : 32;
  const std::size_t headerLength = first + step * fields_.size() + 1 + (vfp ? 263 : 0);
  std::string h(headerLength, '\0');
  switch (family_) {
    // The first byte depends on the family and, except in Visual FoxPro, on whether any column is
    // a memo.
    case DbfFamily::DBase3: h[0] = char(hasMemo_ ? 0x83 : 0x03); break;
    case DbfFamily::DBase4: h[0] = char(hasMemo_ ? 0x8B : 0x03); break;
    case DbfFamily::FoxPro: h[0] = char(hasMemo_ ? 0xF5 : 0x03); break;
    case DbfFamily::VisualFoxPro: h[0] = 0x30; break;
    case DbfFamily::Level7: h[0] = char(hasMemo_ ? 0x8C : 0x04); break;
  }
  const bool fox = vfp || family_ == DbfFamily::FoxPro;
  h[1] = char(fox ? 24 : 124);  // 2024-03-01
  h[2] = 3;
  h[3] = 1;
  // Row count, header length and record length, little-endian at offsets 4, 8 and 10.
  putLe(h, 4, rows_, 4);
  putLe(h, 8, headerLength, 2);
  putLe(h, 10, std::uint32_t(recordLength_), 2);
  if (vfp && hasMemo_) h[28] = 0x02;
  h[29] = char(fox ? 0x03 : 0x58);  // Windows code page 1252
  if (level7) std::memcpy(h.data() + 32, "DBWINWE0", 8);
  int offset = 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const RawField& f = fields_[i];
    const std::size_t d = first + step * i;
    // Names are cut to 10 bytes, or 31 at level 7; the rest of the name area stays zero.
    std::memcpy(h.data() + d, f.name.data(), std::min<std::size_t>(f.name.size(), level7 ? 31 : 10));
    const std::size_t typeAt = level7 ? 32 : 11;
    h[d + typeAt] = f.type;
    // Size and decimals follow the type: offsets 16 and 17 of a 32-byte descriptor, 33 and 34 at
    // level 7.
    h[d + typeAt + 1 + (level7 ? 0 : 4)] = char(f.size & 0xFF);
    h[d + typeAt + 2 + (level7 ? 0 : 4)] = char(f.decimals);
    if (fox && f.type == 'C') h[d + 17] = char(f.size >> 8);  // wide texts keep the high byte here
    if (vfp) {
      // Visual FoxPro records each column's offset in the record, counting from 1 after the
      // deletion flag.
      putLe(h, d + 12, std::uint32_t(offset), 4);
      h[d + 18] = char(f.type == '0' ? 0x05 : f.nullable ? 0x02 : 0x00);
    }
    // An autoincrement column stores the next value as rows_ + 1, so DB7 with three rows stores 4.
    if (level7 && f.type == '+') putLe(h, d + 40, rows_ + 1, 4);
    offset += f.size;
  }
  h[first + step * fields_.size()] = 0x0D;
  // The records follow the header directly, then one 0x1A end-of-file byte.
  return h + records_ + "\x1A";
}

std::string RawTable::memo() const {
  if (!hasMemo_) return {};
  const bool fox = family_ == DbfFamily::FoxPro || family_ == DbfFamily::VisualFoxPro;
  std::string header(512, '\0');
  if (fox) {
    // The next free block counts the header's eight 64-byte blocks, the same numbering memoPointer
    // uses; the block size is big-endian at offset 6.
    putBe(header, 0, 512 / kFptBlock + memoBlocks_.size() / kFptBlock, 4);
    putBe(header, 6, kFptBlock, 2);
  } else {
    // DBT numbers its next free block from 1 after the header block, little-endian; only families
    // other than dBase III also store the block size at offset 20.
    putLe(header, 0, 1 + memoBlocks_.size() / kDbtBlock, 4);
    if (family_ != DbfFamily::DBase3) putLe(header, 20, kDbtBlock, 2);
  }
  return header + memoBlocks_;
}

const char* RawTable::memoExtension() const {
  return family_ == DbfFamily::FoxPro || family_ == DbfFamily::VisualFoxPro ? "FPT" : "DBT";
}

void RawTable::write(files::FileSystem& fs, const std::string& base) const {
  // Each file is created, written whole from offset 0 and closed.
  auto put = [&fs](const std::string& path, const std::string& bytes) {
    auto file = fs.create(path);
    file->writeAt(0, bytes.data(), bytes.size());
    file->close();
  };
  put(base + ".DBF", dbf());
  if (hasMemo_) put(base + "." + memoExtension(), memo());
}

namespace {

void writeDBase(files::FileSystem& fs, const std::string& folder) {
  RawTable db3(DbfFamily::DBase3,
               {{"NAME", 'C', 10}, {"QTY", 'N', 5}, {"PRICE", 'N', 8, 3}, {"BORN", 'D', 8}, {"OK", 'L', 1}});
  db3.addRow({"Ana", "12", "1.500", "20240229", "T"});
  // nullopt leaves QTY and BORN blank; "?" is an undecided logical.
  db3.addRow({"C\xE9sar", std::nullopt, "-2.125", std::nullopt, "?"});
  db3.addRow({"Borrado", "3", "0.000", "20000101", "F"}, true);
  // "*****" is an overflowed number and 20230231 a date that does not exist.
  db3.addRow({"Zoe", "*****", "9999.999", "20230231", "n"});
  db3.write(fs, join(folder, "DB3"));

  RawTable db3memo(DbfFamily::DBase3, {{"NAME", 'C', 10}, {"NOTES", 'M', 10}});
  db3memo.addRow({"Uno", "Primera nota"});
  db3memo.addRow({"Dos", std::nullopt});
  db3memo.write(fs, join(folder, "DB3MEMO"));

  RawTable db4memo(DbfFamily::DBase4, {{"CODE", 'C', 6}, {"RATE", 'N', 6, 2}, {"NOTES", 'M', 10}});
  db4memo.addRow({"A1", "1.20", "Nota de dBase IV"});
  db4memo.addRow({"B2", "-0.50", std::nullopt});
  db4memo.write(fs, join(folder, "DB4MEMO"));
}

// dBase IV with a production index, as the engine writes MIRSAL's tables:
// duplicate keys, a blank number (its key is 0), negatives.
void writeIndexed(files::FileSystem& fs, const std::string& folder) {
  // Made by the engine's own table writer, so the index files are whatever it produces for the two
  // tags declared below.
  table::Table t(fs);
  t.setTableName(join(folder, "DB4IDX.DBF"));
  t.FieldDefs = {{"COD", table::FieldKind::String, 4},
                 {"QTY", table::FieldKind::Numeric, 9},
                 {"NAME", table::FieldKind::String, 20}};
  t.IndexDefs = {{"COD", "COD"}, {"QTY", "QTY"}};
  t.CreateTable();
  t.Open();
  const struct {
    const char* cod;
    const char* qty;  // empty: left blank
    const char* name;
  } rows[] = {
      {"HL1", "100", "Historia"},
      {"DUP", "-5", "Primero"},
      {"ALG", "", "Sin cantidad"},
      {"DUP", "7", "Segundo"},
      {"ZZ", "-199", "\xDAltimo"},
      {"BIO", "0",
       "Biolog\xED"
       "a"},
      {"DUP", "100", "Tercero"},
      {"MAT", "42", "Matem\xE1ticas"},
  };
  for (const auto& r : rows) {
    t.Append();
    t.FieldByName("COD").SetAsString(r.cod);
    // An empty quantity is never set, so the field stays blank.
    if (*r.qty) t.FieldByName("QTY").SetAsString(r.qty);
    t.FieldByName("NAME").SetAsString(r.name);
    t.Post();
  }
  t.Close();
}

void writeFoxFamilies(files::FileSystem& fs, const std::string& folder) {
  RawTable fox(DbfFamily::FoxPro,
               {{"NAME", 'C', 12}, {"RATIO", 'F', 6, 2}, {"BORN", 'D', 8}, {"OK", 'L', 1}, {"NOTES", 'M', 10}});
  fox.addRow(
      {"Mar\xED"
       "a",
       "1.25", "20240101", "T", "Una nota"});
  fox.addRow({"Luis", "-2.50", "19991231", "F", std::nullopt});
  fox.addRow({"C\xE9sar", std::nullopt, "20240229", std::nullopt, "Otra nota"});
  fox.write(fs, join(folder, "FOX"));

  RawTable vfp(DbfFamily::VisualFoxPro, {{"ID", 'I', 4},
                                         {"NAME", 'C', 10, 0, true},
                                         {"QTY", 'N', 6, 0, true},
                                         {"PRICE", 'B', 8, 2},
                                         {"AMOUNT", 'Y', 8, 4},
                                         {"WHEN", 'T', 8},
                                         {"TAG", 'V', 10, 0, true},
                                         {"NOTES", 'M', 4}});
  vfp.addRow({vfpInteger(1), "Uno", "15", vfpDouble(12.5), vfpCurrency(12345678901234),
              vfpDateTime(2020, 1, 2, 3, 4, 5), "corto", "Nota de Visual FoxPro"});
  // NAME, QTY and TAG get null bits, WHEN and NOTES become zero bytes.
  vfp.addRow({vfpInteger(-2), std::nullopt, std::nullopt, vfpDouble(-0.001), vfpCurrency(-5000), std::nullopt,
              std::nullopt, std::nullopt});
  // "diez letra" fills TAG exactly, so its length bit stays clear; "" in NAME is a blank text, not
  // NULL.
  vfp.addRow({vfpInteger(2147483646), "", "0", vfpDouble(1e300), vfpCurrency(0), vfpDateTime(1999, 12, 31, 23, 59, 59),
              "diez letra", std::nullopt});
  vfp.write(fs, join(folder, "VFP"));
}

void writeLevel7(files::FileSystem& fs, const std::string& folder) {
  RawTable db7(DbfFamily::Level7,
               {{"NAME", 'C', 10}, {"QTY", 'I', 4}, {"RATE", 'O', 8}, {"STAMP", '@', 8}, {"SEQ", '+', 4}});
  db7.addRow(
      {"Uno", level7Integer(-1007), level7Double(-0.75), level7Timestamp(2021, 3, 1, 9, 30, 15), level7Integer(1)});
  db7.addRow({"Dos", std::nullopt, level7Double(0), std::nullopt, level7Integer(2)});
  // level7Timestamp(1, 1, 1, 0, 0, 0) encodes the first day, one day's worth of milliseconds.
  db7.addRow(
      {"Tres", level7Integer(2147483647), level7Double(21.5), level7Timestamp(1, 1, 1, 0, 0, 0), level7Integer(3)});
  db7.write(fs, join(folder, "DB7"));
}

}  // namespace

void writeSampleTables(files::FileSystem& fs, const std::string& folder) {
  // The folder must exist before any table is created in it.
  fs.createDirectories(folder);
  writeDBase(fs, folder);
  writeIndexed(fs, folder);
  writeFoxFamilies(fs, folder);
  writeLevel7(fs, folder);
}

}  // namespace th::tools
