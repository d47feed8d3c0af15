#include "cli/show.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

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
    case 'C': case 'V': return utf8(f.text());
    case 'L': return f.AsBoolean();
    case 'D': return table::codec::isoDate(f.AsDateTime());
    case 'T': case '@': return table::codec::isoDateTime(f.AsDateTime());
    default: break;
  }
  if (!f.isNumeric()) return utf8(f.AsString());
  double v = f.AsFloat();
  const bool whole = (f.type() == 'I' || f.type() == '+' || ((f.type() == 'N' || f.type() == 'F') && f.decimals() == 0));
  if (whole && std::trunc(v) == v && std::fabs(v) < 9.0e15) return static_cast<std::int64_t>(v);
  return v;
}

}  // namespace

void showTable(files::FileSystem& fs, const std::string& path, const std::string& tag, std::ostream& out,
               std::ostream& err) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  for (const std::string& w : t.warnings()) err << utf8(w) << '\n';
  if (!tag.empty()) t.setIndexName(tag);

  const table::TableHeader& h = t.header();
  Json schema;
  schema["table"] = utf8(fileName(t.path()));
  schema["version"] = fmt::format("0x{:02x}", h.version);
  schema["records"] = t.RecordCount();
  Json fields = Json::array();
  for (const Field& f : t.Fields()) {
    if (f.info().hidden) continue;
    fields.push_back({{"name", utf8(f.name())}, {"type", std::string(1, f.type())}, {"size", f.size()},
                      {"decimals", f.decimals()}});
  }
  schema["fields"] = fields;
  Json indexes = Json::array();
  for (const table::TagInfo& tag : t.tags())
    indexes.push_back({{"tag", utf8(tag.name)}, {"key", utf8(tag.expression)}});
  schema["indexes"] = indexes;
  out << schema.dump() << '\n';

  std::string line;
  for (t.First(); !t.Eof(); t.Next()) {
    Json row;
    row["_recno"] = t.RecNo();
    for (const Field& f : t.Fields()) {
      if (f.isOpaque() || f.info().hidden) continue;
      row[utf8(f.name())] = value(f);
    }
    out << row.dump() << '\n';
  }
  t.Close();
}

}  // namespace th::cli
