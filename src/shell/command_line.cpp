/*
 * Turns the start-up parameters into a start mode. Only exactly two parameters embed the window:
 * the second is read as a hexadecimal handle, and the first, lowered, may pick a single panel.
 * parseHandle reads any "$"-prefixed text.
 */
#include "shell/command_line.h"

#include <fmt/format.h>

#include "platform/error.h"
#include "platform/text/messages.h"
#include "shell/shell_texts.h"

namespace th::shell {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// ASCII letters only, as the mode word is compared.
std::string asciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

}  // namespace

std::uint32_t parseHandle(const std::string& dollarText) {
  const auto fail = [&] { return Error(fmt::format(fmt::runtime(msg::kNotAnInteger), dollarText)); };
  if (dollarText.size() < 2 || dollarText[0] != '$') throw fail();
  std::uint64_t value = 0;
  for (std::size_t i = 1; i < dollarText.size(); ++i) {
    const int digit = hexDigit(dollarText[i]);
    if (digit < 0) throw fail();
    value = value * 16 + static_cast<std::uint64_t>(digit);
    // The limit is checked after each digit, so the 64-bit sum never overflows. "$100000000" fails
    // at its ninth digit, while leading zeros keep the value at 0.
    if (value > 0xFFFFFFFFu) throw fail();
  }
  return static_cast<std::uint32_t>(value);
}

StartMode parseCommandLine(const std::vector<std::string>& parameters) {
  StartMode mode;
  if (parameters.size() != 2) return mode;
  // A bad handle throws here, before embedded is set, so no start mode is returned.
  mode.parentWindow = parseHandle("$" + parameters[1]);
  mode.embedded = true;
  const std::string word = asciiLower(parameters[0]);
  if (word == kModeImport) mode.panels = Panels::ImportOnly;
  if (word == kModeExport) mode.panels = Panels::ExportOnly;
  return mode;
}

}  // namespace th::shell
