// Shows the Windows program's main window inside a stand-in for the timetable
// generator's window of this same program, for screenshots only
// (scripts/win32-screenshots.sh). Wine draws a window that is the child of
// another program's window nowhere (it gets no surface of its own), so the
// embedded layouts are pictured this way; the embedding across programs is
// tested with tools/generator_window_win32.cpp. The window is the real one
// (the shell over the Windows view) and reads C:\MIRSAL as the program does.
// It stays up until it is closed.
//
//   main_window_demo_win32 exportar|importar
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/files/host_file_system.h"
#include "platform/files/wide_text_win32.h"
#include "shell/main_shell.h"
#include "win32/text.h"
#include "win32/windows_view.h"

namespace {

LRESULT CALLBACK standinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    RECT r;
    ::GetClientRect(hwnd, &r);
    HBRUSH dark = ::CreateSolidBrush(RGB(0x40, 0x40, 0x48));
    ::FillRect(reinterpret_cast<HDC>(wParam), &r, dark);
    ::DeleteObject(dark);
    return 1;
  }
  if (message == WM_DESTROY) ::PostQuitMessage(0);
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring mode = argc > 1 ? argv[1] : L"";
  if (mode != L"exportar" && mode != L"importar") {
    std::fprintf(stderr, "usage: main_window_demo_win32 exportar|importar\n");
    return 2;
  }
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = standinProc;
  wc.hInstance = instance;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = L"THGeneratorStandin";
  ::RegisterClassExW(&wc);
  RECT frame{0, 0, 640, 360};
  ::AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  HWND standin =
      ::CreateWindowExW(0, L"THGeneratorStandin", L"Horvex (stand-in)", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0,
                        frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  ::ShowWindow(standin, SW_SHOW);

  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());
  th::shell::ShellOptions options;
  char handle[32];
  std::snprintf(handle, sizeof handle, "%llX", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(standin)));
  options.parameters = {th::win32::narrow(mode), handle};
  // A profile file of the demo's own, in the temporary folder.
  wchar_t temp[MAX_PATH];
  ::GetTempPathW(MAX_PATH, temp);
  options.iniPath = th::files::win32::utf8FromWide(temp) + "Horvex.ini";
  options.initialFolder = "C:\\MIRSAL";
  th::win32::WindowsView view(instance, fs, fs.drives(), options);
  return view.run();
}
