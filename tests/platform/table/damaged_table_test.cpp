// Damaged tables and index files: a failed open leaves everything as it was,
// every failed read names the file, the field and the record, and what the
// engine reads despite damage (a missing header end mark, a record count the
// file contradicts, unreadable dates, NULs in numbers or deletion flags) is
// said in the table's warnings.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "platform/error.h"
#include "platform/files/dos_path.h"
#include "platform/files/host_file_system.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"
#include "support/error_text.h"
#include "support/raw_table.h"

namespace th::table {
namespace {

using files::MemoryFileSystem;
using test::put16;
using test::put32;
using test::rawDBase3;
using test::RawField;
using test::RawLayout;

// A level-7 table of one 8-byte field of `type` ('@' timestamp), one record per value.
std::string rawLevel7(char type, const std::vector<std::string>& values) {
  // The 68-byte fixed part, one 48-byte descriptor and the 0x0D end mark make a 117-byte header;
  // that length is what put16 stores at offset 8.
  std::string h(68, '\0');
  h[0] = 0x04;
  std::string d(48, '\0');
  std::memcpy(d.data(), "WHEN", 4);
  // In this descriptor layout the type sits at offset 32 and the width at 33, after the name.
  d[32] = type;
  d[33] = 8;
  h += d;
  h += '\x0D';
  put32(h, 4, std::uint32_t(values.size()));
  put16(h, 8, unsigned(h.size()));
  // Records are 9 bytes: the deletion flag plus the 8-byte field. Each value must therefore be
  // exactly 8 bytes, or the rows shift.
  put16(h, 10, 9);
  // The leading space is the live-record flag.
  for (const std::string& v : values) h += ' ' + v;
  h += '\x1A';
  return h;
}

// A level-7 timestamp as stored: the double's bits big-endian, the sign bit
// set for values of the scale (which are never negative).
std::string level7Stamp(double ms) {
  std::uint64_t bits;
  // memcpy copies the double's bits without a pointer cast.
  std::memcpy(&bits, &ms, 8);
  // Setting the sign bit is the stored form described above; a reader must clear it again to get
  // the milliseconds.
  bits |= 0x8000000000000000ull;
  std::string out(8, '\0');
  // The most significant byte goes first: for i = 0 the shift is 56, taking bits 56 to 63.
  for (int i = 0; i < 8; ++i) out[std::size_t(i)] = char((bits >> (56 - 8 * i)) & 0xFF);
  return out;
}

// A FoxPro T value: Julian day and milliseconds, little-endian.
std::string foxStamp(std::int32_t jdn, std::int32_t ms) {
  std::string out(8, '\0');
  // put32 writes little-endian, so the day number fills bytes 0 to 3 and the milliseconds bytes 4
  // to 7. Negative inputs keep their two's-complement bits through the unsigned cast.
  put32(out, 0, std::uint32_t(jdn));
  put32(out, 4, std::uint32_t(ms));
  return out;
}

// A one-field table of Visual FoxPro shape. Its header is 32 + 32 + 1 + 263 = 328 bytes, because
// the 263 zero bytes after the end mark count toward the header length stored at offset 8.
std::string rawVisualFoxPro(const std::vector<std::string>& stamps) {
  std::string h(32, '\0');
  h[0] = 0x30;
  std::string d(32, '\0');
  std::memcpy(d.data(), "WHEN", 4);
  // Here the descriptor is 32 bytes, with the type at offset 11 and the width at 16.
  d[11] = 'T';
  d[16] = 8;
  h += d;
  h += '\x0D';
  h += std::string(263, '\0');  // the backlink
  put32(h, 4, std::uint32_t(stamps.size()));
  put16(h, 8, unsigned(h.size()));
  put16(h, 10, 9);
  for (const std::string& s : stamps) h += ' ' + s;
  h += '\x1A';
  return h;
}

// Substring search across all warnings; an empty list gives false.
bool mentions(const std::vector<std::string>& warnings, const std::string& text) {
  for (const std::string& w : warnings)
    if (w.find(text) != std::string::npos) return true;
  return false;
}

// One warning per line, used only to print the whole list when an expectation fails.
std::string joined(const std::vector<std::string>& warnings) {
  std::string all;
  for (const std::string& w : warnings) all += w + "\n";
  return all;
}

// --- a failed open ----------------------------------------------------------

TEST(DamagedTable, FailedOpenLeavesTheTableClosedAndItsFilesAsTheyWere) {
  MemoryFileSystem fs;
  fs.createDirectories("C:\\T");
  {
    Table t(fs);
    t.setTableName("C:\\T\\ASIG.DBF");
    // "B" is appended before "A", so the COD index order differs from record order.
    t.FieldDefs = {{"COD", FieldKind::String, 4}, {"QTY", FieldKind::Integer}};
    t.IndexDefs = {{"COD", "COD"}};
    t.CreateTable();
    t.Open();
    for (const char* cod : {"B", "A"}) {
      t.Append();
      t.FieldByName("COD").SetAsString(cod);
      t.Post();
    }
    t.Close();
  }
  std::string mdx = fs.contents("C:\\T\\ASIG.MDX");
  mdx[0] = 7;  // an index version nobody writes
  fs.put("C:\\T\\ASIG.MDX", mdx);
  // Both files are captured after the damage, so the checks at the end prove that the failed opens
  // wrote nothing.
  const std::string dbf = fs.contents("C:\\T\\ASIG.DBF");

  {
    Table t(fs);
    t.setTableName("C:\\T\\ASIG.DBF");
    // Naming the index before Open makes the open load it, and so fail on it.
    t.setIndexName("COD");
    // The second attempt checks that a failed open leaves nothing behind that changes how the next
    // open behaves.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SCOPED_TRACE(attempt);
      try {
        t.Open();
        ADD_FAILURE() << "a damaged index opened";
      } catch (const Error& e) {
        // The literal is split so that the hex escape ends at F1; written as one literal, the
        // escape would go on to take the hex digits a and d.
        EXPECT_NE(std::string(e.what()).find("da\xF1"
                                             "ado"),
                  std::string::npos)
            << e.what();
      }
      // After the failure the table must act closed: Append and FieldByName throw instead of
      // reaching a half-loaded state.
      EXPECT_FALSE(t.Active());
      EXPECT_THROW(t.Append(), Error);
      EXPECT_THROW(t.FieldByName("COD"), Error);
    }
    // Close on a table that never opened must not throw.
    t.Close();
  }
  EXPECT_EQ(fs.contents("C:\\T\\ASIG.DBF"), dbf);
  EXPECT_EQ(fs.contents("C:\\T\\ASIG.MDX"), mdx);

