// Small invented tables for the screenshots of the import's review dialogs:
// a PROFT where some teachers lack their DNI, and a PLANTILLA of twenty
// periods. Made in the given file system (a memory one in the demos).
#include "review_demo_tables.h"

#include <string>
#include <vector>

namespace th::tools {

namespace {

using table::FieldDef;
using table::FieldKind;

struct Teacher {
  const char* abrev;
  const char* nombre;
  const char* depart;
  int dni;  // 0: missing, as the export leaves it
};

// Texts in code page 1252, as the tables hold them.
const std::vector<Teacher> kTeachers = {
    {"AGM",
     "ALBEROLA GARC\xCD"
     "A, MAR\xCD"
     "A",
     "MATEM\xC1TICAS", 20451873},
    {"BLJ", "BELTR\xC1N LLOP, JOSEP", "F\xCDSICA Y QU\xCDMICA", 0},
    {"CFR", "CAMPS FERRER, ROSA", "LENGUA CASTELLANA Y LITERATURA", 22918364},
    {"DSV", "DOM\xCDNGUEZ SANZ, VICENT", "VALENCI\xC0", 0},
    {"EPA", "ESTELLER PUIG, AMPARO", "INGL\xC9S", 19283746},
    {"FMC", "FUSTER MART\xCD, CARLES",
     "GEOGRAF\xCD"
     "A E HISTORIA",
     24561092},
    {"GRL", "GIMENO ROCA, LAURA",
     "BIOLOG\xCD"
     "A Y GEOLOG\xCD"
     "A",
     0},
    {"HTP", "HERN\xC1NDEZ TOM\xC1S, PAU", "EDUCACI\xD3N F\xCDSICA", 21837465},
    {"IBN", "IBORRA BOIX, NEUS", "M\xDASICA", 23019283},
    {"JCA", "JUAN CLIMENT, ANDREU",
     "TECNOLOG\xCD"
     "A",
     20918273},
    {"LVM", "LLORENS VIDAL, MONTSERRAT",
     "FILOSOF\xCD"
     "A",
     0},
    {"MSE", "MOLINA SORIANO, ELENA", "ORIENTACI\xD3N", 25019384},
};

void createTable(files::FileSystem& fs, table::Table& t, const std::string& folder, const std::string& name,
                 std::vector<FieldDef> fields, std::vector<table::IndexDef> tags = {}) {
  fs.createDirectories(folder);
  t.setDatabaseName(folder);
  t.setTableName(name);
  t.FieldDefs = std::move(fields);
  t.IndexDefs = std::move(tags);
  t.CreateTable();
  t.Open();
}

}  // namespace

void makeDemoProft(files::FileSystem& fs, table::Table& proft) {
  createTable(fs, proft, "C:\\HXTEMP", "PROFT.DBF",
              {{"ABREV", FieldKind::String, 4},
               {"NOMBRE", FieldKind::String, 40},
               {"DEPART", FieldKind::String, 40},
               {"DNI", FieldKind::Integer, 0}});
  for (const Teacher& t : kTeachers) {
    proft.Append();
    proft.FieldByName("ABREV").SetAsString(t.abrev);
    proft.FieldByName("NOMBRE").SetAsString(t.nombre);
    proft.FieldByName("DEPART").SetAsString(t.depart);
    proft.FieldByName("DNI").SetAsInteger(t.dni);
    proft.Post();
  }
  proft.First();
}

void makeDemoPlantilla(files::FileSystem& fs, table::Table& plantilla) {
  createTable(fs, plantilla, "C:\\HXTEMP\\Valencia", "PLANTILLA.DBF",
              {{"HORA", FieldKind::Integer}, {"HORAINI", FieldKind::String, 5}, {"HORAFIN", FieldKind::String, 5}},
              {{"HORA", "HORA"}});
  // Seven morning periods of 55 minutes with a break after the third, then
  // the afternoon; the last periods are unused, as in most schools.
  const char* times[][2] = {{"08:00", "08:55"}, {"08:55", "09:50"}, {"09:50", "10:45"}, {"11:15", "12:10"},
                            {"12:10", "13:05"}, {"13:05", "14:00"}, {"14:00", "14:55"}, {"15:30", "16:25"},
                            {"16:25", "17:20"}, {"17:20", "18:15"}};
  for (int h = 1; h <= 20; ++h) {
    plantilla.Append();
    plantilla.FieldByName("HORA").SetAsInteger(h);
    if (h <= 10) {
      plantilla.FieldByName("HORAINI").SetAsString(times[h - 1][0]);
      plantilla.FieldByName("HORAFIN").SetAsString(times[h - 1][1]);
    }
    plantilla.Post();
  }
  plantilla.First();
}

}  // namespace th::tools
