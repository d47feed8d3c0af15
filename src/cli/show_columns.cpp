#include "cli/show_columns.h"

#include <fmt/format.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/text/cp1252.h"

namespace th::cli {
namespace {

using table::Field;

// Columns are measured in code page 1252, one byte a character, and
// converted to UTF-8 line by line.
constexpr char kCut = '\x85';           // "…"
constexpr std::size_t kMaxColumn = 40;  // a long text is cut here even on a wide terminal
constexpr const char* kGap = "  ";

struct Column {
  std::string name;
  bool right = false;  // numbers align to the right
  std::size_t width = 0;
};

struct Grid {
  std::vector<Column> columns;                  // column 0: the record number
  std::vector<std::vector<std::string>> cells;  // one vector per row shown
  std::size_t more = 0;                         // live rows left out
};

std::string cell(const Field& f) {
  if (f.IsNull()) return {};
  std::string s = f.type() == 'C' || f.type() == 'V' ? std::string(f.text()) : f.AsString();
  // A tab or line break inside a text would break the columns.
  std::replace_if(
      s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
  return s;
}

Grid collect(table::Table& t, std::size_t rows) {
  Grid g;
  g.columns.push_back({"#", true, 1});
  std::vector<const Field*> shown;
  for (const Field& f : t.Fields()) {
    if (f.isOpaque() || f.info().hidden) continue;
    shown.push_back(&f);
    g.columns.push_back({f.name(), f.isNumeric(), f.name().size()});
  }
  for (; !t.Eof(); t.Next()) {
    if (g.cells.size() == rows) {
      ++g.more;
      continue;
    }
    std::vector<std::string> row{std::to_string(t.RecNo())};
    for (const Field* f : shown) row.push_back(cell(*f));
    g.cells.push_back(std::move(row));
  }
  return g;
}

// Widths fit the widest value, up to a limit that lets the record number and
// one column share a line of the terminal.
void measure(Grid& g, std::size_t terminal) {
  for (const auto& row : g.cells)
    for (std::size_t c = 0; c < row.size(); ++c) g.columns[c].width = std::max(g.columns[c].width, row[c].size());
  const std::size_t room = terminal > g.columns[0].width + 3 ? terminal - g.columns[0].width - 2 : 1;
  for (std::size_t c = 1; c < g.columns.size(); ++c)
    g.columns[c].width = std::max<std::size_t>(1, std::min({g.columns[c].width, kMaxColumn, room}));
}

// Consecutive columns packed into lines of the terminal's width; every group
// starts with the record number.
std::vector<std::vector<std::size_t>> groups(const Grid& g, std::size_t terminal) {
  std::vector<std::vector<std::size_t>> out;
  std::size_t used = 0;
  for (std::size_t c = 1; c < g.columns.size(); ++c) {
    const std::size_t need = std::char_traits<char>::length(kGap) + g.columns[c].width;
    if (out.empty() || (used + need > terminal && out.back().size() > 1)) {
      out.push_back({0});
      used = g.columns[0].width;
    }
    out.back().push_back(c);
    used += need;
  }
  if (out.empty()) out.push_back({0});
  return out;
}

std::string fitted(const std::string& text, const Column& column) {
  if (text.size() > column.width) return text.substr(0, column.width - 1) + kCut;
  const std::string pad(column.width - text.size(), ' ');
  return column.right ? pad + text : text + pad;
}

void printLine(const std::vector<std::string>& parts, std::ostream& out) {
  std::string line;
  for (const std::string& p : parts) line += (line.empty() ? "" : kGap) + p;
  while (!line.empty() && line.back() == ' ') line.pop_back();
  out << text::cp1252ToUtf8(line) << '\n';
}

void printGroup(const Grid& g, const std::vector<std::size_t>& group, std::ostream& out) {
  std::vector<std::string> header, rule;
  for (std::size_t c : group) {
    Column left = g.columns[c];
    left.right = false;
    header.push_back(fitted(g.columns[c].name, left));
    rule.emplace_back(g.columns[c].width, '-');
  }
  printLine(header, out);
  printLine(rule, out);
  for (const auto& row : g.cells) {
    std::vector<std::string> parts;
    parts.reserve(group.size());
    for (std::size_t c : group) parts.push_back(fitted(row[c], g.columns[c]));
    printLine(parts, out);
  }
}

}  // namespace

void showColumns(table::Table& t, const ColumnsLayout& layout, std::ostream& out) {
  Grid g = collect(t, layout.rows);
  measure(g, layout.width);
  const auto parts = groups(g, layout.width);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out << '\n';
    printGroup(g, parts[i], out);
  }
  if (g.cells.empty() && g.more == 0) out << "(sin filas)\n";
  if (g.more == 1) out << text::cp1252ToUtf8("... y 1 fila m\xE1s") << '\n';
  if (g.more > 1) out << text::cp1252ToUtf8(fmt::format("... y {} filas m\xE1s", g.more)) << '\n';
}

}  // namespace th::cli