  // With the index mended, the same table opens and keeps its order.
  fs.remove("C:\\T\\ASIG.MDX");
  // This table names no index, so it reads in record order and the first row is "B". The missing
  // production index is only said in a warning.
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  EXPECT_TRUE(t.Active());
  EXPECT_EQ(t.FieldByName("COD").AsString(), "B");
  EXPECT_TRUE(mentions(t.warnings(), "ASIG.MDX")) << joined(t.warnings());
}

// --- headers ----------------------------------------------------------------

const std::vector<RawField> kNameQty = {{"NAME", 'C', 6}, {"QTY", 'N', 4}};
// Each row is the flag byte, a 6-byte NAME and a 4-byte QTY, 11 bytes in all.
const std::vector<std::string> kThreeRows = {" Ana     12", " Luis    34", " Eva     56"};

struct HeaderCase {
  const char* what;
  RawLayout layout;
  const char* refusal;  // nullptr: opens
  const char* warning;  // nullptr: no warning
  // How many of the three rows must be read, counted from the first, when the table opens.
  int rows;
};

class HeaderDamage : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderDamage, RefusedOrReadWithWarnings) {
  const HeaderCase& c = GetParam();
  MemoryFileSystem fs;
  fs.put("C:\\D\\T.DBF", rawDBase3(kNameQty, kThreeRows, c.layout));
  const std::string before = fs.contents("C:\\D\\T.DBF");
  Table t(fs);
  t.setTableName("C:\\D\\T.DBF");
  if (c.refusal) {
    try {
      t.Open();
      ADD_FAILURE() << "opened";
    } catch (const Error& e) {
      // e.what() carries the reason and e.detail() the full file path.
      EXPECT_EQ(std::string(e.what()), c.refusal);
      EXPECT_EQ(e.detail(), "C:\\D\\T.DBF");
    }
    EXPECT_FALSE(t.Active());
  } else {
    t.Open();
    std::vector<std::string> names;
    for (t.First(); !t.Eof(); t.Next())
      names.push_back(t.FieldByName("NAME").AsString() + "=" + t.FieldByName("QTY").AsString());
    const std::vector<std::string> all = {"Ana=12", "Luis=34", "Eva=56"};
    // The expected rows are the first c.rows of the three, so a short count reads a prefix.
    EXPECT_EQ(names, std::vector<std::string>(all.begin(), all.begin() + c.rows));
    if (c.warning) {
      ASSERT_EQ(t.warnings().size(), 1u) << joined(t.warnings());
      EXPECT_EQ(t.warnings()[0], c.warning);
    } else {
      EXPECT_TRUE(t.warnings().empty()) << joined(t.warnings());
    }
    t.Close();
  }
  // Whether refused or read, the file must be byte for byte as before.
  EXPECT_EQ(fs.contents("C:\\D\\T.DBF"), before);
}

