// Errors about the working copy name the school's file it was copied from.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/school_source.h"

namespace th::data {
namespace {

TEST(SchoolSourceTest, WorkingFilesLeadBackToTheSchool) {
  const struct {
    std::string working;
    std::optional<std::string> school;
  } cases[] = {
      {"C:\\HXTEMP\\VALENCIA\\asignat.dbf", "C:\\MIRSAL\\asignat.dbf"},
      {"c:\\hxtemp\\Valencia\\ASIGNAT.DBF", "C:\\MIRSAL\\asignat.dbf"},
      {"C:\\HXTEMP\\Valencia\\horprof", "C:\\MIRSAL\\horprof.dbf"},
      {"C:\\HXTEMP\\VALENCIA\\alumnos.fpt", "C:\\MIRSAL\\alumnos.fpt"},
      {"C:\\HXTEMP\\VALENCIA\\lhortipo.dbf", "C:\\MIRSAL\\lhortipo.dbf"},
      // Not copied from the school.
      {"C:\\HXTEMP\\VALENCIA\\PLANTILLA.DBF", std::nullopt},
      {"C:\\HXTEMP\\ASIGVALT.DBF", std::nullopt},
      {"C:\\HXTEMP\\VALENCIA\\SUB\\asignat.dbf", std::nullopt},
      {"D:\\HXTEMP\\VALENCIA\\asignat.dbf", std::nullopt},
      {"/tmp/asignat.dbf", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.working);
    EXPECT_EQ(schoolSourceOf(c.working, "C:\\MIRSAL"), c.school);
  }
}

// The user reads the school's file where the program named one of its own
// parts: a table component's name gives way to the file.
TEST(SchoolSourceTest, ErrorsNameTheSchoolFile) {
  const struct {
    Error error;
    std::string text, detail;
  } cases[] = {
      {Error("No se encuentra el archivo", "C:\\HXTEMP\\VALENCIA\\aulas.dbf"), "No se encuentra el archivo",
       "C:\\HXTEMP\\VALENCIA\\aulas.dbf (copia de D:\\ESCOLA\\aulas.dbf)"},
      {Error("wwTableAsignat: No se encuentra el campo 'Litresv'"), "No se encuentra el campo 'Litresv'",
       "C:\\HXTEMP\\VALENCIA\\asignat.dbf (copia de D:\\ESCOLA\\asignat.dbf)"},
      {Error("wwTableHorProf: No se encuentra el campo 'Ocupa'"), "No se encuentra el campo 'Ocupa'",
       "C:\\HXTEMP\\VALENCIA\\horprof.dbf (copia de D:\\ESCOLA\\horprof.dbf)"},
      {Error("wwTableAlumnos: No se encuentra el campo 'Codcur'"), "No se encuentra el campo 'Codcur'",
       "C:\\HXTEMP\\VALENCIA\\alumnos.dbf (copia de D:\\ESCOLA\\alumnos.dbf)"},
      // A line the run added stays after the file.
      {Error("wwTableAlumnos: No se encuentra el campo 'Codcur'", "Las tablas anteriores siguen"),
       "No se encuentra el campo 'Codcur'",
       "C:\\HXTEMP\\VALENCIA\\alumnos.dbf (copia de D:\\ESCOLA\\alumnos.dbf)\nLas tablas anteriores siguen"},
      // SOLUC is the generator's, in the exchange folder.
      {Error("wwTableSoluc: No se encuentra el campo 'DIA'"), "No se encuentra el campo 'DIA'",
       "C:\\HXTEMP\\SOLUC.DBF"},
      // Errors about other files are left as they are.
      {Error("No se encuentra el archivo", "C:\\HXTEMP\\PROFT.DBF"), "No se encuentra el archivo",
       "C:\\HXTEMP\\PROFT.DBF"},
      {Error("'xx' no es un valor punto flotante v\xE1lido"), "'xx' no es un valor punto flotante v\xE1lido", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.what());
    const Error named = namingSchoolFile(c.error, "D:\\ESCOLA");
    EXPECT_STREQ(named.what(), c.text.c_str());
    EXPECT_EQ(named.detail(), c.detail);
  }
}

}  // namespace
}  // namespace th::data
