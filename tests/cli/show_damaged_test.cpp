// `transhorvex show` on damaged tables: a failed read names the file, the
// field and the record; what is read despite damage is said on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_run.h"
#include "support/raw_table.h"

namespace {

namespace fs = std::filesystem;
using th::test::rawDBase3;

struct Fixture {
  fs::path folder;
  explicit Fixture(const std::string& name) : folder(fs::path(::testing::TempDir()) / ("show-damaged-" + name)) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~Fixture() { fs::remove_all(folder); }
  std::string write(const std::string& file, const std::string& bytes) const {
    std::ofstream(folder / file, std::ios::binary) << bytes;
    std::string quoted(1, '\'');
    quoted += (folder / file).string();
    quoted += '\'';
    return quoted;
  }
  th::test::CommandRun show(const std::string& file) const { return th::test::runCli(folder, "show " + file); }
};

std::size_t lines(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

TEST(ShowDamaged, GarbageInANumberNamesTheFileTheFieldAndTheRecord) {
  Fixture f("garbage");
  const std::string table =
      f.write("NOTAS.DBF", rawDBase3({{"NOMBRE", 'C', 6}, {"NOTA", 'N', 8}},
                                     {std::string(" Ana   ") + "       7", std::string(" Luis  ") + "44A56677",
                                      std::string(" Eva   ") + "       9"}));
  const auto run = f.show(table);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("'44A56677' no es un valor punto flotante v\u00e1lido"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("NOTAS.DBF, campo NOTA, registro 2"), std::string::npos) << run.err;
  EXPECT_EQ(lines(run.out), 2u) << run.out;  // the schema and the first row
}

TEST(ShowDamaged, AHeaderThatEndsInsideTheFieldsIsRefused) {
  Fixture f("shifted");
  const std::string table = f.write("PROF.DBF", rawDBase3({{"ABREV", 'C', 4}, {"NOMBRE", 'C', 12}, {"HORAS", 'N', 4}},
                                                          {std::string(" PEPE") +
                                                           "Pe\xF1"
                                                           "a, Jos\xE9" +
                                                           "  " + "  18"},
                                                          {.headerLengthChange = -33}));
  const auto run = f.show(table);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Tabla da\u00f1ada: la longitud de la cabecera (96) cae dentro de los descriptores de campo"),
            std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find("PROF.DBF"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty()) << run.out;
}

TEST(ShowDamaged, OddValuesAreShownAndSaidOnStderr) {
  Fixture f("odd");
  const std::string table =
      f.write("ALUM.DBF",
              rawDBase3({{"NOMBRE", 'C', 5}, {"NACIDO", 'D', 8}, {"EDAD", 'N', 4}},
                        {" AliceNotAYear  12", std::string(1, '\0') + "Bob  19801112" + "34" + std::string(2, '\0')},
                        {.count = 1, .eofMark = false}));
  const auto run = f.show(table);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lines(run.out), 2u) << run.out;  // the header's count is kept
  EXPECT_NE(run.out.find("\"NACIDO\":null"), std::string::npos) << run.out;
  for (const char* said :
       {"ALUM.DBF: la cabecera dice 1 registros, pero el archivo tiene sitio para 2; se leen 1",
        "ALUM.DBF: el campo NACIDO del registro 1 no es una fecha v\u00e1lida ('NotAYear'); se lee vac\u00edo"})
    EXPECT_NE(run.err.find(said), std::string::npos) << said << "\n" << run.err;
}

}  // namespace
