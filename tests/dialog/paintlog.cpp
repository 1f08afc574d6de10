/*
 * Records the paints of chosen widgets from outside them, through an event filter. Each paint
 * event adds the widget and the value it holds at that moment, and the queries count these entries
 * or look up the latest.
 */
#include "tests/dialog/paintlog.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>

namespace morvane::testkit {
namespace {

QString shownBy(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* bar = qobject_cast<const QProgressBar*>(widget)) {
        return QString::number(bar->value());
    }
    return {};
}

} // namespace

PaintLog::PaintLog(std::vector<QWidget*> watched)
{
    for (QWidget* widget : watched) {
        widget->installEventFilter(this);
    }
}

int PaintLog::count(const QWidget* widget) const
{
    return static_cast<int>(std::count_if(paints_.begin(), paints_.end(),
                                          [widget](const Paint& paint) { return paint.widget == widget; }));
}

QString PaintLog::lastShown(const QWidget* widget) const
{
    // Searched from the back, so the first hit is the newest paint.
    const auto last =
        std::find_if(paints_.rbegin(), paints_.rend(), [widget](const Paint& paint) { return paint.widget == widget; });
    return last != paints_.rend() ? last->shown : QString();
}

bool PaintLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        const auto* widget = static_cast<const QWidget*>(watched);
        paints_.push_back(Paint{widget, shownBy(widget)});
    }
    // False passes the event on; returning true would keep the widget from being painted at all.
    return false;
}

} // namespace morvane::testkit