// rawDBase3 builds a 97-byte header here (32 + 2 × 32 + 1). A change of -33 gives 64, which lands
// on the second descriptor's start, and -17 gives 80, which lands inside it; both figures appear
// in the messages. The lambda names each instance after `what`, which gtest needs to be an
// identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderDamage,
    ::testing::Values(
        HeaderCase{"Sound", {}, nullptr, nullptr, 3},
        HeaderCase{"NoEndMark",
                   {.terminator = false},
                   nullptr,
                   "T.DBF: falta la marca de fin de la cabecera (0x0D); los campos se leen hasta la longitud de la "
                   "cabecera",
                   3},
        // The header length points at the second descriptor: the rows would be
        // read through the wrong fields.
        HeaderCase{"LengthOneDescriptorShort",
                   {.headerLengthChange = -33},
                   "Tabla da\xF1"
                   "ada: la longitud de la cabecera (64) cae dentro de los descriptores de campo",
                   nullptr,
                   0},
        HeaderCase{"LengthInsideADescriptor",
                   {.headerLengthChange = -17},
                   "Tabla da\xF1"
                   "ada: la longitud de la cabecera (80) cae dentro de los descriptores de campo",
                   nullptr,
                   0},
        HeaderCase{"CountTooSmall",
                   {.count = 2, .eofMark = false},
                   nullptr,
                   "T.DBF: la cabecera dice 2 registros, pero el archivo tiene sitio para 3; se leen 2",
                   2}),
    [](const auto& info) { return std::string(info.param.what); });

// A date, date-time, double, currency or binary integer is read at its
// type's width: a descriptor that gives it fewer bytes (found by fuzzing: a D
// field one byte wide, last in the record) is refused, naming the field,
// instead of being read past the record's end.
TEST(DamagedTable, FieldsNarrowerThanTheirTypeAreRefused) {
  const struct {
    char type;
    int size;
  } cases[] = {{'D', 1}, {'D', 7}, {'T', 4}, {'@', 7}, {'O', 4}, {'Y', 2}, {'B', 4}, {'I', 2}, {'+', 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.type) + std::to_string(c.size));
    MemoryFileSystem fs;
    fs.put("C:\\D\\T.DBF",
           rawDBase3({{"NAME", 'C', 4}, {"OK", c.type, c.size}}, {" Ana " + std::string(std::size_t(c.size), '1')}));
    Table t(fs);
    t.setTableName("C:\\D\\T.DBF");
    try {
      t.Open();
      ADD_FAILURE() << "opened";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()),
                "Tabla da\xF1"
                "ada: el campo OK tiene un tama\xF1o no v\xE1lido (" +
                    std::to_string(c.size) + ")");
    }
    EXPECT_FALSE(t.Active());
  }
}

