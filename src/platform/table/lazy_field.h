// A field found by name on its first use, not before. The runs read fields by
// name on every row of a walk; looking each up once keeps that cheap, and
// looking it up only when a row first needs it keeps the error of a missing
// field ("No se encuentra el campo ...") exactly where a row-by-row read
// would raise it.
#pragma once

#include "platform/table/table.h"

namespace th::table {

class LazyField {
 public:
  LazyField(Table& table, const char* name) : table_(table), name_(name) {}
  Field& operator()() {
    if (field_ == nullptr) field_ = &table_.FieldByName(name_);
    return *field_;
  }
  Field* operator->() { return &(*this)(); }

 private:
  Table& table_;
  const char* name_;
  Field* field_ = nullptr;
};

}  // namespace th::table
