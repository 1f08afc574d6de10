#pragma once

#include <QColor>
#include <QWidget>

namespace morvane {

// Gives the native window of `window` the colour `ground` to be filled with by the desktop itself
// whenever part of it shows before the program has drawn there: as the window is mapped, before its
// first frame. Without one, X11 leaves what lay on the screen beneath, most often black. Only the
// X11 desktop has such a colour; elsewhere this does nothing.
void setWindowGround(const QWidget& window, const QColor& ground);

} // namespace morvane