// Records after the end mark are old bytes, not a lie of the count.
TEST(DamagedTable, CountTooSmallWithTheEndMarkAfterTheCountedRows) {
  std::vector<std::string> rows = kThreeRows;
  // The third row's flag byte becomes the end mark, and eofMark is false so rawDBase3 adds no mark
  // of its own. The spare bytes then lie past the end mark, which is why no count warning is
  // expected.
  rows[2][0] = 0x1A;  // the end mark, then old bytes
  MemoryFileSystem fs;
  fs.put("C:\\D\\T.DBF", rawDBase3(kNameQty, rows, {.count = 2, .eofMark = false}));
  Table t(fs);
  t.setTableName("C:\\D\\T.DBF");
  t.Open();
  EXPECT_TRUE(t.warnings().empty()) << joined(t.warnings());
}

// --- values -----------------------------------------------------------------

TEST(DamagedTable, FailedReadsNameTheFileTheFieldAndTheRecord) {
  MemoryFileSystem fs;
  fs.put("C:\\D\\BAD.DBF",
         rawDBase3({{"NUM", 'N', 8}, {"AMT", 'N', 6, 2}},
                   {std::string(" ") + "     123" + "  1.50", std::string(" ") + "44A56677" + "  2.25",
                    std::string(" ") + "      77" + "  0.**"}));
  Table t(fs);
  t.setTableName("C:\\D\\BAD.DBF");
  t.Open();
  // Open leaves the cursor on record 1, so one Next reaches the bad record 2.
  t.Next();
  struct Read {
    const char* field;
    double (*read)(Field&);
  };
  // All four accessors must fail with the same floating-point message and the same detail, so each
  // parses the text as a number before converting it.
  const Read reads[] = {
      {"NUM", [](Field& f) { return f.AsFloat(); }},
      {"NUM", [](Field& f) { return double(f.AsInteger()); }},
      {"NUM", [](Field& f) { return f.AsDateTime(); }},
      {"NUM", [](Field& f) { return double(f.AsBoolean()); }},
  };
  for (const Read& r : reads) {
    try {
      r.read(t.FieldByName(r.field));
      ADD_FAILURE() << "garbage read as a number";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), "'44A56677' no es un valor punto flotante v\xE1lido");
      EXPECT_EQ(e.detail(), "C:\\D\\BAD.DBF, campo NUM, registro 2");
    }
  }
  t.Next();
  // AMT is refused even as text, because the stars are not a number.
  EXPECT_ERROR_TEXT(t.FieldByName("AMT").AsString(), "'0.**' no es un valor punto flotante v\xE1lido");
  try {
    t.FieldByName("AMT").AsFloat();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(e.detail(), "C:\\D\\BAD.DBF, campo AMT, registro 3");
  }
  // A row read beside the cursor (as a grid paints it) is named, not the cursor's.
  t.First();
  {
    // While the object from PeekRow(1) is alive, field reads come from record 2 and not from the
    // cursor's record 1. At the closing brace the peek ends and reads return to the cursor, which
    // still gives 123.
    auto peek = t.PeekRow(1);
    ASSERT_TRUE(peek);
    try {
      t.FieldByName("NUM").AsFloat();
      ADD_FAILURE();
    } catch (const Error& e) {
      EXPECT_EQ(e.detail(), "C:\\D\\BAD.DBF, campo NUM, registro 2");
    }
  }
  EXPECT_EQ(t.FieldByName("NUM").AsInteger(), 123);
  // A number too large for an integer is named the same way.
  fs.put("C:\\D\\BIG.DBF", rawDBase3({{"NUM", 'N', 12}}, {"   9999999999"}));
  Table big(fs);
  big.setTableName("C:\\D\\BIG.DBF");
  big.Open();
  try {
    big.FieldByName("NUM").AsInteger();
    ADD_FAILURE();
  } catch (const Error& e) {
    EXPECT_EQ(std::string(e.what()), "'9999999999' no es un valor entero v\xE1lido");
    EXPECT_EQ(e.detail(), "C:\\D\\BIG.DBF, campo NUM, registro 1");
  }
}

