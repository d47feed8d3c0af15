#include "cli/show.h"

#include <fmt/format.h>
#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <ostream>

#include "cli/show_columns.h"

#include "platform/table/field_codec.h"
#include "platform/table/table.h"
#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

using Json = nlohmann::ordered_json;
using table::Field;

std::string utf8(std::string_view cp1252) { return text::cp1252ToUtf8(cp1252); }

std::string fileName(const std::string& path) {
  auto p = path.find_last_of("\\/:");
  return p == std::string::npos ? path : path.substr(p + 1);
}

Json value(const Field& f) {
  if (f.IsNull()) return nullptr;
  switch (f.type()) {
    case 'C':
    case 'V': return utf8(f.text());
    case 'L': return f.AsBoolean();
    case 'D': return table::codec::isoDate(f.AsDateTime());
    case 'T':
    case '@': return table::codec::isoDateTime(f.AsDateTime());
    default: break;
  }
  if (!f.isNumeric()) return utf8(f.AsString());
  double v = f.AsFloat();
  const bool whole =
      (f.type() == 'I' || f.type() == '+' || ((f.type() == 'N' || f.type() == 'F') && f.decimals() == 0));
  if (whole && std::trunc(v) == v && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
  return v;
}

void printJson(table::Table& t, std::ostream& out) {
  const table::TableHeader& h = t.header();
  Json schema;
  schema["table"] = utf8(fileName(t.path()));
  schema["version"] = fmt::format("0x{:02x}", h.version);
  schema["records"] = t.RecordCount();
  Json fields = Json::array();
  for (const Field& f : t.Fields()) {
    if (f.info().hidden) continue;
    fields.push_back(
        {{"name", utf8(f.name())}, {"type", std::string(1, f.type())}, {"size", f.size()}, {"decimals", f.decimals()}});
  }
  schema["fields"] = fields;
  Json indexes = Json::array();
  for (const table::TagInfo& tag : t.tags())
    indexes.push_back({{"tag", utf8(tag.name)}, {"key", utf8(tag.expression)}});
  schema["indexes"] = indexes;
  out << schema.dump() << '\n';

  for (t.First(); !t.Eof(); t.Next()) {
    Json row;
    row["_recno"] = t.RecNo();
    for (const Field& f : t.Fields()) {
      if (f.isOpaque() || f.info().hidden) continue;
      row[utf8(f.name())] = value(f);
    }
    out << row.dump() << '\n';
  }
}

}  // namespace

void showTable(files::FileSystem& fs, const std::string& path, const ShowOptions& options, std::ostream& out,
               std::ostream& err) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  // Warnings grow while rows are read (odd values, odd deletion flags): those
  // of the walk follow it, or come before its error.
  std::size_t warned = 0;
  const auto printWarnings = [&] {
    for (; warned < t.warnings().size(); ++warned) err << utf8(t.warnings()[warned]) << '\n';
  };
  printWarnings();
  try {
    if (!options.tag.empty()) t.setIndexName(options.tag);
    if (options.form == ShowForm::Json) {
      printJson(t, out);
    } else {
      t.First();
      showColumns(t, {options.rows, options.width}, out);
    }
  } catch (...) {
    out.flush();
    printWarnings();
    throw;
  }
  printWarnings();
  t.Close();
}

#ifdef _WIN32
ShowForm defaultShowForm() { return ::_isatty(1) ? ShowForm::Columns : ShowForm::Json; }

std::size_t terminalWidth() {
  CONSOLE_SCREEN_BUFFER_INFO console{};
  if (::GetConsoleScreenBufferInfo(::GetStdHandle(STD_OUTPUT_HANDLE), &console)) {
    const int width = console.srWindow.Right - console.srWindow.Left + 1;
    if (width > 0) return std::size_t(width);
  }
#else
ShowForm defaultShowForm() { return ::isatty(STDOUT_FILENO) ? ShowForm::Columns : ShowForm::Json; }

std::size_t terminalWidth() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
#endif
  if (const char* columns = std::getenv("COLUMNS")) {
    char* end = nullptr;
    const long n = std::strtol(columns, &end, 10);
    if (end != columns && *end == '\0' && n > 0) return std::size_t(n);
  }
  return 80;
}

}  // namespace th::cli
