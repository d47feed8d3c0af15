// The .MDX reader: reads the bytes' tag table, walks and seeks every tag, then
// opens a small table with the bytes as its production index and searches it
// in each tag's order.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/files/memory_file_system.h"
#include "platform/index/mdx.h"
#include "platform/table/table.h"

namespace {

// A table with a production index flag, written once per process.
std::string tableBytes() {
  static const std::string bytes = [] {
    th::files::MemoryFileSystem fs;
    fs.createDirectories("C:\\F");
    th::table::Table t(fs);
    t.setTableName("C:\\F\\T.DBF");
    t.FieldDefs = {{"COD", th::table::FieldKind::String, 4}, {"QTY", th::table::FieldKind::Integer}};
    t.IndexDefs = {{"COD", "COD"}, {"QTY", "QTY"}};
    t.CreateTable();
    t.Open();
    const char* codes[] = {"B", "A", "C", "A", ""};
    for (int i = 0; i < 5; ++i) {
      t.Append();
      t.FieldByName("COD").SetAsString(codes[i]);
      t.FieldByName("QTY").SetAsInteger(i * 7 - 10);
      t.Post();
    }
    t.Close();
    return fs.contents("C:\\F\\T.DBF");
  }();
  return bytes;
}

void readIndex(th::files::MemoryFileSystem& fs) {
  auto in = fs.openRead("C:\\F\\T.MDX");
  for (const th::index::TagInfo& tag : th::index::readTagTable(*in)) {
    try {
      (void)th::index::walkTag(*in, tag);
      (void)th::index::readTagEntries(*in, tag);
      if (tag.keyLength > 0 && tag.keyLength <= 4096) {
        for (std::uint8_t fill : {0x00, 0x41, 0xFF}) {
          const std::vector<std::uint8_t> key(std::size_t(tag.keyLength), fill);
          (void)th::index::seekTag(*in, tag, key.data());
        }
      }
    } catch (const th::Error&) {
      // A damaged tag is refused; the next one is still read.
    }
  }
}

void searchTable(th::files::MemoryFileSystem& fs) {
  th::table::Table t(fs);
  t.setTableName("C:\\F\\T.DBF");
  t.setReadOnly(true);
  t.Open();
  for (const th::table::TagInfo& tag : t.tags()) {
    try {
      t.setIndexName(tag.name);
      for (t.First(); !t.Eof(); t.Next()) (void)t.FieldByName("COD").AsString();
      (void)t.FindKey("A");
      (void)t.FindKey(-3.0);
    } catch (const th::Error&) {
      // A tag the engine cannot use (an expression that is no field) is refused.
    }
  }
  t.Close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  th::files::MemoryFileSystem fs;
  fs.put("C:\\F\\T.DBF", tableBytes());
  fs.put("C:\\F\\T.MDX", std::string(reinterpret_cast<const char*>(data), size));
  try {
    readIndex(fs);
  } catch (const th::Error&) {}
  try {
    searchTable(fs);
  } catch (const th::Error&) {}
  return 0;
}
