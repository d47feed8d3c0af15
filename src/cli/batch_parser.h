// The batch command's command line: its commands and options, parsed with the
// Spanish texts. What is parsed here only fills the arguments; the commands
// themselves run in main.cpp.
#pragma once

#include <CLI/CLI.hpp>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/generar_command.h"
#include "cli/horario_command.h"
#include "cli/import_command.h"
#include "cli/show.h"
#include "platform/files/host_file_system.h"

namespace th::cli {

// `import`'s command line.
struct ImportArguments {
  std::string school, centre, report;
  std::vector<std::string> dnis, hours;
  bool dryRun = false, force = false;
  CLI::Option* centreOption = nullptr;

  CLI::App* add(CLI::App& app);
  // Throws UsageError for a school folder that cannot be used.
  ImportOptions options(files::HostFileSystem& fs) const;
};

// Every command's arguments, as the parser fills them (UTF-8).
struct BatchArguments {
  std::string showFile, showForm;
  ShowOptions showOptions;
  std::string school, exportSchool, language = "VALENCI\u00c1", helpTopic;
  ImportArguments importArgs;
  HorarioArguments horarioArgs;
  GenerarArguments generarArgs;
  CLI::App *show = nullptr, *stage = nullptr, *exportCommand = nullptr, *importCommand = nullptr, *horario = nullptr,
           *generar = nullptr, *help = nullptr;
};

class BatchCommandLine {
 public:
  BatchCommandLine();
  BatchCommandLine(const BatchCommandLine&) = delete;
  BatchCommandLine& operator=(const BatchCommandLine&) = delete;

  // Parses argv (UTF-8; argv[0] is the program). Help, the version and a bad
  // command line are answered here on `out` and `err`, and their exit code is
  // returned; nullopt when a command is to run with arguments(). Once only.
  std::optional<int> parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
  const BatchArguments& arguments() const { return args_; }

 private:
  bool unknownCommand(int argc, const char* const* argv, std::ostream& err) const;
  int showHelp(std::ostream& out, std::ostream& err);

  CLI::App app_;
  BatchArguments args_;
};

}  // namespace th::cli
