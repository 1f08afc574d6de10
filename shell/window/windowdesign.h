#pragma once

#include "ui/twips.h"

#include <QWidget>

// The design of the browser window, in twips: the one place that fixes where its controls go and
// how large they are. The window and its address box are laid out from these alone; only the find
// bar takes the height its own contents ask for.
namespace morvane::design {

inline constexpr int kInitialWidth = 12000;
inline constexpr int kToolBarHeight = 600;
inline constexpr int kExitTop = 90;
inline constexpr int kExitWidth = 1095;
inline constexpr int kExitHeight = 420;
inline constexpr int kExitFromRight = 1150;
inline constexpr int kStripHeight = 720;
inline constexpr int kAddressLabelLeft = 50;
inline constexpr int kAddressLabelTop = 30;
inline constexpr int kAddressLabelWidth = 1200;
inline constexpr int kAddressLabelHeight = 255;
inline constexpr int kAddressBoxLeft = 50;
inline constexpr int kAddressBoxHeight = 360;
inline constexpr int kAddressBoxBelowLabel = 15;
inline constexpr int kMargin = 50;
// The "Find a band" field, at the right of the toolbar, left of the Exit button.
inline constexpr int kFindBandWidth = 3000;
inline constexpr int kFindBandLeast = 1200;
// The least size a window is restored at: room for the toolbar, the address box and some of a page.
inline constexpr int kLeastWidth = 6000;
inline constexpr int kLeastHeight = 4500;

// A control's place and size, read and set in twips.

inline int widthOf(const QWidget* widget)
{
    return twipsFromPixels(widget->width());
}

inline int heightOf(const QWidget* widget)
{
    return twipsFromPixels(widget->height());
}

inline int topOf(const QWidget* widget)
{
    return twipsFromPixels(widget->y());
}

inline void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rectFromTwips(left, top, width, height));
}

inline void setLeft(QWidget* widget, int left)
{
    widget->move(pixelsFromTwips(left), widget->y());
}

inline void setTop(QWidget* widget, int top)
{
    widget->move(widget->x(), pixelsFromTwips(top));
}

// A size below zero is refused: the control keeps the size it has and the layout goes on.
inline void setWidth(QWidget* widget, int width)
{
    if (width >= 0) {
        widget->resize(pixelsFromTwips(width), widget->height());
    }
}

inline void setHeight(QWidget* widget, int height)
{
    if (height >= 0) {
        widget->resize(widget->width(), pixelsFromTwips(height));
    }
}

} // namespace morvane::design
