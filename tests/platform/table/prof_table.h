// The small teacher table the grid and row-positioning tests walk.
#pragma once

#include "platform/files/file_system.h"
#include "platform/table/table.h"

namespace th::table::test {

// PROF at path: COD C4, DNI integer, index COD; in stored order the rows
// D 10, B 20, A 30, C 40, E 50. The folder must exist.
inline void writeProfTable(files::FileSystem& fs, const std::string& path) {
  Table t(fs);
  t.setTableName(path);
  t.FieldDefs = {{"COD", FieldKind::String, 4}, {"DNI", FieldKind::Integer}};
  t.IndexDefs = {{"COD", "COD"}};
  t.CreateTable();
  t.Open();
  int dni = 10;
  for (const char* cod : {"D", "B", "A", "C", "E"}) {
    t.Append();
    t.FieldByName("COD").SetAsString(cod);
    t.FieldByName("DNI").SetAsInteger(dni);
    dni += 10;
    t.Post();
  }
  t.Close();
}

}  // namespace th::table::test
