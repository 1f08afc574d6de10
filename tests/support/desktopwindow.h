#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

class QWidget;

namespace morvane::testkit {

// What the window manager and the program have said of a window on the desktop, read from the
// X server (through xprop): its properties, by name.
class DesktopWindow final {
public:
    explicit DesktopWindow(const QWidget& window);

    // The names of the atoms a property holds, such as _NET_WM_ALLOWED_ACTIONS.
    QStringList atoms(const char* property) const;
    // The 32-bit numbers a property holds, such as _NET_FRAME_EXTENTS.
    std::vector<std::uint32_t> numbers(const char* property) const;

    // Waits until the window manager has framed the window and Qt knows its frame.
    bool waitUntilFramed() const;

private:
    const QWidget& window_;
};

} // namespace morvane::testkit
