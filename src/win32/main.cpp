// TransHorvexValencia for Windows: the window program drawn with the Windows
// API. Started by the timetable generator with a mode word and its window's
// handle it shows inside that window; started without them it is a
// standalone window.
#include <windows.h>

#include <shellapi.h>

#include <clocale>

#include "platform/files/host_file_system.h"
#include "platform/files/wide_text_win32.h"
#include "shell/shell_texts.h"
#include "win32/profile.h"
#include "win32/text.h"
#include "win32/windows_view.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  // Numbers typed or shown by the runs use the user's decimal separator.
  std::setlocale(LC_NUMERIC, "");
  th::files::HostFileSystem fs(th::files::DriveMap::fromEnvironment());

  th::shell::ShellOptions options;
  int argc = 0;
  if (LPWSTR* argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc)) {
    for (int i = 1; i < argc; ++i) options.parameters.push_back(th::win32::narrow(argv[i]));
    ::LocalFree(argv);
  }
  // The generator's profile file lies beside this program.
  std::wstring program(MAX_PATH, L'\0');
  program.resize(::GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  const std::wstring folder = program.substr(0, program.find_last_of(L"\\/") + 1);
  options.iniPath = th::files::win32::utf8FromWide(folder) + th::shell::kIniFileName;
  // The flag goes through the system's profile function, which the generator reads it with.
  options.writeProfile = th::win32::writeProfileString;
  // The folder list starts at the current folder.
  std::wstring current(MAX_PATH, L'\0');
  current.resize(::GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data()));
  const auto dos = fs.drives().toDos(th::files::win32::utf8FromWide(current));
  options.initialFolder = dos.value_or(std::string{fs.drives().currentDrive(), ':', '\\'});

  th::win32::WindowsView view(instance, fs, fs.drives(), std::move(options));
  return view.run();
}
