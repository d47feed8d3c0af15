#include "win32/message_box.h"

#include <algorithm>

#include "platform/text/line_breaks.h"
#include "win32/text.h"

namespace th::win32 {

namespace {

// The box is made by the system; a hook on this thread renames its buttons
// the moment it is activated, before it is first painted.
HHOOK renameHook = nullptr;

constexpr const wchar_t* kOriginalProc = L"THBoxOriginalProc";

// A question's Escape (and its close box) answers No, as the system's Yes/No
// box has no answer for them.
LRESULT CALLBACK questionProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(::GetPropW(hwnd, kOriginalProc));
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    return ::CallWindowProcW(original, hwnd, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED),
                             reinterpret_cast<LPARAM>(::GetDlgItem(hwnd, IDNO)));
  }
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
    ::RemovePropW(hwnd, kOriginalProc);
  }
  return ::CallWindowProcW(original, hwnd, message, wParam, lParam);
}

// Centred over the window the box belongs to, kept on that window's monitor
// (Wine centres a message box on the screen).
void centreOverOwner(HWND box) {
  HWND owner = ::GetWindow(box, GW_OWNER);
  if (owner == nullptr || !::IsWindowVisible(owner) || ::IsIconic(owner)) return;
  RECT over, self;
  ::GetWindowRect(owner, &over);
  ::GetWindowRect(box, &self);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ::GetMonitorInfoW(::MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int width = self.right - self.left, height = self.bottom - self.top;
  const int left =
      std::clamp<int>((over.left + over.right - width) / 2, work.left, std::max<int>(work.left, work.right - width));
  const int top =
      std::clamp<int>((over.top + over.bottom - height) / 2, work.top, std::max<int>(work.top, work.bottom - height));
  ::SetWindowPos(box, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK renameButtons(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_ACTIVATE) {
    HWND box = reinterpret_cast<HWND>(wParam);
    wchar_t className[16] = {};
    ::GetClassNameW(box, className, 16);
    if (std::wstring_view(className) == L"#32770") {
      centreOverOwner(box);
      if (HWND ok = ::GetDlgItem(box, IDOK)) ::SetWindowTextW(ok, L"Aceptar");
      if (HWND yes = ::GetDlgItem(box, IDYES)) ::SetWindowTextW(yes, L"S\u00ed");
      if (HWND no = ::GetDlgItem(box, IDNO)) {
        ::SetWindowTextW(no, L"No");
        if (::GetDlgItem(box, IDCANCEL) == nullptr && ::GetPropW(box, kOriginalProc) == nullptr) {
          ::SetPropW(box, kOriginalProc, reinterpret_cast<HANDLE>(::GetWindowLongPtrW(box, GWLP_WNDPROC)));
          ::SetWindowLongPtrW(box, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(questionProc));
        }
      }
    }
  }
  return ::CallNextHookEx(renameHook, code, wParam, lParam);
}

int box(HWND owner, const std::string& text, UINT style) {
  HHOOK hook = ::SetWindowsHookExW(WH_CBT, renameButtons, nullptr, ::GetCurrentThreadId());
  HHOOK outer = renameHook;
  renameHook = hook;
  // The arrow while the box is up, whatever the window showed.
  HCURSOR before = ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
  const std::wstring body = wide(text::singleLineBreaks(text));
  const int answer = ::MessageBoxW(owner, body.c_str(), kBoxCaption, style | MB_SETFOREGROUND);
  ::SetCursor(before);
  renameHook = outer;
  if (hook != nullptr) ::UnhookWindowsHookEx(hook);
  return answer;
}

}  // namespace

void showNotice(HWND owner, const std::string& text) { box(owner, text, MB_OK); }

bool askYesNo(HWND owner, const std::string& text) {
  return box(owner, text, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void showError(HWND owner, const std::string& text) { box(owner, text, MB_OK | MB_ICONERROR); }

}  // namespace th::win32
