// The table engine over the in-memory file system: creating, writing and
// reading rows, the cursor's rules, conversions and their errors.
#include "platform/table/table.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/files/memory_file_system.h"
#include "support/error_text.h"

namespace th::table {
namespace {

using files::MemoryFileSystem;

// One in-memory file system shared by every Table a test builds, so a table written and closed by
// one object is what the next object opens.
class TableTest : public ::testing::Test {
 protected:
  // ASIG: COD C4, NOMBRE C10, NHORAS float, QTY integer, OK logical, DIA date.
  void create(const std::string& path = "C:\\T\\ASIG.DBF", bool indexed = true) {
    // Builds ASIG with tags on COD and QTY unless indexed is false; the Table object dies after
    // CreateTable, so each test opens its own.
    fs.createDirectories("C:\\T");
    Table t(fs);
    t.setTableName(path);
    t.FieldDefs = {{"COD", FieldKind::String, 4}, {"NOMBRE", FieldKind::String, 10}, {"NHORAS", FieldKind::Float},
                   {"QTY", FieldKind::Integer},   {"OK", FieldKind::Boolean},        {"DIA", FieldKind::Date}};
    if (indexed) t.IndexDefs = {{"COD", "COD"}, {"QTY", "QTY"}};
    t.CreateTable();
  }
  // Append, set, Post: each call stores exactly one row and leaves the cursor on it.
  void add(Table& t, const std::string& cod, int qty) {
    t.Append();
    t.FieldByName("COD").SetAsString(cod);
    t.FieldByName("QTY").SetAsInteger(qty);
    t.Post();
  }
  // Relies on Next from the last row turning Eof true, so each visible row is collected once in
  // the current order.
  std::vector<std::string> walk(Table& t, const char* field = "COD") {
    std::vector<std::string> seen;
    for (t.First(); !t.Eof(); t.Next()) seen.push_back(t.FieldByName(field).AsString());
    return seen;
  }
  MemoryFileSystem fs;
};

TEST_F(TableTest, WritesAndReadsBackEveryKind) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  t.Append();
  t.FieldByName("cod").SetAsString("MATEMATICAS");  // cut to the width
  // Field names match in any letter case.
  t.FieldByName("Nombre").SetAsString("Mates\xE1");
  t.FieldByName("NHORAS").SetAsFloat(2.5);
  // Both ends of the 32-bit range must survive the integer field.
  t.FieldByName("QTY").SetAsInteger(std::numeric_limits<std::int32_t>::min());
  t.FieldByName("OK").SetAsBoolean(true);
  t.FieldByName("DIA").SetAsDateTime(36526);  // 2000-01-01
  t.Post();
  add(t, "FIS", std::numeric_limits<std::int32_t>::max());
  t.Close();

  // Reopening reads the rows back from the file rather than from the posted buffer.
  t.Open();
  EXPECT_EQ(t.RecordCount(), 2u);
  EXPECT_EQ(t.FieldByName("COD").AsString(), "MATE");
  EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), "Mates\xE1");
  EXPECT_DOUBLE_EQ(t.FieldByName("NHORAS").AsFloat(), 2.5);
  // As text the float reads as 2.5, without the trailing zeros its stored N 18.8 form has.
  EXPECT_EQ(t.FieldByName("NHORAS").AsString(), "2.5");
  EXPECT_EQ(t.FieldByName("QTY").AsInteger(), std::numeric_limits<std::int32_t>::min());
  EXPECT_TRUE(t.FieldByName("OK").AsBoolean());
  EXPECT_DOUBLE_EQ(t.FieldByName("DIA").AsDateTime(), 36526);
  t.Next();
  EXPECT_EQ(t.FieldByName("QTY").AsInteger(), std::numeric_limits<std::int32_t>::max());
  // Fields never set read as empty.
  EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), "");
  EXPECT_EQ(t.FieldByName("NHORAS").AsFloat(), 0);
  // An empty float field also reads 0 as an integer.
  EXPECT_EQ(t.FieldByName("NHORAS").AsInteger(), 0);
  EXPECT_EQ(t.FieldByName("DIA").AsDateTime(), 0);
  EXPECT_FALSE(t.FieldByName("OK").AsBoolean());
}

