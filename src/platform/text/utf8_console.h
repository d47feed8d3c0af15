// The command line and the terminal in UTF-8 on every system.
//
// On Linux both are UTF-8 already. On Windows main()'s argv is in the ANSI
// code page, which loses every character outside it, and the console shows
// bytes in its OEM code page ("VALENCIÃ" for UTF-8 "VALENCIÁ"): the arguments
// are taken from the wide command line instead, and the console is switched
// to UTF-8 output for the life of the program.
#pragma once

#include <string>
#include <vector>

namespace th::text {

class Utf8Console {
 public:
  Utf8Console(int argc, char** argv);
  Utf8Console(const Utf8Console&) = delete;
  Utf8Console& operator=(const Utf8Console&) = delete;
  ~Utf8Console();

  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }

 private:
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;                           // argv(): one per argument, then nullptr
  [[maybe_unused]] unsigned previousOutputCodePage_ = 0;  // Windows only
};

}  // namespace th::text
