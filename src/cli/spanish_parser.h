// The command-line parser in the program's language: CLI11 writes its usage,
// help and error texts in English; everything a user reads from transhorvex
// is Spanish, like the rest of the program.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace th::cli {

inline constexpr const char* kProgramName = "transhorvex";

// Installs the Spanish help formatter and failure message on `app`, names the
// help flag in Spanish. Call before any
// option or subcommand is added: subcommands take these over when created.
void speakSpanish(CLI::App& app);

// What a message echoes of the user's input: at most about `limit` bytes,
// cut between characters, with the full length said after the cut
// ("xxx... (60000 caracteres)").
inline constexpr std::size_t kEchoLimit = 200;
std::string echoed(std::string_view text, std::size_t limit = kEchoLimit);

// The Spanish text of a parse error of `app` (without the program name in front).
std::string parseErrorText(const CLI::Error& error, const CLI::App& app);

}  // namespace th::cli
