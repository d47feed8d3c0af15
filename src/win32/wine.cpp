/*
 * Detects Wine by looking for the wine_get_version export in the loaded ntdll, checked once per
 * process.
 */
#include "win32/wine.h"

#include <windows.h>

namespace th::win32 {

bool runningUnderWine() {
  static const bool wine = [] {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
  }();
  return wine;
}

}  // namespace th::win32
