#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace morvane {

// Where a window restored from saved settings goes so that the reader can see and reach it,
// whatever the settings hold: no smaller than `least` and no larger than the screen it is put on,
// and wholly on that screen. `screens` are the parts of the screens that windows may take, the
// primary screen first; there is at least one.

// A window placed at `wanted` (its inside, as saved): on the screen that holds most of it, else on
// the screen nearest to it, moved onto it as far as it must.
QRect fitOnScreens(const QRect& wanted, const QList<QRect>& screens, QSize least);

// A window the desktop places, of the size `wanted`: as large as it may be on the primary screen.
QSize fitOnScreen(QSize wanted, const QRect& screen, QSize least);

} // namespace morvane
