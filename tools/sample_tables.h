// Small tables of every dBase family the engine reads, written byte for byte
// as the programs of each family lay them out: dBase III and IV (with memo
// files), FoxPro 2.x, Visual FoxPro (null flags, binary numbers, varchar) and
// level 7. The engine itself writes dBase IV only, so the reader's tests, the
// seeds for fuzzing and `show`'s tests take their foreign tables from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::tools {

enum class DbfFamily { DBase3, DBase4, FoxPro, VisualFoxPro, Level7 };

struct RawField {
  std::string name;  // up to 10 characters (31 at level 7)
  char type;
  int size;
  int decimals = 0;
  bool nullable = false;  // Visual FoxPro: the column has a NULL bit in _NullFlags
};

// A stored value: the text of C, N, F, D and L fields (padded by the writer,
// numbers to the right), the exact bytes of binary fields (see the encoders
// below), the text of a memo. nullopt: blank, NULL for a nullable column.
using RawValue = std::optional<std::string>;

class RawTable {
 public:
  RawTable(DbfFamily family, std::vector<RawField> fields);
  void addRow(const std::vector<RawValue>& values, bool deleted = false);
  // The .DBF bytes (header, records, end-of-file mark).
  std::string dbf() const;
  // The memo file's bytes, empty when no field is a memo.
  std::string memo() const;
  // "DBT" or "FPT".
  const char* memoExtension() const;
  // Writes base + ".DBF" and, with memo fields, the memo file beside it.
  void write(files::FileSystem& fs, const std::string& base) const;

 private:
  std::string memoPointer(const std::string& text, int size);
  int nullFlagsBytes() const;

  DbfFamily family_;
  std::vector<RawField> fields_;
  std::string records_;
  std::string memoBlocks_;  // after the memo file's header block
  std::uint32_t rows_ = 0;
  int recordLength_ = 1;
  bool hasMemo_ = false;
};

// Binary field encoders.
std::string level7Integer(std::int32_t value);  // I and +: big-endian, sign bit flipped
std::string level7Double(double value);         // O: sorts as bytes
std::string level7Timestamp(int year, int month, int day, int hour, int minute, int second);  // @
std::string vfpInteger(std::int32_t value);                                                   // I: little-endian
std::string vfpDouble(double value);                                                          // B
std::string vfpCurrency(std::int64_t tenThousandths);                                         // Y
std::string vfpDateTime(int year, int month, int day, int hour, int minute, int second);      // T

// Writes the sample set into `folder` (a DOS path or a host path):
//   DB3.DBF                 dBase III: C N D L, a deleted row, a NULL date and number
//   DB3MEMO.DBF, .DBT       dBase III with a memo file
//   DB4MEMO.DBF, .DBT       dBase IV with a memo file
//   DB4IDX.DBF, .MDX        dBase IV with a production index (tags COD, QTY), by the engine
//   FOX.DBF, .FPT           FoxPro 2.x with a memo file
//   VFP.DBF                 Visual FoxPro: I B Y T V, nullable columns, _NullFlags
//   DB7.DBF                 level 7: I O @ +
void writeSampleTables(files::FileSystem& fs, const std::string& folder);

}  // namespace th::tools
