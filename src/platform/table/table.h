// A dBase table: the engine's one way to read and write .DBF files.
//
// States: Closed -> (Open) Browse <-> Edit / Insert -> (Close) Closed.
//   Browse: the cursor is on a row of the current order (stored order, a tag
//           of the production index, restricted by the filter when it is on)
//           or, for an empty view, on a blank row.
//   Edit / Insert: a pending changed or added row; Post stores it. Append,
//           First, Next and Edit store a pending row first; Close drops it.
// Eof: Next past the last row sets Eof and leaves the cursor on that row, so
// field reads keep giving its values (the empty text and 0 for an empty view).
// Deleted rows are skipped everywhere.
//
// Tables are written as dBase IV (version 0x03, language byte 0x58: Windows
// code page 1252, Western European). After a table with index tags changed,
// Close rebuilds its production index (.MDX) from the rows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/table/dbf_header.h"
#include "platform/table/field.h"

namespace th::table {

class RecordFile;
class Filter;
struct IndexState;

// How a field is defined for CreateTable.
enum class FieldKind { String, SmallInt, Integer, Float, Numeric, Boolean, Date };
struct FieldDef {
  std::string name;
  FieldKind kind = FieldKind::String;
  int size = 0;      // String: width (1-254); Numeric: width
  int decimals = 0;  // Numeric only
};
// An index tag over one field, ascending, duplicates allowed.
struct IndexDef {
  std::string name;
  std::string fields;
};
struct TagInfo {
  std::string name;
  std::string expression;
  char keyType = 'C';
};

inline constexpr std::uint8_t kLanguageWindowsWestern = 0x58;

class Table {
 public:
  // componentName, when given, prefixes field errors ("wwTableAulas: ...").
  explicit Table(files::FileSystem& fs, std::string componentName = {});
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  // Where the table is: a folder and a file name, or an empty folder and the
  // full path. A name without extension means the .DBF file of that name.
  void setDatabaseName(std::string folder);
  void setTableName(std::string name);
  void setExclusive(bool exclusive);
  // Opens without ever writing (the file is opened for reading only).
  void setReadOnly(bool readOnly);
  std::string path() const;
  const std::string& componentName() const { return component_; }

  void Open();
  void Close();
  void setActive(bool active) { active ? Open() : Close(); }
  bool Active() const { return file_ != nullptr; }

  std::vector<FieldDef> FieldDefs;
  std::vector<IndexDef> IndexDefs;
  // Creates the table (replacing one of the same name) from FieldDefs and
  // IndexDefs, with a production index when there are index definitions.
  void CreateTable();
  // Removes every row, keeping the files and the structure. Open or closed.
  void EmptyTable();

  // Cursor.
  void First();
  void Next();
  bool Eof() const { return eof_; }
  // Record number of the current row in the file; 0 when there is none.
  std::uint32_t RecNo() const { return recno_; }
  // Rows the file holds (deleted ones included).
  std::uint32_t RecordCount() const;

  // Rows as a grid sees them: the visible rows of the current order (live and,
  // with the filter on, matching it), numbered from 0. None of these store a
  // pending row except MoveToRow.
  std::size_t RowCount();
  // The current row's number among them; none for the blank row of an empty
  // view or a row that the filter no longer lets through.
  std::optional<std::size_t> RowIndex();
  // Moves to visible row `row`, first storing a pending row (as Next does).
  // Returns false, leaving the cursor, when there is no such row.
  bool MoveToRow(std::size_t row);
  // True while a row is being edited or added (Post or Cancel ends it).
  bool Editing() const { return state_ == State::Edit || state_ == State::Insert; }

  // Field reads give visible row `row` while the returned guard lives; the
  // cursor and a pending row stay as they are, so a grid can paint the rows
  // around the one being edited. The row being edited reads with its pending
  // changes. A guard that found no such row reads the current row. One guard
  // at a time, and no cursor moves while it lives.
  class RowPeek {
   public:
    RowPeek(const RowPeek&) = delete;
    RowPeek& operator=(const RowPeek&) = delete;
    ~RowPeek() { table_.endPeek(saved_); }
    explicit operator bool() const { return found_; }

   private:
    friend class Table;
    RowPeek(Table& table, const std::uint8_t* saved, bool found) : table_(table), saved_(saved), found_(found) {}
    Table& table_;
    const std::uint8_t* saved_;
    bool found_;
  };
  [[nodiscard]] RowPeek PeekRow(std::size_t row);

  void setIndexName(std::string tag);
  const std::string& IndexName() const { return indexName_; }
  // Positions on the first row (in the current tag's order) whose key equals
  // the values; returns false and leaves the cursor when there is none.
  bool FindKey(std::string_view value);
  bool FindKey(double value);