TEST(DamagedTable, StoredNumbersReadAsTheirText) {
  // Texts other writers leave in a 24-byte numeric field without decimals:
  // right or left aligned, signed, with a point or a comma, more digits than
  // a double holds exactly.
  struct Case {
    const char* stored;
    double asFloat;
    // Halves go to the even neighbour: 12.5 gives 12, 13.5 gives 14, 0.5 gives 0 and 1.5 gives 2.
    std::optional<std::int32_t> asInteger;  // none: refused as no whole number
  };
  const Case cases[] = {
      {"12", 12, 12},
      {"-12", -12, -12},
      {"+12", 12, 12},
      {"12.5", 12.5, 12},
      {"13.5", 13.5, 14},
      {"5.", 5, 5},
      {".5", 0.5, 0},
      {"-0.25", -0.25, 0},
      {"1,5", 1.5, 2},
      {"", 0, 0},
      {"00000000000000000042", 42, 42},
      {"2147483647", 2147483647, 2147483647},
      {"-2147483648", -2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {"2147483648", 2147483648.0, std::nullopt},
      {"123456789012345678", 123456789012345678.0, std::nullopt},
      {"1234567890123456789", 1234567890123456789.0, std::nullopt},
  };
  std::vector<std::string> records;
  for (const Case& c : cases) {
    // Each case is stored twice, right- then left-aligned, so case k fills records 2k+1 and 2k+2;
    // the leading space is the flag.
    records.push_back(fmt::format(" {:>24}", c.stored));
    records.push_back(fmt::format(" {:<24}", c.stored));
  }
  MemoryFileSystem fs;
  fs.put("C:\\D\\NUM.DBF", rawDBase3({{"NUM", 'N', 24}}, records));
  Table t(fs);
  t.setTableName("C:\\D\\NUM.DBF");
  t.Open();
  Field& num = t.FieldByName("NUM");
  t.First();
  for (const Case& c : cases) {
    for (const char* aligned : {"right", "left"}) {
      ASSERT_FALSE(t.Eof());
      EXPECT_EQ(num.AsFloat(), c.asFloat) << c.stored << ' ' << aligned;
      if (c.asInteger) {
        EXPECT_EQ(num.AsInteger(), *c.asInteger) << c.stored << ' ' << aligned;
      } else {
        EXPECT_THROW(num.AsInteger(), Error) << c.stored << ' ' << aligned;
      }
      t.Next();
    }
  }
  // The comma is read as other writers meant it, and said once.
  EXPECT_EQ(t.warnings(), (std::vector<std::string>{"NUM.DBF: el campo num\xE9rico NUM del registro 17 usa coma "
                                                    "decimal ('1,5'); se lee como n\xFAmero"}));
  // Text that is no number is refused whichever way it is read.
  fs.put("C:\\D\\BAD.DBF", rawDBase3({{"NUM", 'N', 12}}, {"          1 2", "  1.2.3      ", "          --1"}));
  Table bad(fs);
  bad.setTableName("C:\\D\\BAD.DBF");
  bad.Open();
  for (bad.First(); !bad.Eof(); bad.Next()) {
    EXPECT_THROW(bad.FieldByName("NUM").AsFloat(), Error) << bad.RecNo();
    EXPECT_THROW(bad.FieldByName("NUM").AsInteger(), Error) << bad.RecNo();
  }
}

// Row by row: Alice has a non-date, Bob has a NUL flag and NULs after QTY, Guy is deleted, Eve's
// date is zeros, Ann's date is 31 February with NULs filling QTY, and Max has a NUL flag, 30
// February and a blank QTY.
TEST(DamagedTable, OddValuesAreReadAsOthersReadThemAndSaidOnce) {
  MemoryFileSystem fs;
  const std::string nulls(4, '\0');
  fs.put("C:\\D\\ODD.DBF",
         rawDBase3({{"NAME", 'C', 5}, {"BORN", 'D', 8}, {"QTY", 'N', 6}},
                   {" AliceNotAYear    12", std::string(1, '\0') + "Bob  19801112  34" + std::string(2, '\0'),
                    "*Guy  19791222    56", " Eve  00000000    78", " Ann  2001023178" + nulls,
                    std::string(1, '\0') + "Max  20010230      "}));
  Table t(fs);
  t.setTableName("C:\\D\\ODD.DBF");
  t.Open();
  // Open says nothing; these warnings arise only when values are read.
  EXPECT_TRUE(t.warnings().empty()) << joined(t.warnings());
  std::vector<std::string> seen;
  // The second pass reads the same values again and must add no warning, so each warning is kept
  // once however often its value is read.
  for (int pass = 0; pass < 2; ++pass) {
    seen.clear();
    for (t.First(); !t.Eof(); t.Next()) {
      Field& born = t.FieldByName("BORN");
      seen.push_back(t.FieldByName("NAME").AsString() + "|" + (born.IsNull() ? "null" : born.AsString()) + "|" +
                     t.FieldByName("QTY").AsString() + "|" + std::to_string(born.AsDateTime()));
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Alice|null|12|0.000000", "Bob|12/11/1980|34|29537.000000",
                                            "Eve|null|78|0.000000", "Ann|null|78|0.000000", "Max|null||0.000000"}));
  // 31 and 30 February (records 5 and 6) are no dates either, and record 6's
  // flag is NUL too, but each field and kind is said once.
  EXPECT_EQ(t.warnings(),
            (std::vector<std::string>{
                "ODD.DBF: el campo BORN del registro 1 no es una fecha v\xE1lida ('NotAYear'); se lee vac\xEDo",
                "ODD.DBF: el registro 2 tiene una marca de borrado no v\xE1lida (0x00); se lee como vigente",
                "ODD.DBF: el campo num\xE9rico QTY del registro 2 contiene bytes NUL ('  34\?\?'); se leen como "
                "espacios"}));
}

