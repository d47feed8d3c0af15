// The filter expression parser: parses the bytes as a filter over a table of
// four columns and, when they parse, evaluates them on a few rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/table/filter.h"
#include "platform/text/cp1252.h"

namespace {

struct Column {
  const char* name;
  bool numeric;
};
constexpr Column kColumns[] = {{"COD", false}, {"NOMBRE", false}, {"HORAS", true}, {"CURSO", true}};

class Row final : public th::table::FilterRow {
 public:
  Row(std::string_view cod, std::string_view nombre, std::string_view horas, std::string_view curso)
      : texts_{cod, nombre, horas, curso} {}
  std::string_view text(int column) const override { return texts_[column]; }
  bool isNumeric(int column) const override { return kColumns[column].numeric; }
  double number(int column) const override {
    try {
      return texts_[column].empty() ? 0.0 : std::stod(std::string(texts_[column]));
    } catch (...) {
      return 0.0;
    }
  }

 private:
  std::string_view texts_[4];
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const th::table::Filter filter = th::table::Filter::parse(text, [](std::string_view name) {
      for (int i = 0; i < 4; ++i)
        if (th::text::equalsNoCase(name, kColumns[i].name)) return i;
      return -1;
    });
    const Row rows[] = {Row("MAT", "Matem\xE1ticas", "4.5", "1"), Row("", "", "", ""),
                        Row("A  ", "O'Neil", "-12", "99999999999999999999"), Row("\xFF", "x", "1e3", "0.5")};
    for (const Row& row : rows) {
      try {
        (void)filter.matches(row);
      } catch (const th::Error&) {
        // A text literal that is no number, compared with a number: refused.
      }
    }
  } catch (const th::Error&) {
    // A syntax error or an unknown field, with its message.
  }
  return 0;
}
