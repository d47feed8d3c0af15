// The export run's last message says what was written where: the nine tables
// in C:\HXTEMP with the rows each holds.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "data/working_copy.h"
#include "demo_school.h"
#include "export/export_run.h"
#include "export/export_summary.h"
#include "support/school_fixture.h"

namespace th::exporting {
namespace {

class ExportRunTest : public th::test::SchoolFixture {
 protected:
  void stageDemoSchool() {
    tools::writeDemoSchool(fs, "C:\\MIRSAL", 60, 4);
    data::PrepararCopiaTrabajo(fs, "C:\\MIRSAL", [&](std::string_view component) {
      if (table::Table* t = tables.byName(component)) t->Close();
    });
  }
  // The list as the tables on disk have it, read row by row.
  std::string listedAsOnDisk() {
    std::string text =
        "Proceso finalizado\n\nDatos le\xED"
        "dos de la carpeta de datos del centro C:\\MIRSAL\nTablas escritas en "
        "C:\\HXTEMP:";
    for (const char* name : kExportTables)
      text += fmt::format("\n{}.DBF: {} filas", name, th::test::readTable(fs, exchange(name)).size());
    return text;
  }
};

TEST_F(ExportRunTest, TheLastMessageListsTheTablesWritten) {
  stageDemoSchool();
  Exportador run(fs, tables, ui, state);
  run.setSchoolFolder("C:\\MIRSAL");  // the message names the school it read
  run.BExportarClick();
  ASSERT_EQ(ui.notices.size(), 2u);
  EXPECT_EQ(ui.notices[1], listedAsOnDisk());
  EXPECT_GT(th::test::readTable(fs, exchange("ALUMNOST")).size(), 50u);
  EXPECT_LT(th::test::readTable(fs, exchange("ASIGNOMT")).size(), th::test::readTable(fs, exchange("ASIGVALT")).size());
}

// The export is finished when the list is made: a table that cannot be read
// back says so on its line, and nothing fails.
TEST_F(ExportRunTest, AnUnreadableTableIsSaidOnItsLine) {
  stageDemoSchool();
  Exportador run(fs, tables, ui, state);
  run.BExportarClick();
  fs.put(exchange("AULAT"), "not a table");
  std::string text;
  ASSERT_NO_THROW(text = completionText(fs));
  EXPECT_NE(text.find("\nAULAT.DBF: no se puede leer ("), std::string::npos) << text;
  EXPECT_NE(text.find("\nASIGT.DBF: "), std::string::npos) << text;
  EXPECT_NE(text.find("\nPROFT.DBF: "), std::string::npos) << text;
}

}  // namespace
}  // namespace th::exporting
