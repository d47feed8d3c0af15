// The batch command's whole command line: the input bytes, cut at each NUL,
// are the arguments after the program's name. Whatever they are, the parse
// ends in a command to run, help, or a bad command line (exit code 2) said
// in a message of bounded length: an argument is echoed cut, never whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/batch_parser.h"
#include "cli/import_command.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"transhorvex"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += char(data[i]);
    }
  }
  if (size > 0) words.push_back(word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  argv.push_back(nullptr);

  th::cli::BatchCommandLine commandLine;
  std::ostringstream out, err;
  const auto code = commandLine.parse(int(words.size()), argv.data(), out, err);
  if (code) check(*code == th::cli::kExitDone || *code == th::cli::kExitUsage);
  // A refusal says what it refuses in a few lines, whatever was typed.
  if (code == th::cli::kExitUsage) check(!err.str().empty() && err.str().size() <= 2048);
  if (!code) check(err.str().empty() && out.str().empty());
  return 0;
}