TEST(DamagedTable, SoundTablesSayNothing) {
  MemoryFileSystem fs;
  fs.createDirectories("C:\\T");
  Table t(fs);
  t.setTableName("C:\\T\\OK.DBF");
  t.FieldDefs = {{"COD", FieldKind::String, 4},
                 {"QTY", FieldKind::Integer},
                 {"HOURS", FieldKind::Float},
                 {"DAY", FieldKind::Date},
                 {"OK", FieldKind::Boolean}};
  t.CreateTable();
  t.Open();
  // Record 1 (i = 0) leaves QTY and DAY unset, so null values must draw no warning either.
  for (int i = 0; i < 3; ++i) {
    t.Append();
    t.FieldByName("COD").SetAsString("C" + std::to_string(i));
    if (i) t.FieldByName("QTY").SetAsInteger(i);
    if (i) t.FieldByName("DAY").SetAsDateTime(36526 + i);
    t.Post();
  }
  t.Close();
  t.Open();
  for (t.First(); !t.Eof(); t.Next()) {
    for (Field& f : t.Fields()) {
      (void)f.IsNull();
      (void)f.AsString();
      if (f.isNumeric()) (void)f.AsFloat();
    }
    (void)t.FieldByName("DAY").AsDateTime();
  }
  EXPECT_TRUE(t.warnings().empty()) << joined(t.warnings());
}

// --- date-times out of every calendar ----------------------------------------