TEST_F(TableTest, MissingFieldNamesTheFieldAndTheComponent) {
  create();
  // A table built with a name puts that name before the message of any error it raises, as the
  // second expectation shows.
  Table plain(fs), named(fs, "wwTableAulas");
  for (Table* t : {&plain, &named}) {
    t->setTableName("C:\\T\\ASIG.DBF");
    t->Open();
  }
  EXPECT_ERROR_TEXT(plain.FieldByName("Litaula"), "No se encuentra el campo 'Litaula'");
  EXPECT_ERROR_TEXT(named.FieldByName("Litaula"), "wwTableAulas: No se encuentra el campo 'Litaula'");
}

TEST_F(TableTest, EofStaysOnTheLastRow) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  EXPECT_TRUE(t.Eof());  // empty: the blank row
  EXPECT_EQ(t.FieldByName("COD").AsString(), "");
  EXPECT_EQ(t.FieldByName("QTY").AsInteger(), 0);
  add(t, "A", 1);
  add(t, "B", 2);
  t.First();
  t.Next();
  t.Next();
  // The cursor does not run past the last row: Eof is true yet B, record 2, is still current, and
  // a further Next keeps it.
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("COD").AsString(), "B");
  EXPECT_EQ(t.RecNo(), 2u);
  t.Next();
  EXPECT_EQ(t.FieldByName("COD").AsString(), "B");
}

TEST_F(TableTest, PendingRowRules) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  // Writing a field or posting without Edit or Append throws.
  EXPECT_ERROR_TEXT(t.Post(), "La fuente de datos no est\xE1 en modo de edici\xF3n o inserci\xF3n");
  EXPECT_ERROR_TEXT(t.FieldByName("COD").SetAsString("X"),
                    "La fuente de datos no est\xE1 en modo de edici\xF3n o inserci\xF3n");
  // Append, First, Next and Edit store the pending row first.
  t.Append();
  t.FieldByName("COD").SetAsString("A");
  // The second Append stores the pending A before starting B; First then stores B.
  t.Append();
  t.FieldByName("COD").SetAsString("B");
  t.First();
  EXPECT_EQ(walk(t), (std::vector<std::string>{"A", "B"}));
  t.First();
  t.Edit();
  t.FieldByName("COD").SetAsString("Z");
  // Next stores the edit, so record 1 now reads Z.
  t.Next();
  t.First();
  EXPECT_EQ(t.FieldByName("COD").AsString(), "Z");
  // Closing drops a row that was not stored.
  t.Append();
  t.FieldByName("COD").SetAsString("LOST");
  // LOST was never posted, so after reopening the table still holds only Z and B.
  t.Close();
  t.Open();
  EXPECT_EQ(walk(t), (std::vector<std::string>{"Z", "B"}));
}

TEST_F(TableTest, Conversions) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  struct Case {
    double stored;
    std::int32_t rounded;
  } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.49999999, 0}, {1.50000001, 2}, {-7.5, -8}};
  for (const Case& c : cases) {
    t.Append();
    t.FieldByName("NHORAS").SetAsFloat(c.stored);
    t.Post();
    EXPECT_EQ(t.FieldByName("NHORAS").AsInteger(), c.rounded) << c.stored;
  }
  t.Append();
  t.FieldByName("NOMBRE").SetAsString("12");
  // Blanks around a number are dropped on the way into an integer field, and a text field holding
  // digits reads as an integer.
  t.FieldByName("QTY").SetAsString(" 42 ");
  t.Post();
  EXPECT_EQ(t.FieldByName("NOMBRE").AsInteger(), 12);
  EXPECT_EQ(t.FieldByName("QTY").AsString(), "42");
  t.Edit();
  t.FieldByName("NOMBRE").SetAsString(std::string_view());  // an empty view with no data
  t.Post();
  EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), "");
  t.Edit();
  t.FieldByName("NOMBRE").SetAsString("doce");
  t.Post();
  // Text that is not a number throws on reading it as a number, quoting the text.
  EXPECT_ERROR_TEXT(t.FieldByName("NOMBRE").AsInteger(), "'doce' no es un valor entero v\xE1lido");
  EXPECT_ERROR_TEXT(t.FieldByName("NOMBRE").AsFloat(), "'doce' no es un valor punto flotante v\xE1lido");
  t.Edit();
  EXPECT_ERROR_TEXT(t.FieldByName("QTY").SetAsString("4x"), "'4x' no es un valor entero v\xE1lido");
  // F is N 18.8 (see below): 1e12 needs 13 digits, a point and 8 decimals, 22 characters, more
  // than 18.
  EXPECT_ERROR_TEXT(t.FieldByName("NHORAS").SetAsFloat(1e12), "El valor 1000000000000 no cabe en el campo 'NHORAS'");
  // Cancel drops the row left half-written by the failed writes.
  t.Cancel();
}

