// A FoxPro 2.x table writer for the demo school: MIRSAL keeps its students in a
// FoxPro table with a memo file, which the program copies but never writes,
// so the engine has no FoxPro writer of its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/file_system.h"

namespace th::tools {

struct FoxField {
  std::string name;  // up to 10 characters
  char type;         // C, N, D, L or M
  int size;
  int decimals = 0;
};

class FoxProTable {
 public:
  explicit FoxProTable(std::vector<FoxField> fields);
  // Values as stored texts (numbers right-aligned by the writer, dates
  // YYYYMMDD, logicals T/F); a memo field's value is the memo text.
  void addRow(const std::vector<std::string>& values);
  // Writes NAME.dbf and NAME.fpt (base path without extension).
  void write(files::FileSystem& fs, const std::string& basePath) const;

 private:
  std::vector<FoxField> fields_;
  std::vector<std::uint8_t> records_;
  std::vector<std::uint8_t> memo_;  // blocks after the 512-byte header
  std::uint32_t rows_ = 0;
  int recordLength_ = 1;
};

}  // namespace th::tools