TEST(DamagedTable, Level7TimestampsOutOfRangeReadAsEmptyWithAWarning) {
  // Milliseconds in a day: 86,400,000. A stamp of exactly one day reads as the first day.
  constexpr double kDay = 86400000.0;
  struct Stamp {
    const char* what;
    std::string stored;
    const char* iso;  // nullptr: empty
  };
  const std::vector<Stamp> stamps = {
      {"first day", level7Stamp(kDay), "0001-01-01T00:00:00"},
      {"last second", level7Stamp(3652059 * kDay + 86399000.0), "9999-12-31T23:59:59"},
      {"empty", std::string(8, '\0'), nullptr},
      {"NaN", level7Stamp(std::numeric_limits<double>::quiet_NaN()), nullptr},
      {"infinity", level7Stamp(std::numeric_limits<double>::infinity()), nullptr},
      {"1e300", level7Stamp(1e300), nullptr},
      {"past 9999", level7Stamp(3652060 * kDay), nullptr},
      {"before day 1", level7Stamp(5.0), nullptr},
      {"all ones", std::string(8, '\xFF'), nullptr},
  };
  std::vector<std::string> values;
  for (const Stamp& s : stamps) values.push_back(s.stored);
  MemoryFileSystem fs;
  fs.put("C:\\D\\TS.DBF", rawLevel7('@', values));
  Table t(fs);
  t.setTableName("C:\\D\\TS.DBF");
  t.Open();
  std::size_t row = 0;
  for (t.First(); !t.Eof(); t.Next(), ++row) {
    const Stamp& s = stamps.at(row);
    SCOPED_TRACE(s.what);
    Field& f = t.FieldByName("WHEN");
    EXPECT_EQ(f.IsNull(), s.iso == nullptr);
    EXPECT_EQ(f.AsString(), s.iso ? s.iso : "");
    if (!s.iso) {
      EXPECT_EQ(f.AsDateTime(), 0);
      EXPECT_EQ(f.AsInteger(), 0);
    }
  }
  EXPECT_EQ(row, stamps.size());
  // Only record 4, the NaN, is named. Record 3's zero bytes read as empty with no warning, and the
  // later out-of-range stamps are the same field and kind already said.
  EXPECT_EQ(t.warnings(), (std::vector<std::string>{"TS.DBF: el campo WHEN del registro 4 tiene una fecha y hora "
                                                    "fuera de rango; se lee vac\xEDo"}));
}

TEST(DamagedTable, FoxProDateTimesOutOfRangeReadAsEmptyWithAWarning) {
  MemoryFileSystem fs;
  // The first stamp adds 3,600,000 ms (one hour) to its day. The spaces read as empty with no
  // warning. Day -5 draws the one warning; a 90,000,000 ms time of day (over 86,400,000) and -1 ms
  // read empty without another.
  fs.put("C:\\D\\FOX.DBF", rawVisualFoxPro({foxStamp(2460000, 3600000), std::string(8, ' '), foxStamp(-5, 0),
                                            foxStamp(2460000, 90000000), foxStamp(2460000, -1)}));
  Table t(fs);
  t.setTableName("C:\\D\\FOX.DBF");
  t.Open();
  std::vector<std::string> seen;
  for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.FieldByName("WHEN").AsString());
  EXPECT_EQ(seen, (std::vector<std::string>{"2023-02-24T01:00:00", "", "", "", ""}));
  EXPECT_EQ(t.warnings(), (std::vector<std::string>{"FOX.DBF: el campo WHEN del registro 3 tiene una fecha y hora "
                                                    "fuera de rango; se lee vac\xEDo"}));
}

TEST(DamagedTable, DatesOutOfTheCalendarAreRefusedOnWrite) {
  MemoryFileSystem fs;
  fs.createDirectories("C:\\T");
  Table t(fs);
  t.setTableName("C:\\T\\D.DBF");
  t.FieldDefs = {{"DAY", FieldKind::Date}};
  t.CreateTable();
  t.Open();
  t.Append();
  // Each SetAsDateTime must throw before changing the field, leaving the appended record able to
  // take a valid value.
  for (double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), 2958466.0, -693594.0}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(t.FieldByName("DAY").SetAsDateTime(bad), Error);
  }
  t.FieldByName("DAY").SetAsDateTime(2958465.0);  // 9999-12-31
  t.Post();
  EXPECT_EQ(t.FieldByName("DAY").AsString(), "31/12/9999");
}

