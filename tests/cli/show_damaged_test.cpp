// `transhorvex show` on damaged tables: a failed read names the file, the
// field and the record; what is read despite damage is said on stderr.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/raw_table.h"

namespace {

namespace fs = std::filesystem;
using th::test::rawDBase3;

// Each case gets its own folder under the test temp folder, named after the case, so cases that
// run in turn never read each other's tables; it is emptied on creation and removed when the
// fixture goes.
struct Fixture {
  fs::path folder;
  // Removing before creating clears tables left by an earlier run that stopped before the
  // destructor ran.
  explicit Fixture(const std::string& name) : folder(fs::path(::testing::TempDir()) / ("show-damaged-" + name)) {
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  ~Fixture() { fs::remove_all(folder); }
  // The temporary stream is flushed and closed at the end of its statement, so the table is
  // complete on disk before `show` runs. The path comes back in single quotes so the shell keeps
  // it as one argument.
  std::string write(const std::string& file, const std::string& bytes) const {
    std::ofstream(folder / file, std::ios::binary) << bytes;
    std::string quoted(1, '\'');
    quoted += (folder / file).string();
    quoted += '\'';
    return quoted;
  }
  th::test::CommandRun show(const std::string& file) const { return th::test::runCli(folder, "show " + file); }
};

// Counts newline characters, so a last line without one is not counted; `show` prints one line for
// the schema and one per row read.
std::size_t lines(const std::string& text) { return std::size_t(std::count(text.begin(), text.end(), '\n')); }

// Record 2 holds "44A56677" in the numeric NOTA field. The read stops there with status 1, after
// the schema and record 1 were already printed, which gives the two lines checked below.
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

// Three descriptors give a header of 32 + 3 × 32 + 1 = 129 bytes. Shortening it by 33 leaves 96,
// which falls inside the descriptors (bytes 32 to 128), so the table is refused before anything is
// printed.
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

// Records are 1 + 5 + 8 + 4 = 18 bytes and two of them are written, but the header says 1 and
// there is no end mark. `show` keeps the header's count and reads "NotAYear" in the date field as
// null.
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

// Damage that other dBase readers pass over: `show` reads what they read and
// says on stderr what it skipped or doubts, naming the file.
TEST(ShowDamaged, SkippedRowsAndDoubtfulValuesAreSaid) {
  using th::test::RawField;
  // Each record is 1 + 5 + 6 + 1 = 13 bytes.
  const std::vector<RawField> fields{{"NOMBRE", 'C', 5}, {"HORAS", 'N', 6, 1}, {"ACTIVO", 'L', 1}};
  const std::vector<std::string> rows{" Ana    12.5T", " Luis    3.0F", " Eva     7.0T",
                                      " Pau     1.5F", " Rosa    2.0T", " Joan   10.0T"};
  std::string eofInFlag = rawDBase3(fields, rows);
  // The header is 32 + 3 × 32 + 1 = 129 bytes, so record 1 starts at 129 and record 2 at 142.
  // Putting 0x1A on its deletion flag ends the read after one row.
  eofInFlag[std::size_t(32 + 32 * 3 + 1 + 13)] = '\x1A';  // where record 2 starts
  const struct {
    std::string name, bytes;
    std::size_t rows;
    std::string said;
  } cases[] = {
      {"eof-in-flag", eofInFlag, 1,
       "T.DBF: marca de fin de archivo (0x1A) en lugar del registro 2; la cabecera dice 6 registros, se leen 1"},
      {"byte-after-last", rawDBase3(fields, rows, {.eofMark = false}) + "Z", 6,
       "T.DBF: el archivo tiene 1 bytes tras el \u00faltimo registro"},
      {"part-of-a-record", rawDBase3(fields, rows, {.eofMark = false}) + " Mar", 6,
       "T.DBF: el archivo tiene 4 bytes tras el \u00faltimo registro"},
      {"byte-after-the-end-mark", rawDBase3(fields, rows) + "Z", 6,
       "T.DBF: el archivo tiene 2 bytes tras el \u00faltimo registro, donde s\u00f3lo va la marca de fin; no se "
       "leen"},
      {"duplicated-name", rawDBase3({{"NOMBRE", 'C', 5}, {"HORAS", 'N', 6, 1}, {"nombre", 'L', 1}}, rows), 6,
       "T.DBF: hay m\u00e1s de un campo llamado NOMBRE; por ese nombre se lee el primero (campo 1)"},
      {"decimal-comma", rawDBase3(fields, {" Ana    12,5T", " Luis    3.0F"}), 2,
       "T.DBF: el campo num\u00e9rico HORAS del registro 1 usa coma decimal ('12,5'); se lee como n\u00famero"},
      {"logical-garbage", rawDBase3(fields, {" Ana    12.5T", " Luis    3.0X"}), 2,
       "T.DBF: el campo l\u00f3gico ACTIVO del registro 2 no es T, F, Y, N ni ? ('X'); se lee vac\u00edo"},
  };
  // Each case expects the schema line plus its own row count on stdout, status 0, and its message
  // on stderr.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f(c.name);
    const auto run = f.show(f.write("T.DBF", c.bytes));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out), 1 + c.rows) << run.out;
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  // The value read with a comma is the number meant.
  Fixture f("comma-value");
  // "12,5" must come out as the JSON number 12.5, not as the text or as 12.
  const auto comma = f.show(f.write("T.DBF", rawDBase3(fields, {" Ana    12,5T"})));
  EXPECT_NE(comma.out.find("\"HORAS\":12.5"), std::string::npos) << comma.out;
  // A sound table, with its end mark, says nothing.
  Fixture sound("sound");
  // With the end mark and nothing after it, stderr stays empty, so each message above comes from
  // its own damage alone.
  const auto clean = sound.show(sound.write("T.DBF", rawDBase3(fields, rows)));
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.err, "");
}

}  // namespace
