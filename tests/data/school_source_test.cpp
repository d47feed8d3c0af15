// Errors about the working copy name the school's file it was copied from.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/school_source.h"
#include "platform/files/memory_file_system.h"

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
      // The working file as the copy names it, whatever letters the engine used.
      {Error("No se encuentra el archivo", "c:\\hxtemp\\valencia\\aulas.dbf\nLas tablas anteriores siguen"),
       "No se encuentra el archivo",
       "C:\\HXTEMP\\VALENCIA\\aulas.dbf (copia de D:\\ESCOLA\\aulas.dbf)\nLas tablas anteriores siguen"},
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

// The root of a drive as the school folder: one separator before the name.
TEST(SchoolSourceTest, TheRootOfADriveJoinsWithOneSeparator) {
  EXPECT_EQ(schoolFile("C:\\", "asignat.dbf"), "C:\\asignat.dbf");
  EXPECT_EQ(schoolFile("D:\\ESCOLA", "asignat.dbf"), "D:\\ESCOLA\\asignat.dbf");
  EXPECT_EQ(schoolSourceOf("C:\\HXTEMP\\VALENCIA\\asignat.dbf", "C:\\"), "C:\\asignat.dbf");
  EXPECT_EQ(namingSchoolFile(Error("wwTableAsignat: No se encuentra el campo 'Litresv'"), "C:\\").detail(),
            "C:\\HXTEMP\\VALENCIA\\asignat.dbf (copia de C:\\asignat.dbf)");
}

// A table missing from the school folder as well as from the working copy: the
// folder is not MIRSAL's. The error names the school's file and the way out.
TEST(SchoolSourceTest, ATableTheSchoolFolderLacksIsNamedWithTheWayOut) {
  files::MemoryFileSystem fs;
  fs.put("C:\\ESCUELA\\aulas.dbf", "aulas");
  const std::string chooseFolder = "La carpeta C:\\ESCUELA no tiene esta tabla de MIRSAL: elija otra carpeta";
  const struct {
    Error error;
    std::string detail;
  } cases[] = {
      {Error("No se encuentra el archivo", "c:\\hxtemp\\valencia\\asignat.dbf"),
       "C:\\ESCUELA\\asignat.dbf\n" + chooseFolder},
      {Error("No se encuentra el archivo", "c:\\hxtemp\\valencia\\asignat.dbf\nLas tablas anteriores siguen"),
       "C:\\ESCUELA\\asignat.dbf\n" + chooseFolder + "\nLas tablas anteriores siguen"},
      // The school has the table: the working copy is what is missing.
      {Error("No se encuentra el archivo", "c:\\hxtemp\\valencia\\aulas.dbf"),
       "C:\\HXTEMP\\VALENCIA\\aulas.dbf (copia de C:\\ESCUELA\\aulas.dbf)"},
      // Another error about a table the school lacks keeps its text.
      {Error("Acceso al archivo denegado", "C:\\HXTEMP\\VALENCIA\\asignat.dbf"),
       "C:\\HXTEMP\\VALENCIA\\asignat.dbf (copia de C:\\ESCUELA\\asignat.dbf)"},
      {Error("No se encuentra el archivo", "C:\\HXTEMP\\SOLUC.DBF"), "C:\\HXTEMP\\SOLUC.DBF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error.detail());
    const Error named = namingSchoolFile(fs, c.error, "C:\\ESCUELA", "elija otra carpeta");
    EXPECT_STREQ(named.what(), c.error.what());
    EXPECT_EQ(named.detail(), c.detail);
  }
}

}  // namespace
}  // namespace th::data
