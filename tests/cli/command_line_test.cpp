// The batch command's conventions: Spanish usage and errors naming what was
// wrong, "transhorvex: " in front of every error, --version and `help`, and
// output that cannot be written is a failure. School folders are checked
// before anything in C:\HXTEMP is touched.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <string>

#include "demo_school.h"
#include "platform/files/host_file_system.h"
#include "platform/version.h"
#include "support/cli_run.h"
#include "support/wine_prefix.h"

namespace {

namespace stdfs = std::filesystem;
using th::test::CommandRun;
using th::test::WinePrefix;

// Words of CLI11's own English texts that must not reach a user.
const char* const kEnglish[] = {"required", "expected", "Usage",      "Options",  "OPTIONS",   "Subcommands",
                                "TEXT ",    "TEXT:",    "subcommand", "Run with", "arguments "};

// Each word is searched for as a case-sensitive substring, so a Spanish text that happens to
// contain one of these spellings fails as well; a failure names the word and prints the whole
// text.
void expectSpanish(const std::string& text) {
  for (const char* word : kEnglish) EXPECT_EQ(text.find(word), std::string::npos) << word << " in:\n" << text;
}

// Every bad command line ends with status 2 and only writes to stderr, so a caller can tell a
// usage error from a failed run, which the other tests expect to end with status 1.
TEST(CommandLineTest, BadCommandLinesSayWhatIsWrongInSpanish) {
  WinePrefix prefix;
  const struct {
    std::string args;
    std::string said;
  } cases[] = {
      {"", "transhorvex: falta la orden (show, stage, export, import, horario, generar o help)\n"},
      {"frob", "transhorvex: orden desconocida: frob\n"},
      {"frob --school x", "transhorvex: orden desconocida: frob\n"},
      {"export", "transhorvex: falta --school\n"},
      {"export --school", "transhorvex: --school: falta su valor\n"},
      {"show", "transhorvex: falta FILE\n"},
      {"show a.dbf b.dbf", "transhorvex: orden o argumento desconocido: b.dbf\n"},
      {"import --school 'C:\\' --dni 7", "transhorvex: --dni: se espera ABREV=NUMERO\n"},
      {"help nope", "transhorvex: orden desconocida: nope\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = th::test::runCli(prefix.root(), c.args);
    EXPECT_EQ(r.status, 2);
    // rfind with position 0 only matches at the start, so stderr must begin with the message;
    // anything after it, such as a usage hint, is allowed.
    EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
    // The check covers all of stderr, so any English that CLI11 adds after the Spanish message is
    // also caught.
    expectSpanish(r.err);
  }
}

// Each way of asking for help must succeed, print the usage line of the command asked about, and
// carry no English text or executable path.
TEST(CommandLineTest, HelpAndVersion) {
  WinePrefix prefix;
  const struct {
    std::string args;
    std::string usage;
  } cases[] = {
      {"--help", "Uso: transhorvex [OPCIONES] ORDEN\n"},
      {"help", "Uso: transhorvex [OPCIONES] ORDEN\n"},
      {"help import", "Uso: transhorvex import [OPCIONES]\n"},
      {"import --help", "Uso: transhorvex import [OPCIONES]\n"},
      {"show --help", "Uso: transhorvex show [OPCIONES] FILE\n"},
      {"help horario", "Uso: transhorvex horario [OPCIONES]\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = th::test::runCli(prefix.root(), c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.usage), std::string::npos) << r.out;
    // The program's name, never the path it was started by.
    EXPECT_EQ(r.out.find(TH_CLI_PATH), std::string::npos) << r.out;
    expectSpanish(r.out);
  }
  // The top-level help lists the commands under a Spanish heading, with show first.
  EXPECT_NE(th::test::runCli(prefix.root(), "--help").out.find("\u00d3rdenes:\n  show"), std::string::npos);
  // A repeated option is shown repeated, never as a list with colons.
  const std::string importHelp = th::test::runCli(prefix.root(), "import --help").out;
  EXPECT_EQ(importHelp.find("INICIO-FINAL:"), std::string::npos) << importHelp;
  // The example gives --hour once per period, in the form the option accepts.
  EXPECT_NE(importHelp.find("--hour 1=8:30-9:25 --hour 2=9:25-10:20"), std::string::npos) << importHelp;
  // --version succeeds with a single line built from th::kVersion, so the test follows any change
  // of version number without being edited.
  const CommandRun version = th::test::runCli(prefix.root(), "--version");
  EXPECT_EQ(version.status, 0);
  // The build's one version number (the CMake project's).
  EXPECT_EQ(version.out, fmt::format("transhorvex {} (TransHorvexValencia)\n", th::kVersion));
}

// An argument of any length is refused like a short one, and what the
// message echoes of it is cut: the error stays a few lines long.
TEST(CommandLineTest, AVeryLongArgumentIsRefusedAndEchoedCut) {
  WinePrefix prefix;
  // 60000 characters, far more than any message should echo, used as a command, an option value,
  // an option name and a stray argument.
  const std::string longWord(60000, 'x');
  const struct {
    std::string args;
    std::string said;
  } cases[] = {
      {"export --school 'C:\\MIRSAL' " + longWord, "transhorvex: orden o argumento desconocido: xxx"},
      {longWord, "transhorvex: orden desconocida: xxx"},
      {"help " + longWord, "transhorvex: orden desconocida: xxx"},
      {"show --format " + longWord + " a.dbf", "transhorvex: --format"},
      {"export --school 'C:\\MIRSAL' --" + longWord, "transhorvex: argumento no esperado: --xxx"},
      {"import --school 'C:\\MIRSAL' --dni " + longWord, "transhorvex: --dni: se espera ABREV=NUMERO"},
      {"import --school 'C:\\MIRSAL' --hour 1=" + longWord, "transhorvex: --hour"},
      {"horario --school 'C:\\MIRSAL' --room x --group " + longWord, "transhorvex: "},
  };
  for (const auto& c : cases) {
    // Only the first 60 characters go into the trace, so a failure report stays readable.
    SCOPED_TRACE(c.args.substr(0, 60));
    const CommandRun r = th::test::runCli(prefix.root(), c.args);
    EXPECT_EQ(r.status, 2) << r.err.substr(0, 300);
    EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << r.err.substr(0, 300);
    // The whole error must stay under 1000 bytes even though the argument is 60000.
    EXPECT_LT(r.err.size(), 1000u) << r.err.substr(0, 300);
    // Some cases, such as --format, --hour and the horario group, need not echo the value, so the
    // cut is only checked when "xxx" appears.
    if (r.err.find("xxx") != std::string::npos) {
      // An echoed value must be cut and marked with an ellipsis and a parenthesis, not printed
      // whole.
      EXPECT_NE(r.err.find("xxx... (600"), std::string::npos) << r.err.substr(0, 300);
    }
  }
}

// A full disk behind stdout: the command fails instead of ending as done.
TEST(CommandLineTest, OutputThatCannotBeWrittenIsAnError) {
  // Writes to /dev/full always fail, so the test is skipped where that device does not exist.
  if (!stdfs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  WinePrefix prefix;
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.prefix())};
  th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 40, 2);
  for (const std::string args : {"--help", "--version", "help", "stage --school 'C:\\MIRSAL'",
                                 "show 'C:\\MIRSAL\\centro.dbf'", "export --school 'C:\\MIRSAL'"}) {
    SCOPED_TRACE(args);
    // Even the short --help and --version texts cannot be written, so each command must report the
    // failed write rather than end as done.
    const CommandRun r = th::test::runCli(prefix.root(), args + " >/dev/full");
    // Status 1, not 2: the command line was fine and the run itself failed.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("transhorvex: no se ha podido escribir la salida est\u00e1ndar"), std::string::npos) << r.err;
  }
}

// Every file below C:\HXTEMP, with its bytes.
std::map<std::string, std::string> exchangeFiles(const WinePrefix& prefix) {
  std::map<std::string, std::string> files;
  // recursive_directory_iterator throws if HXTEMP does not exist, so this is only called after an
  // export has created it.
  for (const auto& e : stdfs::recursive_directory_iterator(prefix.driveC() / "HXTEMP"))
    if (e.is_regular_file()) files[e.path().string()] = WinePrefix::readHostFile(e.path());
  return files;
}

TEST(CommandLineTest, SchoolFoldersAreCheckedBeforeAnythingIsTouched) {
  WinePrefix prefix;
  th::files::HostFileSystem fs{th::files::DriveMap(prefix.prefix())};
  th::tools::writeDemoSchool(fs, "C:\\MIRSAL", 40, 2);
  // A successful export first fills HXTEMP, so the later refusals have something they could
  // damage.
  ASSERT_EQ(th::test::runCli(prefix.root(), "export --school 'C:\\MIRSAL'").status, 0);
  const auto before = exchangeFiles(prefix);
  // More than ten files makes an emptied or partly rewritten folder visible in the comparison.
  ASSERT_GT(before.size(), 10u);
  const struct {
    std::string args;
    std::string said;
  } cases[] = {
      {"stage --school 'C:\\NOPE'", "transhorvex: --school: la carpeta C:\\NOPE no existe\n"},
      {"export --school 'C:\\NOPE'", "transhorvex: --school: la carpeta C:\\NOPE no existe\n"},
      {"import --school 'C:\\NOPE'", "transhorvex: --school: la carpeta C:\\NOPE no existe\n"},
      {"stage --school 'Q:\\X'", "transhorvex: --school: Q:\\X: la unidad Q: no est\u00e1 asignada"},
      {"export --school 'q:\\MIRSAL'", "transhorvex: --school: q:\\MIRSAL: la unidad Q: no est\u00e1 asignada"},
      {"stage --school '\\\\server\\share\\MIRSAL'",
       "transhorvex: --school: \\\\server\\share\\MIRSAL es una ruta de red (UNC), que no se admite"},
      {"export --school '" + (prefix.driveC() / "NOPE").string() + "'", "no existe\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    const CommandRun r = th::test::runCli(prefix.root(), c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
    EXPECT_EQ(r.err.rfind("transhorvex: ", 0), 0u) << r.err;
    // The comparison runs after every case, so each refusal on its own is shown to leave the
    // exchange folder untouched.
    EXPECT_EQ(exchangeFiles(prefix), before);
  }
}

// A prefix without drive C:, or a folder that is no prefix at all: say
// where drive C: is looked for.
TEST(CommandLineTest, AMissingDriveCIsNamed) {
  WinePrefix prefix;
  // Removing the c: link leaves a prefix with no drive C:, while no-prefix-here has no dosdevices
  // folder at all.
  stdfs::remove(prefix.root() / "dosdevices" / "c:");
  stdfs::create_directories(prefix.root() / "no-prefix-here");
  for (const stdfs::path& where : {prefix.root(), prefix.root() / "no-prefix-here"}) {
    for (const char* args : {"stage --school 'C:\\MIRSAL'", "import --school 'C:\\MIRSAL'"}) {
      SCOPED_TRACE(fmt::format("{} {}", where.string(), args));
      const CommandRun r = th::test::runCli(where, args);
      // Status 1, not 2: the arguments are valid, but the environment cannot be used.
      EXPECT_EQ(r.status, 1);
      // The message names the exact folder searched, built from the folder the command runs
      // against, so the user can see which prefix was used.
      EXPECT_NE(r.err.find(fmt::format("transhorvex: la unidad C: no est\u00e1 asignada: se busca en {}/dosdevices/c:",
                                       where.string())),
                std::string::npos)
          << r.err;
      EXPECT_NE(r.err.find("WINEPREFIX"), std::string::npos);
      // The missing drive must be reported as such, not as a bad file name.
      EXPECT_EQ(r.err.find("Nombre de archivo inv\u00e1lido"), std::string::npos);
    }
  }
  // A refused run must not create dosdevices in a folder that is no prefix.
  EXPECT_FALSE(stdfs::exists(prefix.root() / "no-prefix-here" / "dosdevices"));
  // A refused run must not create the exchange folder on drive C: either.
  EXPECT_FALSE(stdfs::exists(prefix.driveC() / "HXTEMP"));
}

}  // namespace
