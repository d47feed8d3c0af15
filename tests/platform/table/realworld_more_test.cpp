// Forty more tables from other software, as their manifest describes them:
// those two independent readers agree on open and walk here too; damaged ones
// are refused with our error or read up to the damage; none is written to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/table/table.h"
#include "support/shared_folder.h"

namespace th::table {
namespace {

// One manifest row; expect holds the manifest's verdict, where "read" means the table must open,
// and rowsHeader the record count the manifest gives for its header.
struct Entry {
  std::string file, version, expect, note;
  long rowsHeader = 0;
};

// Skips the column-name line, splits each row on tabs, drops rows with fewer than 13 columns or
// marked companion, and takes columns 0, 5, 11, 12 and 7; atol yields 0 for a non-numeric count.
std::vector<Entry> manifest() {
  std::ifstream in(std::string(TH_REALWORLD_DIR) + "/more/MANIFEST.tsv");
  std::vector<Entry> entries;
  std::string line;
  std::getline(in, line);  // column names
  while (std::getline(in, line)) {
    std::vector<std::string> cols;
    std::istringstream split(line);
    for (std::string col; std::getline(split, col, '\t');) cols.push_back(col);
    if (cols.size() < 13 || cols[11] == "companion") continue;
    entries.push_back({cols[0], cols[5], cols[11], cols[12], std::atol(cols[7].c_str())});
  }
  return entries;
}

// Whole file as bytes; a file that cannot be opened gives an empty string.
std::string bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(RealWorldMore, EveryTableOpensOrIsRefusedCleanly) {
  TH_SKIP_WITHOUT_FOLDER(std::string(TH_REALWORLD_DIR) + "/more");
  const auto entries = manifest();
  ASSERT_GE(entries.size(), 35u);
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
  int read = 0, refused = 0;
  for (const Entry& e : entries) {
    SCOPED_TRACE(e.file + " [" + e.expect + "] " + e.note);
    const std::string path = std::string(TH_REALWORLD_DIR) + "/more/" + e.file;
    // Bytes taken before opening and compared after Close prove neither a read nor a refusal
    // writes to the file.
    const std::string before = bytesOf(path);
    Table t(fs);
    t.setTableName(path);
    t.setReadOnly(true);
    try {
      t.Open();
      long live = 0;
      for (t.First(); !t.Eof(); t.Next()) {
        ++live;
        // Asking IsNull of every readable field on every live row makes any decoding failure
        // surface inside the try.
        for (Field& f : t.Fields())
          if (!f.isOpaque()) (void)f.IsNull();
      }
      // Live rows may not exceed the larger of the manifest count and our RecordCount; tables
      // marked "read" must also stay within the manifest count.
      EXPECT_LE(live, std::max<long>(e.rowsHeader, long(t.RecordCount())));
      if (e.expect == "read") {
        EXPECT_LE(live, e.rowsHeader);
      }
      ++read;
    } catch (const Error& err) {
      EXPECT_NE(e.expect, "read") << err.what();
      EXPECT_FALSE(std::string(err.what()).empty());
      ++refused;
    }
    t.Close();
    EXPECT_EQ(bytesOf(path), before);
  }
  EXPECT_GT(read, 25);
  EXPECT_GE(refused, 3);
}

TEST(RealWorldMore, KnownCases) {
  TH_SKIP_WITHOUT_FOLDER(std::string(TH_REALWORLD_DIR) + "/more");
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
  auto live = [&](const char* file) {
    Table t(fs);
    t.setTableName(std::string(TH_REALWORLD_DIR) + "/more/" + file);
    t.setReadOnly(true);
    t.Open();
    int n = 0;
    for (t.First(); !t.Eof(); t.Next()) ++n;
    return n;
  };
  // Deleted rows are skipped by the walk, so only the live ones are counted.
  EXPECT_EQ(live("db3_many_deleted.DBF"), 15);  // 30 of 45 deleted
  EXPECT_EQ(live("db3_deleted_rows.dbf"), 12);  // 14 rows, 2 deleted
  EXPECT_EQ(live("db3_mdx_missing_empty.DBF"), 0);
}

}  // namespace
}  // namespace th::table