// --- tables other software damaged --------------------------------------------

struct RealCase {
  const char* file;
  const char* warning;
  int liveRows;
  const char* field;
  const char* firstValue;
};

TEST(DamagedTable, RealWorldDamageIsReadAndSaid) {
  const std::filesystem::path folder = std::filesystem::path(TH_REALWORLD_DIR) / "more";
  if (!std::filesystem::is_directory(folder))
    GTEST_SKIP() << "the folder of real-world tables " << folder.string() << " is missing";
  const RealCase cases[] = {
      {"dmg_no_terminator.dbf", "falta la marca de fin de la cabecera", 7, "name", "North America"},
      {"dmg_bad_date.dbf", "el campo BIRTHDATE del registro 1 no es una fecha v\xE1lida ('NotAYear')", 2, "NAME",
       "Alice"},
      {"dmg_count_lies.dbf", "la cabecera dice 99 registros, pero el archivo tiene sitio para 101; se leen 99", -1,
       nullptr, nullptr},
      {"dmg_nul_numeric.dbf", "el campo num\xE9rico number del registro 1 contiene bytes NUL", 1, "number", "1234."},
      {"dmg_nul_delflag.dbf", "el registro 1 tiene una marca de borrado no v\xE1lida (0x00)", 2, "A1", "2020-01-04"},
  };
  // Table paths here are host paths taken straight from the test folder.
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.file);
    Table t(fs);
    t.setTableName((folder / c.file).string());
    t.setReadOnly(true);
    t.Open();
    int live = 0;
    std::string first;
    for (t.First(); !t.Eof(); t.Next()) {
      // live++ counts every live row; only the first supplies the value compared with firstValue.
      if (live++ == 0 && c.field) first = t.FieldByName(c.field).AsString();
      for (Field& f : t.Fields())
        if (!f.isOpaque()) (void)f.AsString();
    }
    // -1 in liveRows and nullptr in field skip those checks.
    if (c.liveRows >= 0) {
      EXPECT_EQ(live, c.liveRows);
    }
    if (c.field) {
      EXPECT_EQ(first, c.firstValue);
    }
    EXPECT_TRUE(mentions(t.warnings(), c.warning)) << joined(t.warnings());
  }
}

// Tables that two other readers agree on draw none of the damage warnings.
TEST(DamagedTable, RealWorldSoundTablesDrawNoDamageWarnings) {
  const std::filesystem::path folder = std::filesystem::path(TH_REALWORLD_DIR) / "more";
  if (!std::filesystem::is_directory(folder))
    GTEST_SKIP() << "the folder of real-world tables " << folder.string() << " is missing";
  std::ifstream manifest(folder / "MANIFEST.tsv");
  files::HostFileSystem fs{files::DriveMap("/nonexistent-wine-prefix")};
  int checked = 0;
  for (std::string line; std::getline(manifest, line);) {
    std::vector<std::string> cols;
    std::istringstream split(line);
    for (std::string col; std::getline(split, col, '\t');) cols.push_back(col);
    // Only manifest lines with at least 12 columns whose twelfth is "read" are checked; the first
    // column is the file name.
    if (cols.size() < 12 || cols[11] != "read") continue;
    SCOPED_TRACE(cols[0]);
    Table t(fs);
    t.setTableName((folder / cols[0]).string());
    t.setReadOnly(true);
    t.Open();
    for (t.First(); !t.Eof(); t.Next())
      for (Field& f : t.Fields())
        if (!f.isOpaque()) (void)f.IsNull();
    for (const char* damage : {"marca de fin de la cabecera", "tiene sitio para", "no es una fecha", "fuera de rango",
                               "bytes NUL", "marca de borrado"})
      EXPECT_FALSE(mentions(t.warnings(), damage)) << joined(t.warnings());
    ++checked;
  }
  // If the manifest cannot be opened the loop reads nothing and checked stays 0, so this also
  // fails on an empty or missing manifest.
  EXPECT_GT(checked, 20);
}

}  // namespace
}  // namespace th::table