  void setFilter(std::string text);
  const std::string& Filter() const { return filterText_; }
  void setFiltered(bool on);
  bool Filtered() const { return filtered_; }

  void Append();
  void Edit();
  void Post();
  void Cancel();

  Field& FieldByName(std::string_view name);
  Field* FindField(std::string_view name);
  std::vector<Field>& Fields() { return fields_; }

  // What the engine could not read or found odd (records beyond a short file,
  // a missing memo or index file, a missing header end mark, a record count
  // the file's size contradicts, bytes after the last record, two fields of
  // one name; while rows are read: an end-of-file mark where a record should
  // start, unreadable dates and logicals, NULs in numbers, decimal commas,
  // deletion flags that are neither blank nor '*'). Empty for a sound table;
  // grows while rows are read.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Those of warnings() that say rows were skipped or their count is in
  // doubt: what a run must not pass over in silence.
  const std::vector<std::string>& rowDoubts() const { return rowDoubts_; }
  const TableHeader& header() const;
  std::vector<TagInfo> tags() const;

  // Empties a closed table by path.
  static void EmptyTable(files::FileSystem& fs, const std::string& path);

  // For Field.
  const std::uint8_t* rowBytes() const { return current_; }
  const std::uint8_t* const* rowSlot() const { return &current_; }
  // The row being edited or added, nullptr when there is none.
  std::uint8_t* const* editSlot() const { return &editRow_; }
  std::uint8_t* editableRow();
  bool nullFlag(int bit) const;
  // The record number of the row that field reads see (a peeked row's while a
  // RowPeek lives); 0 for a row being added or the blank row.
  std::uint32_t rowRecNo() const;
  // Where a field read failed, for th::Error's detail: the file, the field
  // and the record.
  std::string placeOf(std::string_view field) const;
  // A stored value that reads as empty because it cannot be read (a damaged
  // date, NULs padding a number, a logical that is no T, F, Y, N or ?), or
  // that reads only as other writers meant it (a decimal comma): said in
  // warnings(), once per field and kind.
  enum class OddValue : std::uint8_t { Date = 1, Timestamp = 2, NulInNumber = 4, DecimalComma = 8, BadLogical = 16 };
  void noteOddValue(int field, OddValue kind, std::string_view stored);

 private:
  enum class State { Closed, Browse, Edit, Insert };
  void setState(State state) {
    state_ = state;
    editRow_ = state == State::Edit || state == State::Insert ? row_.data() : nullptr;
  }
  void requireOpen() const;
  void postPending();
  bool visible(std::uint32_t recno);
  const std::uint8_t* liveRecord(std::uint32_t recno);
  const std::vector<std::size_t>& visibleRows();
  void endPeek(const std::uint8_t* saved);
  void noteOddFlag(std::uint32_t recno, std::uint8_t flag);
  void noteDuplicateFields();
  void openCompanions(const TableHeader& h);
  void discardOpen();
  void blankRow();
  void refreshCurrent();
  bool seekPosition(std::size_t from);
  void prepareOrder();
  void prepareFilter();
  void indexChanged();
  std::string companionPath(const char* extension) const;
  [[noreturn]] void fieldNotFound(std::string_view name) const;
  bool findKeyBytes(const std::vector<std::uint8_t>& key);
  // The field of the selected tag, with the tag's order ready for a search.
  const FieldInfo& searchField(char& keyType);

  files::FileSystem& fs_;
  std::string component_;
  std::string folder_, tableName_;
  bool exclusive_ = false, readOnly_ = false;
  std::unique_ptr<RecordFile> file_;
  std::vector<Field> fields_;
  std::vector<std::string> warnings_;
  std::vector<std::string> rowDoubts_;       // those of warnings_ about rows
  std::vector<std::uint8_t> oddValuesSaid_;  // OddValue bits per field
  bool oddFlagSaid_ = false;
  std::uint32_t peekRecno_ = 0;
  // The current row: a record in the file's window while browsing, the row
  // buffer while a row is being edited or added (or for the blank row).
  const std::uint8_t* current_ = nullptr;
  std::vector<std::uint8_t> row_;
  State state_ = State::Closed;
  std::uint8_t* editRow_ = nullptr;  // row_.data() while editing or adding
  bool eof_ = true;
  std::uint32_t recno_ = 0;
  std::size_t position_ = 0;  // place of recno_ in the current order
  std::string indexName_;
  std::unique_ptr<IndexState> index_;
  std::string filterText_;
  bool filtered_ = false;
  std::unique_ptr<class Filter> filter_;
  // Positions in the current order of the visible rows, built when asked for
  // after rows, the order or the filter changed.
  std::vector<std::size_t> rowPositions_;
  bool rowsStale_ = true;
};

}  // namespace th::table
