// The one exception family of the program.
//
// what() is the exact text the user must see (code page 1252 bytes), without
// the final full stop that the error box adds. detail() optionally names what
// the error is about (usually a file, as a program path) for the batch command
// and the error box to show on a second line; tests assert what() exactly.
#pragma once

#include <stdexcept>
#include <string>

namespace th {

class Error : public std::runtime_error {
 public:
  explicit Error(const std::string& text, std::string detail = {})
      : std::runtime_error(text), detail_(std::move(detail)) {}
  const std::string& detail() const noexcept { return detail_; }

 private:
  std::string detail_;
};

// The text shown for an error: what() followed, when there is one, by a line
// with the detail. The error box adds its full stop to the first line only.
std::string describe(const Error& e);

}  // namespace th
