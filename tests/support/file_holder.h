// Starts th_file_holder (file_holder_win32.cpp), another Windows process that
// holds a file open, and ends it (Windows build only).
#pragma once

#include <windows.h>

#include <string>

namespace th::test {

class FileHolder {
 public:
  // hostPath: UTF-8; sharing: "none", "rw" or "rwd"; lock: also lock byte
  // ranges. Returns once the holder said "ready" (or failed: see ready()).
  FileHolder(const std::string& hostPath, const std::string& sharing, bool lock) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE childIn = nullptr, childOut = nullptr;
    ::CreatePipe(&childIn, &input_, &inherit, 0);
    ::CreatePipe(&output_, &childOut, &inherit, 0);
    ::SetHandleInformation(input_, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(output_, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = childIn;
    start.hStdOutput = childOut;
    start.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command =
        L"\"" + wide(program()) + L"\" \"" + wide(hostPath) + L"\" " + wide(sharing) + (lock ? L" lock" : L"");
    started_ =
        ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start, &process_) != 0;
    ::CloseHandle(childIn);
    ::CloseHandle(childOut);
    if (started_) firstLine_ = readLine();
  }
  FileHolder(const FileHolder&) = delete;
  FileHolder& operator=(const FileHolder&) = delete;
  ~FileHolder() { finish(); }

  bool ready() const { return firstLine_ == "ready"; }
  const std::string& firstLine() const { return firstLine_; }

  // Lets the holder go: it reads the file through its handle, prints what it
  // read ("read <bytes>" or "error <code>") and ends. Returns that line.
  std::string finish() {
    if (input_) {
      ::CloseHandle(input_);
      input_ = nullptr;
    }
    if (!started_) return {};
    std::string last = readLine();
    ::WaitForSingleObject(process_.hProcess, 30000);
    ::CloseHandle(process_.hProcess);
    ::CloseHandle(process_.hThread);
    ::CloseHandle(output_);
    started_ = false;
    return last;
  }

 private:
  static std::string program() {
    std::string path = TH_FILE_HOLDER_PATH;
    for (char& c : path)
      if (c == '/') c = '\\';
    return path;
  }
  static std::wstring wide(const std::string& utf8) {
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
  }
  std::string readLine() {
    std::string line;
    char c;
    DWORD got = 0;
    while (::ReadFile(output_, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
      if (c != '\r') line += c;
    }
    return line;
  }

  HANDLE input_ = nullptr;
  HANDLE output_ = nullptr;
  PROCESS_INFORMATION process_{};
  bool started_ = false;
  std::string firstLine_;
};

}  // namespace th::test
