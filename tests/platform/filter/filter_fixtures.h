// A row for filter tests: named columns held in memory, text or numeric.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/table/filter.h"

namespace th::table::testing {

struct Column {
  std::string name;
  bool numeric = false;
  std::string text;  // as stored; a numeric column reads its value from it
};

class Row final : public FilterRow {
 public:
  explicit Row(std::vector<Column> columns) : columns_(std::move(columns)) {}

  // The engine hands the filter texts without trailing blanks; so does this.
  std::string_view text(int column) const override {
    std::string_view t = at(column).text;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
  }
  bool isNumeric(int column) const override { return at(column).numeric; }
  double number(int column) const override {
    const std::string& t = at(column).text;
    return t.find_first_not_of(' ') == std::string::npos ? 0.0 : std::stod(t);
  }

  // The column index of a name, ignoring ASCII case as the engine does; -1
  // when there is none.
  int find(std::string_view name) const {
    for (std::size_t i = 0; i < columns_.size(); ++i)
      if (sameName(columns_[i].name, name)) return static_cast<int>(i);
    return -1;
  }

  Filter parse(std::string_view text) const {
    return Filter::parse(text, [this](std::string_view name) { return find(name); });
  }

  bool matches(std::string_view filter) const { return parse(filter).matches(*this); }

 private:
  const Column& at(int column) const { return columns_.at(static_cast<std::size_t>(column)); }

  static bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
      if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
  }

  std::vector<Column> columns_;
};

// A student-subject row as the school tables hold it.
inline Row studentRow(std::string codigo, std::string nota = "", std::string nombre = "") {
  return Row({{"Codigo", false, std::move(codigo)},
              {"Nombre", false, std::move(nombre)},
              {"Nota", true, std::move(nota)},
              {"Orden", false, "1"}});
}

}  // namespace th::table::testing
