/*
 * Opens a dBase table through RecordFile, builds one Field per header field, reads the production
 * index's tags from the MDX companion, and keeps a cursor (recno_, position_, current_) over
 * stored order or the active tag's key order, skipping deleted records and rows the filter
 * rejects. current_ points either into the file's read window or at row_, the edit buffer that
 * Edit and Append fill and Post writes back; reading any other record can move the window, so
 * refreshCurrent points current_ at the row again after every such read. Post and EmptyTable mark
 * the tag keys and the cached grid rows stale; prepareOrder and visibleRows rebuild them on next
 * use. On Close, a changed table rewrites its index only when every tag is a plain field.
 */
#include "platform/table/table.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "platform/error.h"
#include "platform/files/file_error.h"
#include "platform/table/field_codec.h"
#include "platform/table/filter.h"
#include "platform/table/record_file.h"
#include "platform/table/table_index.h"
#include "platform/table/table_messages.h"
#include "platform/text/cp1252.h"
#include "platform/text/messages.h"

namespace th::table {

// The production index as the open table sees it.
struct IndexState {
  std::vector<TagInfo> tags;
  std::vector<int> tagFields;  // field of each tag, -1 when its key is not a plain field
  bool maintainable = true;    // every tag can be rebuilt from the rows
  bool present = false;        // the table has a production index file
  int active = -1;             // selected tag, -1 for stored order
  bool stale = true;           // rows changed since `keys` was built
  // Built by prepareOrder for the active tag only: order lists record numbers in key order, and
  // keys holds each record's key at (recno - 1) * keyLength, as findKeyBytes reads it.
  detail::TagKeys keys;
};

namespace {

// Deletion flag bytes; any other flag byte is read as live and reported once by noteOddFlag.
constexpr std::uint8_t kLive = ' ';
constexpr std::uint8_t kDeleted = '*';

// The part after the last '\', '/' or ':'; a path with none of them is returned whole.
std::string fileNameOf(const std::string& path) {
  auto slash = path.find_last_of("\\/:");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops the last extension: "ALUM.DBF" gives "ALUM", a name with no dot stays as it is.
std::string baseNameOf(const std::string& path) {
  std::string name = fileNameOf(path);
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// Only ASCII a-z count; path() and companionPath use this to give new extensions the case of the
// name.
bool hasLower(const std::string& s) {
  for (char c : s)
    if (c >= 'a' && c <= 'z') return true;
  return false;
}

// A row as the filter sees it: the columns of a record in its stored bytes.
class RecordRow final : public FilterRow {
 public:
  // Holds references only, so a RecordRow is good for one matches() call while the record bytes
  // stay put.
  RecordRow(const TableHeader& h, const std::uint8_t* record) : h_(h), record_(record) {}
  std::string_view text(int column) const override {
    const FieldInfo& f = h_.fields[std::size_t(column)];
    std::string_view t = codec::trimmedText(record_ + f.offset, f.size);
    // Numeric fields are stored right-aligned, so "   12" is given to the filter as "12".
    if (f.type == 'N' || f.type == 'F')
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    return t;
  }
  bool isNumeric(int column) const override {
    char t = h_.fields[std::size_t(column)].type;
    return t == 'N' || t == 'F';
  }
  double number(int column) const override {
    bool bad;
    // The bad flag is not used: text that is not a number gives 0, the same as an empty field.
    return codec::numericText(text(column), &bad).value_or(0.0);
  }

 private:
  const TableHeader& h_;
  const std::uint8_t* record_;
};

// Maps a field definition to its dBase storage and rejects what a DBF cannot hold: names of 1 to
// 10 bytes with no blank, control byte or DEL, sizes 1 to 254, and numerics of 1 to 20 digits
// whose decimals leave two places, so size 5 allows 3 decimals but not 4.
FieldInfo storageOf(const FieldDef& d) {
  FieldInfo f;
  f.name = d.name;
  switch (d.kind) {
    case FieldKind::String:
      f.type = 'C';
      // A string of size 0 gets 30 characters.
      f.size = d.size == 0 ? 30 : d.size;
      break;
    case FieldKind::SmallInt:
      f.type = 'N';
      f.size = 6;
      break;
    // 11 digits hold the whole 32-bit range, -2147483648 included.
    case FieldKind::Integer:
      f.type = 'N';
      f.size = 11;
      break;
    case FieldKind::Float:
      f.type = 'N';
      f.size = 18;
      f.decimals = 8;
      break;
    case FieldKind::Numeric:
      f.type = 'N';
      f.size = d.size;
      f.decimals = d.decimals;
      break;
    case FieldKind::Boolean:
      f.type = 'L';
      f.size = 1;
      break;
    case FieldKind::Date:
      f.type = 'D';
      f.size = 8;
      break;
  }
  const bool badNumeric =
      f.type == 'N' && (f.size < 1 || f.size > 20 || f.decimals < 0 || (f.decimals > 0 && f.decimals > f.size - 2));
  bool badName = f.name.empty() || f.name.size() > 10;
  for (char c : f.name)
    if (std::uint8_t(c) <= ' ' || c == 0x7F) badName = true;
  if (badName || f.size < 1 || f.size > 254 || badNumeric)
    throw Error(fmt::format(fmt::runtime(msg::kBadFieldDefFmt), d.name));
  return f;
}

}  // namespace

// Only stores settings; nothing is opened until Open.
Table::Table(files::FileSystem& fs, std::string componentName) : fs_(fs), component_(std::move(componentName)) {}

Table::~Table() {
  try {
    Close();
  } catch (...) {
    // An explicit Close() reports; a destructor only releases.
  }
}

void Table::setDatabaseName(std::string folder) { folder_ = std::move(folder); }
void Table::setTableName(std::string name) { tableName_ = std::move(name); }
void Table::setExclusive(bool exclusive) { exclusive_ = exclusive; }
void Table::setReadOnly(bool readOnly) { readOnly_ = readOnly; }

// An extension is added only when the part after the last separator has no dot, lower case if the
// name has any lower-case letter: "alum" gives "alum.dbf", "ALUM" gives "ALUM.DBF". With folder
// "/data" the result is "/data/ALUM.DBF"; a folder already ending in its separator gets no second
// one.
std::string Table::path() const {
  std::string name = tableName_;
  auto slash = name.find_last_of("\\/:");
  if (name.find('.', slash == std::string::npos ? 0 : slash + 1) == std::string::npos)
    name += hasLower(name) ? ".dbf" : ".DBF";
  if (folder_.empty()) return name;
  const char sep = folder_.front() == '/' ? '/' : '\\';
  return folder_.back() == sep ? folder_ + name : folder_ + sep + name;
}

// path() always ends in a name with a dot, so the extension after it is replaced: "alum.dbf" with
// "MDX" gives "alum.mdx".
std::string Table::companionPath(const char* extension) const {
  std::string p = path();
  auto dot = p.rfind('.');
  std::string ext = p.substr(dot + 1);
  std::string base = p.substr(0, dot + 1);
  return base + (hasLower(ext) ? text::lower(extension) : std::string(extension));
}

const TableHeader& Table::header() const {
  requireOpen();
  return file_->header();
}

void Table::requireOpen() const {
  if (!file_) throw Error(msg::kTableNotOpen, path());
}

std::uint32_t Table::RecordCount() const {
  requireOpen();
  return file_->count();
}

// A copy, empty when the table has no production index or its MDX file is missing.
std::vector<TagInfo> Table::tags() const { return index_ ? index_->tags : std::vector<TagInfo>{}; }

// Opening an open table does nothing. Warnings restart with each open.
void Table::Open() {
  if (file_) return;
  warnings_.clear();
  rowDoubts_.clear();
  oddFlagSaid_ = false;
  const files::Share share = exclusive_ ? files::Share::Exclusive : files::Share::Shared;
  file_ = std::make_unique<RecordFile>(fs_, path(), share, readOnly_, warnings_, rowDoubts_);
  // A table that fails to open stays closed, its files as they were: a later
  // Close must not rebuild an index this open could not read.
  try {
    const TableHeader& h = file_->header();
    fields_.clear();
    // fields_ is complete before openCompanions and prepareFilter, which turn Field pointers into
    // column numbers by their offset from fields_.data().
    for (std::size_t i = 0; i < h.fields.size(); ++i)
      fields_.emplace_back(*this, int(i), h.fields[i], h.family == Family::VisualFoxPro);
    oddValuesSaid_.assign(fields_.size(), 0);
    noteDuplicateFields();
    row_.assign(h.recordLength, ' ');
    openCompanions(h);
    setState(State::Browse);
    // A tag or filter set while closed is applied here, and may throw.
    if (!indexName_.empty()) setIndexName(indexName_);
    if (filtered_) prepareFilter();
    First();
  } catch (...) {
    discardOpen();
    throw;
  }
}

// Two fields of one name (other writers allow it): each is read by its
// position, by the name only the first; said once per name.
void Table::noteDuplicateFields() {
  // Only the first field of each name checks for later ones, so NOMBRE, nombre, NOMBRE gives one
  // warning, naming position 1.
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (fields_[i].info().hidden) continue;
    bool first = true;
    for (std::size_t j = 0; j < i && first; ++j)
      first = fields_[j].info().hidden || !text::equalsNoCase(fields_[j].name(), fields_[i].name());
    if (!first) continue;
    for (std::size_t j = i + 1; j < fields_.size(); ++j)
      if (!fields_[j].info().hidden && text::equalsNoCase(fields_[j].name(), fields_[i].name())) {
        warnings_.push_back(
            fmt::format(fmt::runtime(msg::kWarnDuplicateFieldFmt), fileNameOf(path()), fields_[i].name(), i + 1));
        break;
      }
  }
}

// A missing memo or index file is only a warning: the table opens, and without an MDX index_ stays
// null, so no tag can be selected.
void Table::openCompanions(const TableHeader& h) {
  if (h.hasMemoFields()) {
    const char* ext = (h.family == Family::FoxPro || h.family == Family::VisualFoxPro) ? "FPT" : "DBT";
    if (!fs_.fileExists(companionPath(ext)))
      warnings_.push_back(
          fmt::format(fmt::runtime(msg::kWarnMissingMemoFmt), fileNameOf(path()), fileNameOf(companionPath(ext))));
  }
  if (!h.hasProductionIndex()) return;
  const std::string mdx = companionPath("MDX");
  if (!fs_.fileExists(mdx)) {
    warnings_.push_back(fmt::format(fmt::runtime(msg::kWarnMissingIndexFmt), fileNameOf(path()), fileNameOf(mdx)));
    return;
  }
  auto index = std::make_unique<IndexState>();
  index->present = true;
  index->tags = detail::readIndexTags(fs_, mdx);
  for (const TagInfo& tag : index->tags) {
    Field* f = FindField(tag.expression);
    index->tagFields.push_back(f ? int(f - fields_.data()) : -1);
    // A tag whose expression is not a plain field name cannot be rebuilt: Append, Edit and
    // EmptyTable then refuse, and Close does not rewrite the index.
    if (!f) index->maintainable = false;
  }
  index_ = std::move(index);
}

// Drops a half-opened table without writing anything.
void Table::discardOpen() {
  setState(State::Closed);
  current_ = nullptr;
  rowsStale_ = true;
  eof_ = true;
  recno_ = 0;
  peekRecno_ = 0;
  filter_.reset();
  index_.reset();
  fields_.clear();
  file_.reset();  // nothing was changed, so nothing is flushed
}

// The file and index are moved out first, so the table counts as closed even when the flush or the
// index write throws.
void Table::Close() {
  if (!file_) return;
  setState(State::Closed);  // a pending row is dropped
  current_ = nullptr;
  rowsStale_ = true;
  std::unique_ptr<RecordFile> file = std::move(file_);
  std::unique_ptr<IndexState> index = std::move(index_);
  filter_.reset();
  eof_ = true;
  recno_ = 0;
  peekRecno_ = 0;
  // The index is rebuilt from the records only when rows changed; the flush comes first so
  // appended records are on disk when writeIndex reads them.
  if (file->modified() && index && index->present && index->maintainable) {
    file->flush();
    detail::writeIndex(fs_, companionPath("MDX"), baseNameOf(path()), index->tags, index->tagFields, *file);
  }
  file->close();
}

// Writes a header with no records and the end mark, then an index with one tag per IndexDef, each
// over a single C or N field named case-insensitively. Duplicate field names are rejected as each
// field is added, so the lookup below finds at most one match.
void Table::CreateTable() {
  if (file_) throw Error(msg::kTableAlreadyOpen, path());
  std::vector<FieldInfo> fields;
  for (const FieldDef& d : FieldDefs) {
    fields.push_back(storageOf(d));
    for (std::size_t j = 0; j + 1 < fields.size(); ++j)
      if (text::equalsNoCase(fields[j].name, fields.back().name))
        throw Error(fmt::format(fmt::runtime(msg::kBadFieldDefFmt), d.name));
  }
  if (fields.empty()) throw Error(fmt::format(fmt::runtime(msg::kDamagedTableFmt), msg::kNoFields), path());

  std::vector<TagInfo> tags;
  std::vector<int> tagFields;
  for (const IndexDef& d : IndexDefs) {
    int found = -1;
    for (std::size_t i = 0; i < fields.size(); ++i)
      if (text::equalsNoCase(fields[i].name, d.fields)) found = int(i);
    if (found < 0 || (fields[std::size_t(found)].type != 'C' && fields[std::size_t(found)].type != 'N') ||
        d.name.empty() || d.name.size() > 10)
      throw Error(fmt::format(fmt::runtime(msg::kIndexExpressionFmt), d.fields));
    tags.push_back(
        {text::upper(d.name), text::upper(fields[std::size_t(found)].name), fields[std::size_t(found)].type});
    tagFields.push_back(found);
  }

  // The production-index flag is set only when there are tags.
  std::vector<std::uint8_t> headerBytes = buildDBase4Header(fields, 0, !tags.empty(), kLanguageWindowsWestern);
  {
    auto out = fs_.create(path(), files::Share::Exclusive);
    out->writeAt(0, headerBytes.data(), headerBytes.size());
    const std::uint8_t eofMark = 0x1A;
    out->writeAt(headerBytes.size(), &eofMark, 1);
    out->close();
  }
  const std::string mdx = companionPath("MDX");
  if (tags.empty()) {
    fs_.remove(mdx);  // an index left from an earlier table of this name would lie
    return;
  }
  std::vector<std::string> ignored, ignoredDoubts;
  // The index is written from the new, empty file; what that read reports is not used.
  RecordFile records(fs_, path(), files::Share::Exclusive, true, ignored, ignoredDoubts);
  detail::writeIndex(fs_, mdx, baseNameOf(path()), tags, tagFields, records);
  records.close();
}

// A closed table is emptied by an exclusive open of its own file. setState(Browse) drops a pending
// edit without posting it.
void Table::EmptyTable() {
  if (!file_) return EmptyTable(fs_, path());
  setState(State::Browse);
  if (index_ && !index_->maintainable) throw Error(fmt::format(fmt::runtime(msg::kIndexExpressionFmt), ""), path());
  file_->clear();
  indexChanged();
  First();
}

void Table::EmptyTable(files::FileSystem& fs, const std::string& path) {
  Table t(fs);
  t.setTableName(path);
  t.setExclusive(true);
  t.Open();
  t.EmptyTable();
  t.Close();
}

// --- cursor -----------------------------------------------------------------

void Table::indexChanged() {
  rowsStale_ = true;
  if (index_) index_->stale = true;
}

// Only the active tag's keys are built, and only when stale. buildTagKeys reads every record,
// which moves the window, so current_ is refreshed afterwards.
void Table::prepareOrder() {
  if (!index_ || index_->active < 0 || !index_->stale) return;
  const int field = index_->tagFields[std::size_t(index_->active)];
  index_->keys = detail::buildTagKeys(*file_, file_->header().fields[std::size_t(field)],
                                      index_->tags[std::size_t(index_->active)].keyType);
  index_->stale = false;
  // Find the current row again in the new order.
  position_ = 0;
  // A current row that is not in the new order, such as the blank row, leaves position_ at 0.
  for (std::size_t i = 0; i < index_->keys.order.size(); ++i)
    if (index_->keys.order[i] == recno_) position_ = i;
  refreshCurrent();
}

// Reading other records moves the file's window under the current row's
// pointer: point at the row again.
void Table::refreshCurrent() {
  // The edit buffer is not in the window, so it needs no refresh; a record that now reads as null
  // leaves current_ as it was.
  if (recno_ == 0 || current_ == row_.data()) return;
  if (const std::uint8_t* record = file_->read(recno_)) current_ = record;
}

// The resolver's column numbers match the header's, since fields_ holds one Field per header field
// in order. A parse error throws after filter_ was reset, so the table stays unfiltered.
void Table::prepareFilter() {
  rowsStale_ = true;
  filter_.reset();
  if (!filtered_ || filterText_.empty() || !file_) return;
  filter_ = std::make_unique<class Filter>(Filter::parse(filterText_, [this](std::string_view name) {
    Field* f = FindField(name);
    return f ? int(f - fields_.data()) : -1;
  }));
}

// The record if it is live and passes the filter; leaves the current row's
// pointer alone (the caller refreshes it after reading other records).
const std::uint8_t* Table::liveRecord(std::uint32_t recno) {
  // Null covers records past the end and an end mark found where a record should start.
  const std::uint8_t* record = file_->read(recno);
  if (!record || record[0] == kDeleted) return nullptr;
  if (record[0] != kLive) noteOddFlag(recno, record[0]);
  if (filter_ && !filter_->matches(RecordRow(file_->header(), record))) return nullptr;
  return record;
}

bool Table::visible(std::uint32_t recno) {
  const std::uint8_t* record = liveRecord(recno);
  if (!record) return false;
  current_ = record;
  return true;
}

void Table::blankRow() {
  std::fill(row_.begin(), row_.end(), ' ');
  current_ = row_.data();
  recno_ = 0;
}

// Moves to the first visible row at or after position `from` of the current
// order. Returns false, leaving everything as it was, when there is none.
bool Table::seekPosition(std::size_t from) {
  const bool indexed = index_ && index_->active >= 0;
  for (std::size_t p = from;; ++p) {
    std::uint32_t recno;
    if (indexed) {
      if (p >= index_->keys.order.size()) return false;
      recno = index_->keys.order[p];
    } else {
      if (p >= file_->count()) return false;
      recno = std::uint32_t(p + 1);
    }
    if (visible(recno)) {
      recno_ = recno;
      position_ = p;
      return true;
    }
  }
}

// A pending edit is posted before moving, since moving would lose the buffer. With no visible row
// the cursor sits on the blank row with eof_ set.
void Table::First() {
  requireOpen();
  postPending();
  prepareOrder();
  if (seekPosition(0)) {
    eof_ = false;
  } else {
    blankRow();
    eof_ = true;
  }
}

void Table::Next() {
  // The walk's common case: browsing in stored order without a filter, the
  // next record live and in the file's window.
  if (state_ == State::Browse && !eof_ && recno_ != 0 && !filter_ && !(index_ && index_->active >= 0)) {
    const std::size_t p = position_ + 1;
    if (p < file_->count()) {
      const std::uint8_t* record = file_->read(std::uint32_t(p + 1));
      if (record && record[0] == kLive) {
        current_ = record;
        recno_ = std::uint32_t(p + 1);
        position_ = p;
        return;
      }
    }
  }
  requireOpen();
  postPending();
  prepareOrder();
  // On the blank row or already at the end, Next stays where it is.
  if (eof_ || recno_ == 0) {
    eof_ = true;
    return;
  }
  if (!seekPosition(position_ + 1)) {
    // The cursor stays on the last row. Reading past it may have moved the
    // file's window, so look the row up again.
    eof_ = true;
    refreshCurrent();
  }
}

// --- rows by number, for grids ----------------------------------------------

const std::vector<std::size_t>& Table::visibleRows() {
  requireOpen();
  prepareOrder();
  if (!rowsStale_) return rowPositions_;
  rowPositions_.clear();
  const bool indexed = index_ && index_->active >= 0;
  for (std::size_t p = 0;; ++p) {
    std::uint32_t recno;
    if (indexed) {
      if (p >= index_->keys.order.size()) break;
      recno = index_->keys.order[p];
    } else {
      if (p >= file_->count()) break;
      recno = std::uint32_t(p + 1);
    }
    if (liveRecord(recno)) rowPositions_.push_back(p);
  }
  rowsStale_ = false;
  refreshCurrent();
  return rowPositions_;
}

std::size_t Table::RowCount() { return visibleRows().size(); }

// Empty on the blank row, and when the current row is not among the visible rows.
std::optional<std::size_t> Table::RowIndex() {
  const std::vector<std::size_t>& rows = visibleRows();
  if (recno_ == 0) return std::nullopt;
  auto it = std::lower_bound(rows.begin(), rows.end(), position_);
  if (it == rows.end() || *it != position_) return std::nullopt;
  return std::size_t(it - rows.begin());
}

bool Table::MoveToRow(std::size_t row) {
  requireOpen();
  postPending();
  const std::vector<std::size_t>& rows = visibleRows();
  // seekPosition starts at the row's own position, so it lands on that row while it is still
  // visible.
  if (row >= rows.size() || !seekPosition(rows[row])) return false;
  eof_ = false;
  return true;
}

// Points current_ at another row so field reads show it, and peekRecno_ makes warnings name that
// record; endPeek puts the saved pointer back.
Table::RowPeek Table::PeekRow(std::size_t row) {
  const std::vector<std::size_t>& rows = visibleRows();
  const std::uint8_t* saved = current_;
  if (row >= rows.size()) return RowPeek(*this, saved, false);
  const bool indexed = index_ && index_->active >= 0;
  const std::uint32_t recno = indexed ? index_->keys.order[rows[row]] : std::uint32_t(rows[row] + 1);
  // The row being edited shows what the user typed, not what is stored.
  if (!(state_ == State::Edit && recno == recno_)) {
    const std::uint8_t* record = file_->read(recno);
    if (!record) return RowPeek(*this, saved, false);
    current_ = record;
  }
  peekRecno_ = recno;
  return RowPeek(*this, saved, true);
}

// The peek's read may have moved the window under the saved pointer, hence the refresh.
void Table::endPeek(const std::uint8_t* saved) {
  peekRecno_ = 0;
  if (!file_) return;
  current_ = saved;
  refreshCurrent();
}

// The name is kept while closed and applied by Open. An empty name means stored order, where
// position_ is recno_ - 1; selecting the tag already active keeps its keys.
void Table::setIndexName(std::string tag) {
  indexName_ = std::move(tag);
  if (!file_) return;
  rowsStale_ = true;
  postPending();
  if (indexName_.empty()) {
    if (index_) index_->active = -1;
    position_ = recno_ ? recno_ - 1 : 0;
    return;
  }
  int found = -1;
  if (index_)
    for (std::size_t i = 0; i < index_->tags.size(); ++i)
      if (text::equalsNoCase(index_->tags[i].name, indexName_)) found = int(i);
  // found stays -1 when there is no index, so index_ is never read while null below.
  if (found < 0) throw Error(fmt::format(fmt::runtime(msg::kIndexNotFoundFmt), indexName_), path());
  if (index_->tagFields[std::size_t(found)] < 0)
    throw Error(fmt::format(fmt::runtime(msg::kIndexExpressionFmt), index_->tags[std::size_t(found)].expression),
                path());
  if (index_->active != found) index_->stale = true;
  index_->active = found;
  prepareOrder();
}

// findKey gives the position to start from; the scan ends at the first different key. On failure
// the cursor stays on its row, refreshed after the reads.
bool Table::findKeyBytes(const std::vector<std::uint8_t>& key) {
  std::size_t p = detail::findKey(index_->keys, key);
  const std::size_t n = index_->keys.order.size();
  const int len = index_->keys.keyLength;
  // Equal keys run on in order: take the first one that is visible.
  for (; p < n; ++p) {
    std::uint32_t recno = index_->keys.order[p];
    if (std::memcmp(&index_->keys.keys[std::size_t(recno - 1) * std::size_t(len)], key.data(), std::size_t(len)) != 0)
      break;
    if (visible(recno)) {
      recno_ = recno;
      position_ = p;
      eof_ = false;
      return true;
    }
  }
  refreshCurrent();
  return false;
}

// Searching needs an active tag; keyType receives the tag's key type for building the search key.
const FieldInfo& Table::searchField(char& keyType) {
  requireOpen();
  postPending();
  if (!index_ || index_->active < 0) throw Error(msg::kNoIndexSelected, path());
  prepareOrder();
  const std::size_t tag = std::size_t(index_->active);
  keyType = index_->tags[tag].keyType;
  return file_->header().fields[std::size_t(index_->tagFields[tag])];
}

bool Table::FindKey(std::string_view value) {
  char keyType;
  const FieldInfo& f = searchField(keyType);
  return findKeyBytes(detail::keyForText(value, f, keyType));
}

bool Table::FindKey(double value) {
  char keyType;
  const FieldInfo& f = searchField(keyType);
  return findKeyBytes(detail::keyForNumber(value, f, keyType));
}

// The text is kept while closed and parsed at Open when filtering is on.
void Table::setFilter(std::string text) {
  filterText_ = std::move(text);
  if (file_ && filtered_) prepareFilter();
}

// Turning filtering off leaves filter_ reset by prepareFilter.
void Table::setFiltered(bool on) {
  filtered_ = on;
  if (file_) prepareFilter();
}

// --- rows -------------------------------------------------------------------

std::uint8_t* Table::editableRow() {
  if (state_ != State::Edit && state_ != State::Insert) throw Error(msg::kNotInEditMode);
  return row_.data();
}

// Bit n lives in byte n / 8 of the null-flags field, lowest bit first: bit 10 is bit 2 of byte 1.
// No such field, or a bit beyond it, reads as not null.
bool Table::nullFlag(int bit) const {
  const TableHeader& h = file_->header();
  if (h.nullFlagsField < 0) return false;
  const FieldInfo& f = h.fields[std::size_t(h.nullFlagsField)];
  if (bit / 8 >= f.size) return false;
  return (current_[std::size_t(f.offset + bit / 8)] >> (bit % 8)) & 1;
}

// A peeked row names its record; the row being inserted has none yet.
std::uint32_t Table::rowRecNo() const {
  if (peekRecno_) return peekRecno_;
  if (state_ == State::Insert || current_ == nullptr) return 0;
  return recno_;  // 0 on the blank row
}

std::string Table::placeOf(std::string_view field) const {
  const std::uint32_t recno = rowRecNo();
  if (recno == 0) return fmt::format(fmt::runtime(msg::kFieldPlaceFmt), path(), field);
  return fmt::format(fmt::runtime(msg::kFieldRecordPlaceFmt), path(), field, recno);
}

// oddValuesSaid_ holds one byte per field with a bit per OddValue kind, so each kind is said once
// per field per open, and never for the blank or inserted row. Control bytes are shown as '?'.
void Table::noteOddValue(int field, OddValue kind, std::string_view stored) {
  const std::uint32_t recno = rowRecNo();
  auto& said = oddValuesSaid_.at(std::size_t(field));
  if (recno == 0 || (said & std::uint8_t(kind))) return;
  said |= std::uint8_t(kind);
  const std::string& name = fields_[std::size_t(field)].name();
  const char* format = kind == OddValue::Date           ? msg::kWarnBadDateFmt
                       : kind == OddValue::Timestamp    ? msg::kWarnBadTimestampFmt
                       : kind == OddValue::NulInNumber  ? msg::kWarnNulInNumberFmt
                       : kind == OddValue::DecimalComma ? msg::kWarnDecimalCommaFmt
                                                        : msg::kWarnBadLogicalFmt;
  std::string shown;
  for (char c : stored) shown += std::uint8_t(c) < 0x20 ? '?' : c;
  warnings_.push_back(fmt::format(fmt::runtime(format), fileNameOf(path()), name, recno, shown));
}

// Writers mark a live record with a blank; some leave a NUL or another byte.
// Such records are read as live, as other dBase engines do, and said once.
void Table::noteOddFlag(std::uint32_t recno, std::uint8_t flag) {
  if (oddFlagSaid_) return;
  oddFlagSaid_ = true;
  warnings_.push_back(fmt::format(fmt::runtime(msg::kWarnBadDeletionFlagFmt), fileNameOf(path()), recno, flag));
}

void Table::postPending() {
  if (state_ == State::Edit || state_ == State::Insert) Post();
}

// The whole row is blanks, flag byte included; Post sets the flag. recno_ keeps the previous row,
// to which Cancel returns.
void Table::Append() {
  requireOpen();
  postPending();
  if (index_ && !index_->maintainable)
    throw Error(fmt::format(fmt::runtime(msg::kIndexExpressionFmt), index_->tags.front().expression), path());
  if (file_->readOnly()) throw Error(msg::kTableReadOnly, path());
  std::fill(row_.begin(), row_.end(), ' ');
  current_ = row_.data();
  setState(State::Insert);
}

void Table::Edit() {
  requireOpen();
  postPending();
  // On the blank row (an empty view) Edit becomes Append.
  if (recno_ == 0) return Append();  // nothing to change in an empty view: add a row
  if (index_ && !index_->maintainable)
    throw Error(fmt::format(fmt::runtime(msg::kIndexExpressionFmt), index_->tags.front().expression), path());
  if (file_->readOnly()) throw Error(msg::kTableReadOnly, path());
  if (current_ != row_.data()) std::memcpy(row_.data(), current_, row_.size());
  current_ = row_.data();
  setState(State::Edit);
}

// Insert appends and takes the new record number; Edit writes over recno_. In stored order the
// position is recno_ - 1; with a tag, the stale keys are rebuilt by the next move, which finds the
// row again.
void Table::Post() {
  requireOpen();
  if (state_ == State::Insert) {
    row_[0] = kLive;
    recno_ = file_->append(row_.data());
  } else if (state_ == State::Edit) {
    file_->write(recno_, row_.data());
  } else {
    throw Error(msg::kNotInEditMode);
  }
  setState(State::Browse);
  eof_ = false;
  indexChanged();
  if (!index_ || index_->active < 0) position_ = recno_ - 1;
}

void Table::Cancel() {
  if (state_ != State::Edit && state_ != State::Insert) return;
  setState(State::Browse);
  // An insert cancelled from the blank row, or a record that now reads as null, leaves the blank
  // row.
  const std::uint8_t* record = recno_ ? file_->read(recno_) : nullptr;
  if (record)
    current_ = record;
  else
    blankRow();
}

// Hidden fields are skipped and the first of duplicate names wins, as noteDuplicateFields reports.
Field* Table::FindField(std::string_view name) {
  for (Field& f : fields_)
    if (!f.info().hidden && text::equalsNoCase(f.name(), name)) return &f;
  return nullptr;
}

void Table::fieldNotFound(std::string_view name) const {
  std::string text = fmt::format(fmt::runtime(msg::kFieldNotFoundFmt), name);
  // The component's name, when set, leads the message.
  if (!component_.empty()) text = fmt::format(fmt::runtime(msg::kComponentPrefixFmt), component_, text);
  throw Error(text);
}

// Throws through fieldNotFound when no visible field has the name, so the result always refers to
// a field.
Field& Table::FieldByName(std::string_view name) {
  requireOpen();
  Field* f = FindField(name);
  if (!f) fieldNotFound(name);
  return *f;
}

}  // namespace th::table
