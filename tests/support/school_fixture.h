// A school in memory for the runs' tests: tables made from rows of text, a
// user interface that records what it was asked, and the run objects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/school_tables.h"
#include "data/user_interface.h"
#include "platform/files/memory_file_system.h"
#include "platform/table/table.h"

namespace th::test {

// Records every call; the reviews answer from scripted functions.
class RecordingUi : public data::UserInterface {
 public:
  void notice(const std::string& text) override { notices.push_back(text); }
  // Questions are recorded and answered by onConfirm (Sí when it is unset).
  bool confirm(const std::string& text) override {
    questions.push_back(text);
    return onConfirm ? onConfirm(text) : true;
  }
  void busy(bool on) override { busyCalls.push_back(on); }
  void progress(const std::string& step) override { steps.push_back(step); }
  bool reviewTeachers(table::Table& proft) override { return onReviewTeachers ? onReviewTeachers(proft) : false; }
  void reviewHours(table::Table& plantilla) override {
    if (onReviewHours) onReviewHours(plantilla);
  }
  void closeMainWindow() override { ++closes; }

  std::vector<std::string> notices, questions, steps;
  std::vector<bool> busyCalls;
  int closes = 0;
  std::function<bool(table::Table&)> onReviewTeachers;
  std::function<bool(const std::string&)> onConfirm;
  std::function<void(table::Table&)> onReviewHours;
};

using Row = std::vector<std::string>;
using Record = std::map<std::string, std::string>;

// Creates a table at `path` with the fields and rows given as texts (an empty
// text leaves the field empty).
inline void makeTable(files::FileSystem& fs, const std::string& path, const std::vector<table::FieldDef>& fields,
                      const std::vector<Row>& rows, const std::vector<table::IndexDef>& tags = {}) {
  table::Table t(fs);
  t.setTableName(path);
  t.FieldDefs = fields;
  t.IndexDefs = tags;
  t.CreateTable();
  t.Open();
  for (const Row& row : rows) {
    t.Append();
    for (std::size_t i = 0; i < row.size() && i < fields.size(); ++i)
      if (!row[i].empty()) t.FieldByName(fields[i].name).SetAsString(row[i]);
    t.Post();
  }
  t.Close();
}

// Every live row of a table (in the order of `tag` when given), each field
// read as text.
inline std::vector<Record> readTable(files::FileSystem& fs, const std::string& path, const std::string& tag = {}) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.setIndexName(tag);
  t.Open();
  std::vector<Record> rows;
  for (t.First(); !t.Eof(); t.Next()) {
    Record r;
    for (table::Field& f : t.Fields()) r[f.name()] = f.AsString();
    rows.push_back(r);
  }
  return rows;
}

// The field names of a table, in order, with their types and sizes ("COD C 4").
inline std::vector<std::string> schemaOf(files::FileSystem& fs, const std::string& path) {
  table::Table t(fs);
  t.setTableName(path);
  t.setReadOnly(true);
  t.Open();
  std::vector<std::string> out;
  for (table::Field& f : t.Fields())
    out.push_back(f.name() + " " + std::string(1, f.type()) + " " + std::to_string(f.size()) +
                  (f.decimals() ? "." + std::to_string(f.decimals()) : ""));
  return out;
}

// The exchange and working folders made, and the school tables bound to them.
class SchoolFixture : public ::testing::Test {
 protected:
  SchoolFixture() { fs.createDirectories("C:\\HXTEMP\\VALENCIA"); }
  // A working-copy table, e.g. working("grupos") -> C:\HXTEMP\VALENCIA\grupos.dbf
  static std::string working(const std::string& name) { return "C:\\HXTEMP\\VALENCIA\\" + name + ".dbf"; }
  static std::string exchange(const std::string& name) { return "C:\\HXTEMP\\" + name + ".DBF"; }

  files::MemoryFileSystem fs;
  data::SchoolTables tables{fs};
  RecordingUi ui;
  data::RunState state;
};

}  // namespace th::test
