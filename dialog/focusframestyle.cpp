/*
 * Lets the application's style draw each control, then adds a highlight-coloured frame to a push
 * button that has keyboard focus.
 */
#include "dialog/focusframestyle.h"

#include <QApplication>
#include <QPainter>
#include <QPen>
#include <QStyleOption>

namespace morvane {
namespace {

// The frame's width, and how far inside the button's edge it lies, in pixels.
constexpr int kFrameWidth = 2;
constexpr int kFrameInset = 3;

} // namespace

// Built from the style's name, it gets a base style of its own rather than taking over the
// application's object.
FocusFrameStyle::FocusFrameStyle(QObject* owner)
    : QProxyStyle(QApplication::style()->name())
{
    setParent(owner);
}

void FocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton || !option->state.testFlag(State_HasFocus)) {
        return;
    }
    painter->save();
    // Antialiasing would blur the thin straight lines.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(option->palette.color(QPalette::Highlight), kFrameWidth));
    painter->setBrush(Qt::NoBrush);
    // The pen straddles the rectangle's line, so half its width is added: 3 + 2 / 2 = 4 pixels.
    const int inset = kFrameInset + kFrameWidth / 2;
    painter->drawRect(option->rect.adjusted(inset, inset, -inset, -inset));
    painter->restore();
}

} // namespace morvane
