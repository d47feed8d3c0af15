/*
 * Removes a table's .DBF and .MDX from the exchange folder, each only when present, before a step
 * recreates it.
 */
#include "export/export_run.h"

namespace th::exporting {

void Exportador::deleteOldTable(const std::string& name) {
  const std::string base = std::string(kExchangeFolder) + "\\" + name;
  if (fs_.fileExists(base + ".DBF")) fs_.remove(base + ".DBF");
  if (fs_.fileExists(base + ".MDX")) fs_.remove(base + ".MDX");
}

}  // namespace th::exporting
