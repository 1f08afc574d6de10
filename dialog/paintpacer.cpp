#include "dialog/paintpacer.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>

namespace morvane {

PaintPacer::PaintPacer(std::vector<QWidget*> controls, std::chrono::milliseconds frame, QObject* parent)
    : QObject(parent)
{
    for (QWidget* control : controls) {
        controls_.push_back(Paced{control});
        control->installEventFilter(this);
    }
    frame_.setSingleShot(true);
    // Never sooner than a frame: a coarse timer may fire a little early.
    frame_.setTimerType(Qt::PreciseTimer);
    frame_.setInterval(frame);
    connect(&frame_, &QTimer::timeout, this, &PaintPacer::letGoOfChanged);
}

void PaintPacer::start()
{
    stop();
    pacing_ = true;
}

void PaintPacer::changing(QWidget* control)
{
    const auto paced = std::find_if(controls_.begin(), controls_.end(),
                                    [control](const Paced& candidate) { return candidate.control == control; });
    // A control not held yet paints the new value with the update it asks for.
    if (paced == controls_.end() || !held(*paced)) {
        return;
    }
    paced->changed = true;
    if (!frame_.isActive()) {
        frame_.start();
    }
}

void PaintPacer::stop()
{
    pacing_ = false;
    frame_.stop();
    for (Paced& paced : controls_) {
        paced.changed = false;
        // Updates let go of are asked for at once: what changed meanwhile is painted.
        paced.control->setUpdatesEnabled(true);
    }
}

bool PaintPacer::eventFilter(QObject* watched, QEvent* event)
{
    if (pacing_ && event->type() == QEvent::Paint) {
        // The paint goes ahead; what changes after it waits for the next frame.
        static_cast<QWidget*>(watched)->setUpdatesEnabled(false);
    }
    return false;
}

void PaintPacer::letGoOfChanged()
{
    for (Paced& paced : controls_) {
        if (paced.changed) {
            paced.changed = false;
            paced.control->setUpdatesEnabled(true);
        }
    }
}

bool PaintPacer::held(const Paced& paced)
{
    return !paced.control->updatesEnabled();
}

} // namespace morvane
