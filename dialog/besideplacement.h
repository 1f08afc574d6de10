#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace morvane {

// Where a window whose frame is `size` goes beside the window whose frame is `window`, on the part
// `screen` of the screen that windows may take: to its right when the screen has room there, else
// to its left; else, of the places beside each of its sides moved onto the screen, the first that
// covers least of `content` (what the reader reads in that window). The answer is the frame's top
// left corner, and the frame lies on the screen (from its top left corner, when it is larger).
QPoint placeBeside(const QRect& window, const QRect& content, QSize size, const QRect& screen);

} // namespace morvane
