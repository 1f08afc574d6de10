#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <vector>

class QWidget;

namespace morvane {

// Keeps a few controls that change with every page of a search to one paint per display frame.
// Their values are still set at once, so that what the program and a screen reader read of them is
// always current; only their painting waits. While pacing, a control that has just been painted
// holds its updates; its next change starts a frame, and when the frame has passed its updates are
// let go, so that the window system paints the latest value at its next turn, with every other
// control the same frame let go.
class PaintPacer final : public QObject {
public:
    // One frame of a 60 Hz display.
    static constexpr std::chrono::milliseconds kFrame{16};

    PaintPacer(std::vector<QWidget*> controls, std::chrono::milliseconds frame, QObject* parent);

    // From now on each control's next paint is its last until a frame after its next change.
    void start();
    // `control` is about to take a new value, which is to be painted. (Told before, since a control
    // not held yet may paint the value at once as it takes it.)
    void changing(QWidget* control);
    // The controls paint freely again; one whose updates were held is painted at the next turn.
    void stop();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Paced {
        QWidget* control;
        bool changed = false; // since its updates were held
    };

    void letGoOfChanged();
    static bool held(const Paced& paced);

    std::vector<Paced> controls_;
    QTimer frame_;
    bool pacing_ = false;
};

} // namespace morvane
