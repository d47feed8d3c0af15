// The .DBF header and record reader: opens the bytes as a table, walks every
// row in stored order and as a grid reads it, and reads every field as text,
// as a number and, where it has one, as a date.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/error.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"

namespace {

void readFields(th::table::Table& t) {
  for (th::table::Field& f : t.Fields()) {
    const auto guarded = [](auto read) {
      try {
        read();
      } catch (const th::Error&) {
        // A value the engine refuses, with its message: what damaged bytes should give.
      }
    };
    guarded([&] { (void)f.IsNull(); });
    guarded([&] { (void)f.AsString(); });
    guarded([&] {
      std::string scratch;
      (void)f.AsStringView(scratch);
    });
    if (f.isOpaque()) continue;
    guarded([&] { (void)f.AsFloat(); });
    guarded([&] { (void)f.AsInteger(); });
    guarded([&] { (void)f.AsBoolean(); });
    guarded([&] { (void)f.AsDateTime(); });
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  th::files::MemoryFileSystem fs;
  fs.put("C:\\F\\T.DBF", std::string(reinterpret_cast<const char*>(data), size));
  th::table::Table t(fs);
  t.setTableName("C:\\F\\T.DBF");
  t.setReadOnly(true);
  try {
    t.Open();
    for (t.First(); !t.Eof(); t.Next()) readFields(t);
    const std::size_t rows = t.RowCount();
    if (rows > 0) {
      auto peek = t.PeekRow(rows - 1);
      readFields(t);
    }
    if (rows > 1 && t.MoveToRow(rows / 2)) readFields(t);
    t.Close();
  } catch (const th::Error&) {
    // Refused as damaged: the expected end for most inputs.
  }
  return 0;
}