TEST_F(TableTest, NumbersAreStoredCorrectlyRounded) {
  fs.createDirectories("C:\\T");
  Table t(fs);
  t.setTableName("C:\\T\\N.DBF");
  t.FieldDefs = {{"D2", FieldKind::Numeric, 8, 2}, {"D0", FieldKind::Numeric, 6, 0}, {"F", FieldKind::Float}};
  t.CreateTable();
  t.Open();
  struct Case {
    double value;
    const char* d2;  // as stored in N 8.2
    const char* d0;  // N 6.0
    const char* f;   // N 18.8
  } cases[] = {
      {2.5, "    2.50", "     2", "        2.50000000"},  // a tie goes to the even neighbour
      {0.125, "    0.12", "     0", "        0.12500000"},
      {-0.0, "    0.00", "     0", "        0.00000000"},  // no negative zero
      {-3.5, "   -3.50", "    -4", "       -3.50000000"},
      {0.1, "    0.10", "     0", "        0.10000000"},
      {1e-9, "    0.00", "     0", "        0.00000000"},
      {-1234.005, "-1234.01", " -1234", "    -1234.00500000"},  // 1234.005 is just above in binary
      {123456.5, "********", "123456", "   123456.50000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    t.Append();
    // The starred case is the one that does not fit D2: 123456.50 needs 9 characters in a field of
    // 8, so the write throws and D2 stays blank.
    if (std::string(c.d2)[0] == '*') {
      EXPECT_ERROR_TEXT(t.FieldByName("D2").SetAsFloat(c.value), "El valor 123456.5 no cabe en el campo 'D2'");
    } else {
      t.FieldByName("D2").SetAsFloat(c.value);
    }
    t.FieldByName("D0").SetAsFloat(c.value);
    t.FieldByName("F").SetAsFloat(c.value);
    t.Post();
    // Byte 0 of a row is the deletion flag, so D2 starts at byte 1, D0 at 9 (1 + 8) and F at 15 (9
    // + 6).
    const std::uint8_t* row = t.rowBytes();
    if (std::string(c.d2)[0] != '*') {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(row) + 1, 8), c.d2);
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row) + 9, 6), c.d0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(row) + 15, 18), c.f);
  }
}

