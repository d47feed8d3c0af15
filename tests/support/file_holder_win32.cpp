// th_file_holder: another Windows program holding a file, for the tests of
// sharing and locks (Windows build only).
//   th_file_holder PATH SHARING [lock]
// SHARING: none (shares nothing), rw (reading and writing), rwd (also
// deleting); "lock" also locks bytes 0 to 9 and one byte at 0xEFFFFFFF, the
// way a dBase engine locks a record and its table. Prints "ready" once the
// file is held, waits until its standard input closes, then reads the first
// bytes through its own handle and prints "read <bytes>" or "error <code>".
#include <windows.h>

#include <cstdio>
#include <string>

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) return 2;
  const std::wstring sharing = argv[2];
  const DWORD share = sharing == L"none" ? 0
                      : sharing == L"rw" ? FILE_SHARE_READ | FILE_SHARE_WRITE
                                         : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE file = ::CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    std::printf("error %lu\n", ::GetLastError());
    return 1;
  }
  if (argc > 3 && std::wstring(argv[3]) == L"lock") {
    OVERLAPPED record{}, table{};
    table.Offset = 0xEFFFFFFF;
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 10, 0, &record) ||
        !::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &table)) {
      std::printf("error %lu\n", ::GetLastError());
      return 1;
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);
  char sink[64];
  DWORD got = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), sink, sizeof sink, &got, nullptr) && got > 0) {}
  char bytes[32] = {};
  DWORD read = 0;
  ::SetFilePointer(file, 0, nullptr, FILE_BEGIN);
  if (!::ReadFile(file, bytes, sizeof bytes - 1, &read, nullptr)) {
    std::printf("error %lu\n", ::GetLastError());
  } else {
    std::printf("read %s\n", std::string(bytes, read).c_str());
  }
  ::CloseHandle(file);
  return 0;
}
