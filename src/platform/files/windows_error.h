// Windows system error numbers (GetLastError) as the file layer's codes.
// Plain numbers, so the table is the same on every build and tested on all.
#pragma once

namespace th::files {

// 2 -> 2; 3, 15 (no such drive), 123, 161, 206, 267 (bad names) -> 3; 4 -> 4;
// 5, 19 (write-protected), 80/183 (exists), 303 (delete pending) -> 5; 6 -> 6;
// 21 -> 21; 32 -> 32 (sharing violation); 33 -> 33 (a byte range locked by
// another opener); 39, 112 -> 101 (disk full); 23, 1117 -> 1117. Any other
// number is kept, except those that would read as one of the runtime's own
// codes (100 to 106), which become 1117.
int codeFromWindowsError(unsigned long error);

}  // namespace th::files
