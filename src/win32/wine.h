// Whether the program runs under Wine (a Linux school runs the generator and
// this program as Windows programs there) rather than on Windows itself.
#pragma once

namespace th::win32 {

// True when ntdll is Wine's (it exports wine_get_version); worked out once.
bool runningUnderWine();

}  // namespace th::win32
