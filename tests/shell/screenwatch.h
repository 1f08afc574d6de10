#pragma once

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <memory>

namespace morvane::testkit {

// Watches a place in a native window as the X server shows it on the screen, frame after frame as
// fast as the server answers, from the moment the window is mapped. It runs in a thread of its own
// with a connection of its own to the server, so it sees the screen while the program is busy, as
// a reader does, and not only between the program's events.
class ScreenWatch final {
public:
    // What to watch: `place` inside the X window `window`, except where the X window `covering`
    // (0 for none) lies over it while it is mapped.
    struct Target {
        std::uint32_t window = 0;
        QRect place;
        std::uint32_t covering = 0;
    };

    // The shares of the place seen of pixels near black, of pixels of the ground colour the watch was
    // given, and of others.
    struct Frame {
        double black = 0;
        double ground = 0;
        double other = 0;
    };

    // Starts watching, with nothing to watch yet.
    explicit ScreenWatch(QRgb ground);
    ~ScreenWatch();
    ScreenWatch(const ScreenWatch&) = delete;
    ScreenWatch& operator=(const ScreenWatch&) = delete;

    // Whether the watch reached the X server of $DISPLAY.
    bool connected() const;
    // Watches `target` from now on, in place of what it watched before.
    void watch(const Target& target);

    // How many frames it has seen so far, and the last one.
    int frames() const;
    Frame latest() const;
    // The frame with the most black so far, and its picture.
    Frame blackest() const;
    QImage blackestPicture() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace morvane::testkit
