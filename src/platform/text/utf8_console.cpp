/*
 * On Windows, the constructor rebuilds the arguments from the wide command line in UTF-8 and
 * switches console output to UTF-8; the destructor restores the old code page. Elsewhere, or when
 * that list is empty, main's argv is copied instead, and argv() points into the strings this
 * object owns.
 */
#include "platform/text/utf8_console.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs
#endif

namespace th::text {

#ifdef _WIN32
namespace {

std::string utf8(const wchar_t* wide) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  // The count includes the terminating null, so 1 means an empty text and 0 a failed conversion;
  // both give an empty string.
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n - 1), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  return out;
}

}  // namespace
#endif

Utf8Console::Utf8Console(int argc, char** argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments_.push_back(utf8(wide[i]));
    ::LocalFree(wide);
  }
  previousOutputCodePage_ = ::GetConsoleOutputCP();
  // Zero means there is no console: nothing is switched, and the destructor restores nothing.
  if (previousOutputCodePage_ != 0) ::SetConsoleOutputCP(CP_UTF8);
#endif
  if (arguments_.empty()) arguments_.assign(argv, argv + argc);
  // Taken only after arguments_ is complete, since its growth could move short strings' buffers.
  for (std::string& a : arguments_) pointers_.push_back(a.data());
  pointers_.push_back(nullptr);
}

Utf8Console::~Utf8Console() {
#ifdef _WIN32
  if (previousOutputCodePage_ != 0) ::SetConsoleOutputCP(previousOutputCodePage_);
#endif
}

}  // namespace th::text
