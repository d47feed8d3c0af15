// The command-line parser in the program's language: CLI11 writes its usage,
// help and error texts in English; everything a user reads from transhorvex
// is Spanish, like the rest of the program.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace th::cli {

inline constexpr const char* kProgramName = "transhorvex";

// Installs the Spanish help formatter and failure message on `app`, names the
// help flag in Spanish. Call before any
// option or subcommand is added: subcommands take these over when created.
void speakSpanish(CLI::App& app);

// The Spanish text of a parse error of `app` (without the program name in front).
std::string parseErrorText(const CLI::Error& error, const CLI::App& app);

}  // namespace th::cli
