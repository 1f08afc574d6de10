#include "shell/window/windowground.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>

namespace morvane {

void setWindowGround(const QWidget& window, const QColor& ground)
{
    // Other platforms than the X11 one may answer for X11 too (the offscreen one does), with windows
    // that are none of the X server's.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const WId native = window.internalWinId();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr || x11->connection() == nullptr
        || native == 0) {
        return;
    }
    // A pixel of the window's true-colour visual; its alpha, where the visual has one, opaque.
    const std::uint32_t pixel = ground.rgb();
    xcb_connection_t* connection = x11->connection();
    xcb_change_window_attributes(connection, static_cast<xcb_window_t>(native), XCB_CW_BACK_PIXEL, &pixel);
    xcb_flush(connection);
}

} // namespace morvane
