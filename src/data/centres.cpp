/*
 * Reads every Codcen of the centro working copy into a list, opening the table for the walk and
 * closing it after.
 */
#include "data/centres.h"

namespace th::data {

std::vector<std::string> centreCodes(SchoolTables& tables) {
  table::Table& centro = tables.wwTableCentro;
  centro.Open();
  std::vector<std::string> codes;
  for (centro.First(); !centro.Eof(); centro.Next()) codes.push_back(centro.FieldByName("Codcen").AsString());
  centro.Close();
  return codes;
}

}  // namespace th::data