// A whole number goes into a numeric field as the same number written as a
// float would: the same digits, or the same error when it does not fit.
TEST_F(TableTest, WholeNumbersAreStoredAsTheirFloatForm) {
  fs.createDirectories("C:\\T");
  Table t(fs);
  t.setTableName("C:\\T\\N.DBF");
  // Q is N 3.0: 999 and -99 fit in 3 characters, while 1000 and -100 need 4, so both write paths
  // must throw there with the same text.
  t.FieldDefs = {{"D2", FieldKind::Numeric, 8, 2},
                 {"D0", FieldKind::Numeric, 6, 0},
                 {"Q", FieldKind::Numeric, 3, 0},
                 {"I", FieldKind::Integer}};
  t.CreateTable();
  t.Open();
  t.Append();
  const std::int32_t values[] = {0,
                                 7,
                                 -7,
                                 99,
                                 -99,
                                 999,
                                 -100,
                                 1000,
                                 12345,
                                 -12345,
                                 123456,
                                 999999,
                                 -99999,
                                 std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
  // The field's bytes after the write, or the error's text.
  auto stored = [&](Field& field, auto write) {
    // Returns either the field's raw bytes after the write, taken at its offset and size, or
    // "error: " plus the message, so success and failure compare alike.
    try {
      write(field);
    } catch (const Error& e) {
      return std::string("error: ") + e.what();
    }
    return std::string(reinterpret_cast<const char*>(t.rowBytes()) + field.info().offset, std::size_t(field.size()));
  };
  for (const char* name : {"D2", "D0", "Q", "I"}) {
    Field& field = t.FieldByName(name);
    for (const std::int32_t value : values) {
      SCOPED_TRACE(testing::Message() << name << " " << value);
      // Blanked before each write so the float write and the integer write both start from the
      // same empty field.
      field.SetAsString("");
      const std::string asFloat = stored(field, [&](Field& f) { f.SetAsFloat(double(value)); });
      field.SetAsString("");
      EXPECT_EQ(stored(field, [&](Field& f) { f.SetAsInteger(value); }), asFloat);
    }
  }
  // Nothing was posted; Cancel discards the appended row.
  t.Cancel();
}

TEST_F(TableTest, IndexOrderKeepsEqualKeysInRecordOrder) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  const std::pair<const char*, int> rows[] = {{"B", 5}, {"A", -3}, {"B", 0}, {"C", 12}, {"A", 100}, {"B", -20}};
  for (auto& [cod, qty] : rows) add(t, cod, qty);
  t.setIndexName("COD");
  std::vector<std::uint32_t> recnos;
  for (t.First(); !t.Eof(); t.Next()) recnos.push_back(t.RecNo());
  // Records 1 to 6 hold B, A, B, C, A, B; in COD order the As come as 2, 5, the Bs as 1, 3, 6,
  // then C as 4, so equal keys keep record order.
  EXPECT_EQ(recnos, (std::vector<std::uint32_t>{2, 5, 1, 3, 6, 4}));
  t.setIndexName("QTY");
  EXPECT_EQ(walk(t, "QTY"), (std::vector<std::string>{"-20", "-3", "0", "5", "12", "100"}));

  // FindKey: the first of equal keys, padded to the key; a miss keeps the cursor.
  t.setIndexName("COD");
  // FindKey lands on the first equal key, record 1; the miss on BB leaves the cursor there.
  ASSERT_TRUE(t.FindKey("B"));
  EXPECT_EQ(t.RecNo(), 1u);
  EXPECT_FALSE(t.FindKey("BB"));
  EXPECT_EQ(t.RecNo(), 1u);
  t.setIndexName("QTY");
  // On the numeric QTY tag the key is a number: 100 finds record 5.
  ASSERT_TRUE(t.FindKey(100.0));
  EXPECT_EQ(t.RecNo(), 5u);

  // An edit moves the row in the order.
  t.setIndexName("COD");
  ASSERT_TRUE(t.FindKey("C"));
  t.Edit();
  // "0" sorts before "A", so the former C row moves to the front of the order.
  t.FieldByName("COD").SetAsString("0");
  t.Post();
  EXPECT_EQ(walk(t), (std::vector<std::string>{"0", "A", "A", "B", "B", "B"}));
  t.Close();

  // The index file is rebuilt on close: a new table object sees the same order.
  Table again(fs);
  again.setTableName("C:\\T\\ASIG.DBF");
  // The tag name matches in any case, and the order comes from the index file written when the
  // first object closed.
  again.setIndexName("cod");
  again.Open();
  EXPECT_EQ(walk(again), (std::vector<std::string>{"0", "A", "A", "B", "B", "B"}));
  // Naming a tag the index lacks throws.
  EXPECT_ERROR_TEXT(again.setIndexName("NOPE"), "No se encuentra el \xEDndice 'NOPE'");
}

TEST_F(TableTest, FilterLetsThroughPaddedCodes) {
  fs.createDirectories("C:\\T");
  Table t(fs, "wwTableAsigAlum");
  t.setTableName("C:\\T\\asigalum.dbf");
  t.FieldDefs = {{"Codigo", FieldKind::String, 20}, {"Codasig", FieldKind::String, 8}};
  t.CreateTable();
  t.Open();
  const std::pair<const char*, const char*> rows[] = {
      {"1001", "MAT"}, {"1002", "FIS"}, {"1001", "QUI"}, {"10011", "LEN"}, {"O'NEIL", "ING"}};
  for (auto& [code, subject] : rows) {
    t.Append();
    t.FieldByName("Codigo").SetAsString(code);
    t.FieldByName("Codasig").SetAsString(subject);
    t.Post();
  }
  t.Close();
  // The filter is set while closed and takes effect at Open.
  t.setFiltered(false);
  t.setFilter("Codigo= '1001      '");
  t.setFiltered(true);
  t.Open();
  EXPECT_EQ(walk(t, "Codasig"), (std::vector<std::string>{"MAT", "QUI"}));
  t.Close();
  t.setFilter("Codigo= 'O''NEIL    '");
  t.Open();
  EXPECT_EQ(walk(t, "Codasig"), (std::vector<std::string>{"ING"}));
  // A new filter on an open table applies at once; with no match Eof is true and fields read
  // empty.
  t.setFilter("Codigo= 'NADIE     '");
  EXPECT_EQ(walk(t, "Codasig"), (std::vector<std::string>{}));
  EXPECT_TRUE(t.Eof());
  EXPECT_EQ(t.FieldByName("Codasig").AsString(), "");
}

