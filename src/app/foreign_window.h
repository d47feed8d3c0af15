// The window of another program that this one is shown inside (embedded
// mode). On X11 the generator hands over an X window id.
#pragma once

#include <cstdint>

namespace th::app {

enum class ForeignWindowCheck { Exists, Missing, CannotCheck };

// Whether id names a window on the X server this program draws on. Qt would
// ignore a wrong id silently and leave the window invisible inside nothing,
// so start-up asks the server first. CannotCheck on platforms other than X11
// (offscreen, Wayland), where Qt has no foreign windows anyway.
//
// libxcb is not linked: the check reaches it through the copy Qt's X11
// platform has already loaded into the process, so the program builds
// without the X development files.
ForeignWindowCheck checkForeignWindow(std::uint32_t id);

}  // namespace th::app
