// A field of the open table's current row, read and written by access kind.
//
// Conversions between the stored type and the access kind:
//   - character fields read without their trailing padding; a longer text is
//     stored cut to the field's width;
//   - an empty numeric field reads as 0, an empty date as date-time 0, any
//     empty field as the empty text;
//   - a numeric field read as an integer is rounded to the nearest integer, a
//     half to the even neighbour; read as text it gives its digits;
//   - text that is no number raises "'<text>' no es un valor entero válido" or
//     "'<text>' no es un valor punto flotante válido", with the file, the field
//     and the record as the error's detail;
//   - a stored date or date-time that is no date of the years 1 to 9999 reads
//     as empty, and the table's warnings say so.
// Date-times count days since 1899-12-30, the time as the fraction of the day.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/table/dbf_header.h"

namespace th::table {

class Table;

class Field {
 public:
  Field(Table& table, int index, const FieldInfo& info, bool visualFoxPro);

  const FieldInfo& info() const { return info_; }
  const std::string& name() const { return info().name; }
  char type() const { return info().type; }
  int size() const { return info().size; }
  int decimals() const { return info().decimals; }

  // True when the field holds no value (blanks, or NULL in Visual FoxPro).
  bool IsNull() const;
  // Memo, binary and system columns carry no value the engine reads.
  bool isOpaque() const;
  // True for the numeric kinds (N, F, I, +, B, O, Y).
  bool isNumeric() const;

  std::string AsString() const;
  std::int32_t AsInteger() const;
  double AsFloat() const;
  double AsDateTime() const;
  bool AsBoolean() const;
  // The stored text without trailing blanks, as a view into the row (character
  // and numeric fields): the cheap read for hot loops. A plain character field
  // is read here, inline; the other kinds in textOther().
  std::string_view text() const {
    if (info_.type == 'C' && info_.nullBit < 0 && *row_) {
      const std::uint8_t* p = *row_ + info_.offset;
      int n = info_.size;
      while (n > 0 && (p[n - 1] == ' ' || p[n - 1] == 0)) --n;
      return {reinterpret_cast<const char*>(p), std::size_t(n)};
    }
    return textOther();
  }
  // AsString without allocating where the row holds the text as it reads
  // (character and whole-number fields); other kinds are converted into
  // `scratch`. The view lasts until the row or `scratch` changes.
  std::string_view AsStringView(std::string& scratch) const {
    return info_.type == 'C' ? text() : asStringViewOther(scratch);
  }

  // Writes need the table in edit or insert state. A character field is
  // written here, inline: the text cut to the width or padded with blanks.
  void SetAsString(std::string_view value) {
    std::uint8_t* const row = *edit_;
    if (info_.type != 'C' || !row) return setAsStringOther(value);
    std::uint8_t* p = row + info_.offset;
    const std::size_t size = std::size_t(info_.size);
    const std::size_t n = value.size() < size ? value.size() : size;
    for (std::size_t i = 0; i < n; ++i) p[i] = std::uint8_t(value[i]);
    for (std::size_t i = n; i < size; ++i) p[i] = ' ';
  }
  void SetAsInteger(std::int32_t value);
  void SetAsFloat(double value);
  void SetAsDateTime(double value);
  void SetAsBoolean(bool value);
  void Clear();

 private:
  const std::uint8_t* bytes() const;
  std::string_view textOther() const;
  // A number read with a comma as decimal point: said in the table's warnings.
  void noteDecimalComma() const;
  void setAsStringOther(std::string_view value);
  std::string_view asStringViewOther(std::string& scratch) const;
  std::uint8_t* writableBytes();
  std::optional<double> number() const;
  std::optional<double> storedDate() const;
  void putNumber(double value);
  [[noreturn]] void cannot(const char* kind) const;

  Table* table_;
  const std::uint8_t* const* row_;  // the table's current row (Table::rowBytes)
  std::uint8_t* const* edit_;       // the row being edited or added, or nullptr
  int index_;
  FieldInfo info_;  // a copy: the field stays readable as an object after Close
  bool vfp_;        // Visual FoxPro: B is a double, not a binary memo
};

}  // namespace th::table
