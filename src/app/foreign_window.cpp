/*
 * Asks the X server whether a window id exists. The check runs only when Qt runs on xcb, gives an
 * X connection and has libxcb loaded; otherwise it answers CannotCheck. A get-geometry request is
 * sent for the id and its reply awaited: a reply means Exists, none means Missing.
 */
#include "app/foreign_window.h"

#include <dlfcn.h>

#include <QGuiApplication>
#include <cstdlib>

namespace th::app {

namespace {

// The few libxcb declarations the check needs (stable ABI of libxcb.so.1).
struct XcbConnection;
struct XcbCookie {
  unsigned int sequence;
};
using GetGeometry = XcbCookie (*)(XcbConnection*, std::uint32_t);
using GetGeometryReply = void* (*)(XcbConnection*, XcbCookie, void** error);

}  // namespace

ForeignWindowCheck checkForeignWindow(std::uint32_t id) {
#if QT_CONFIG(xcb)
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return ForeignWindowCheck::CannotCheck;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return ForeignWindowCheck::CannotCheck;
  // RTLD_NOLOAD returns a handle only to a copy already in the process and loads nothing; the
  // handle still counts a reference, which the dlclose below gives back.
  void* xcb = ::dlopen("libxcb.so.1", RTLD_LAZY | RTLD_NOLOAD);
  if (xcb == nullptr) return ForeignWindowCheck::CannotCheck;
  auto getGeometry = reinterpret_cast<GetGeometry>(::dlsym(xcb, "xcb_get_geometry"));
  auto getReply = reinterpret_cast<GetGeometryReply>(::dlsym(xcb, "xcb_get_geometry_reply"));
  ForeignWindowCheck result = ForeignWindowCheck::CannotCheck;
  if (getGeometry != nullptr && getReply != nullptr) {
    auto* connection = reinterpret_cast<XcbConnection*>(x11->connection());
    void* error = nullptr;
    // For an id that names no window the reply is null and the error is filled; xcb allocates both
    // with malloc, hence the two frees.
    void* reply = getReply(connection, getGeometry(connection, id), &error);
    result = reply != nullptr ? ForeignWindowCheck::Exists : ForeignWindowCheck::Missing;
    std::free(reply);
    std::free(error);
  }
  ::dlclose(xcb);
  return result;
#else
  (void)id;
  return ForeignWindowCheck::CannotCheck;
#endif
}

}  // namespace th::app
