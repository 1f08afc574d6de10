#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace morvane {

// Where a window whose frame is `size` goes beside the window whose frame is `window`, on the part
// `screen` of the screen that windows may take. Beside it where the screen has room: to its right,
// else to its left, else below or above it (moved along its side as far as the screen needs). Else against the screen's
// right or left side, level with the window's top or at the screen's foot, where it covers least of `content` (what the
// reader reads in that window), keeping the window's title and tool bars in sight where it can. The answer is the
// frame's top left corner, and the frame lies on the screen (from its top left corner, when it is
// larger than the screen).
QPoint placeBeside(const QRect& window, const QRect& content, QSize size, const QRect& screen);

} // namespace morvane