TEST_F(TableTest, EmptyTableKeepsStructureAndIndex) {
  create();
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  add(t, "A", 1);
  add(t, "B", 2);
  t.Close();
  // Emptying by path works on a closed table and keeps the six fields and the COD tag usable.
  Table::EmptyTable(fs, "C:\\T\\ASIG.DBF");
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0u);
  EXPECT_EQ(t.Fields().size(), 6u);
  add(t, "C", 3);
  t.setIndexName("COD");
  EXPECT_EQ(walk(t), (std::vector<std::string>{"C"}));
  t.EmptyTable();
  EXPECT_TRUE(t.Eof());
  t.Close();
  // 6 fields: 32 + 6 * 32 + 1 header bytes and the end mark.
  EXPECT_EQ(fs.contents("C:\\T\\ASIG.DBF").size(), 226u);
}

TEST_F(TableTest, CreateTableReplacesAnExistingTable) {
  create();
  {
    Table t(fs);
    t.setTableName("C:\\T\\ASIG.DBF");
    t.Open();
    // The inner object posts OLD and is destroyed before the table is recreated.
    add(t, "OLD", 1);
  }
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.FieldDefs = {{"OTRO", FieldKind::String, 3}};
  t.CreateTable();
  EXPECT_FALSE(fs.fileExists("C:\\T\\ASIG.MDX"));  // no tags now: the old index must go
  t.Open();
  EXPECT_EQ(t.RecordCount(), 0u);
  EXPECT_EQ(t.Fields().size(), 1u);
  // The new COD-less layout holds: one field, three wide, found in any case.
  EXPECT_EQ(t.FieldByName("otro").size(), 3);
}

TEST_F(TableTest, DeletedRowsAreSkipped) {
  create("C:\\T\\ASIG.DBF", false);
  {
    Table t(fs);
    t.setTableName("C:\\T\\ASIG.DBF");
    t.Open();
    for (const char* c : {"A", "B", "C", "D"}) add(t, c, 0);
  }
  // Mark rows 1 and 3 deleted, as another program would.
  std::string bytes = fs.contents("C:\\T\\ASIG.DBF");
  // A row is the deletion flag plus each field's width, 53 bytes; rows 1 and 3 start at header and
  // header + 2 * record.
  const std::size_t header = 32 + 6 * 32 + 1, record = 1 + 4 + 10 + 18 + 11 + 1 + 8;
  bytes[header] = '*';
  bytes[header + 2 * record] = '*';
  fs.put("C:\\T\\ASIG.DBF", bytes);
  Table t(fs);
  t.setTableName("C:\\T\\ASIG.DBF");
  t.Open();
  EXPECT_EQ(walk(t), (std::vector<std::string>{"B", "D"}));
  // RecordCount counts deleted rows too, while walking skips them.
  EXPECT_EQ(t.RecordCount(), 4u);
}

TEST_F(TableTest, ReadingNeverWrites) {
  create();
  {
    Table t(fs);
    t.setTableName("C:\\T\\ASIG.DBF");
    t.Open();
    add(t, "A", 1);
  }
  const std::string dbf = fs.contents("C:\\T\\ASIG.DBF"), mdx = fs.contents("C:\\T\\ASIG.MDX");
  Table t(fs);
  // The path matches in any letter case and without its extension.
  t.setTableName("c:\\t\\asig");  // any letter case, no extension
  t.setIndexName("QTY");
  t.Open();
  walk(t);
  t.Close();
  EXPECT_EQ(fs.contents("C:\\T\\ASIG.DBF"), dbf);
  // Opening, walking in QTY order and closing leave both files byte for byte as they were.
  EXPECT_EQ(fs.contents("C:\\T\\ASIG.MDX"), mdx);
}

}  // namespace
}  // namespace th::table
