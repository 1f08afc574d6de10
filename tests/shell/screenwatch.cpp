/*
 * Takes picture after picture of a rectangle in an X window, on a thread and an xcb connection of
 * its own, and sorts the pixels into near black, ground colour and others. watch() leaves a target
 * for the thread; run() copies it, look() fetches the picture and count() turns it into shares,
 * which the getters copy out. The thread starts in the constructor once the connection stands and
 * is joined in the destructor before the connection closes.
 */
#include "tests/shell/screenwatch.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace morvane::testkit {
namespace {

// All three channels must be below the limit: (23, 23, 23) is near black, (24, 0, 0) is not.
bool nearBlack(QRgb pixel)
{
    constexpr int kDarkest = 24;
    return qRed(pixel) < kDarkest && qGreen(pixel) < kDarkest && qBlue(pixel) < kDarkest;
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

// xcb hands out replies that the caller must release with free(). A null reply gives an empty
// pointer, which the callers test before use.
template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

// The lock guards everything from `target` to `blackestPicture`. `ground` and `connection` need
// none: they are set before the thread starts, and the connection is closed only after it has
// ended. `stopping` is atomic because the loop reads it without the lock.
struct ScreenWatch::State {
    QRgb ground = 0;
    xcb_connection_t* connection = nullptr;
    std::atomic<bool> stopping = false;
    mutable std::mutex lock;
    Target target;
    int frames = 0;
    Frame latest;
    Frame blackest;
    QImage blackestPicture;
    std::thread thread;

    void run()
    {
        while (!stopping) {
            dropEvents();
            Target now;
            {
                // The target is copied so that the lock is free again before the server is asked;
                // watch() and the getters do not have to wait for its answers.
                const std::lock_guard guard(lock);
                now = target;
            }
            if (now.window != 0 && !now.place.isEmpty() && viewable(now.window)) {
                look(now);
            } else {
                // Only an idle round rests, to keep the loop from spinning. While there is
                // something to see, waiting for the server's replies sets the pace.
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
    }

    // The errors of requests about windows gone meanwhile come as events; none is wanted.
    void dropEvents() const
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            std::free(event);
        }
    }

    bool viewable(xcb_window_t window) const
    {
        const auto attributes =
            owned(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
        // No reply, as for a window already destroyed, counts as not viewable. A mapped window
        // with an unmapped ancestor is not viewable either.
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Where the window `covering` lies inside `window`, while it is mapped.
    QRect coveringPlace(xcb_window_t covering, xcb_window_t window) const
    {
        if (covering == 0 || !viewable(covering)) {
            return {};
        }
        const auto geometry =
            owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, covering), nullptr));
        // The geometry gives a position relative to the covering window's own parent, so the
        // corner is found by translating its (0, 0) into the coordinates of `window`.
        const auto origin = owned(xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, covering, window, 0, 0), nullptr));
        if (!geometry || !origin) {
            return {};
        }
        return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
    }

    // The window's own contents are read, not the screen's at its place: a window the desktop moves
    // meanwhile is never taken for what lay beneath it. They are what the screen shows of it.
    // The covering window may be mapped or moved while the picture is taken; where it lay before or
    // after is left out.
    void look(const Target& now)
    {
        const xcb_window_t window = now.window;
        const QRect& place = now.place;
        const QRect coveredBefore = coveringPlace(now.covering, window);
        const auto image = owned(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<std::int16_t>(place.x()),
                          static_cast<std::int16_t>(place.y()), static_cast<std::uint16_t>(place.width()),
                          static_cast<std::uint16_t>(place.height()), ~0U),
            nullptr));
        // A window gone meanwhile, or one of another depth than the screen's, gives no picture.
        if (!image || xcb_get_image_data_length(image.get()) != place.width() * place.height() * 4) {
            return;
        }
        // A QImage made on a foreign buffer does not own it, so copy() is needed for the picture
        // to outlive the reply. The length check above makes sure the buffer holds what is read
        // here: 200 by 50 pixels need 40000 bytes.
        const QImage picture = QImage(xcb_get_image_data(image.get()), place.width(), place.height(), place.width() * 4,
                                      QImage::Format_RGB32)
                                   .copy();
        // The union is the box around both places, so what lies between them is left out too. It
        // is in window coordinates while the picture starts at the place's corner: with the place
        // at (10, 20), a covering corner at (30, 50) becomes (20, 30).
        const QRect covered = coveredBefore | coveringPlace(now.covering, window);
        const Frame frame = count(picture, covered.translated(-place.topLeft()));
        const std::lock_guard guard(lock);
        ++frames;
        latest = frame;
        // The null check stores the first frame even if it has no black at all. After that only a
        // strictly blacker one replaces it, so the earliest of equals stays.
        if (frame.black > blackest.black || blackestPicture.isNull()) {
            blackest = frame;
            blackestPicture = picture;
        }
    }

    Frame count(const QImage& picture, const QRect& covered) const
    {
        qint64 black = 0;
        qint64 grounds = 0;
        qint64 others = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (covered.contains(x, y)) {
                    continue;
                }
                // Near black is tested first, so a ground colour that is itself near black counts
                // as black. The mask below leaves alpha out of the comparison.
                if (nearBlack(line[x])) {
                    ++black;
                } else if ((line[x] & RGB_MASK) == (ground & RGB_MASK)) {
                    ++grounds;
                } else {
                    ++others;
                }
            }
        }
        // Shares are of the uncovered pixels: 80 black among 1000, of which 200 are covered, give
        // 80 / 800 = 0.1. The minimum of 1 makes a wholly covered place read as three zeros
        // instead of dividing by zero.
        const auto seen = static_cast<double>(std::max<qint64>(1, black + grounds + others));
        return {static_cast<double>(black) / seen, static_cast<double>(grounds) / seen,
                static_cast<double>(others) / seen};
    }
};

ScreenWatch::ScreenWatch(QRgb ground)
    : state_(std::make_unique<State>())
{
    state_->ground = ground;
    state_->connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is asked for
    // separately. Without a thread, frames() stays 0 and connected() is false.
    if (xcb_connection_has_error(state_->connection) != 0) {
        return;
    }
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

ScreenWatch::~ScreenWatch()
{
    // The order matters: the thread uses the connection until run() returns, so it must be told to
    // stop and joined before the disconnect. A failed connection has to be disconnected as well.
    state_->stopping = true;
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    xcb_disconnect(state_->connection);
}

bool ScreenWatch::connected() const
{
    // The thread is started only on a working connection, so it stands for the result of
    // connecting. A connection lost later does not change the answer.
    return state_->thread.joinable();
}

void ScreenWatch::watch(const Target& target)
{
    const std::lock_guard guard(state_->lock);
    // Counts and the blackest frame carry on from the former target. A look already under way may
    // still add one frame of it after this call.
    state_->target = target;
}

int ScreenWatch::frames() const
{
    const std::lock_guard guard(state_->lock);
    return state_->frames;
}

ScreenWatch::Frame ScreenWatch::latest() const
{
    const std::lock_guard guard(state_->lock);
    return state_->latest;
}

ScreenWatch::Frame ScreenWatch::blackest() const
{
    const std::lock_guard guard(state_->lock);
    return state_->blackest;
}

QImage ScreenWatch::blackestPicture() const
{
    const std::lock_guard guard(state_->lock);
    return state_->blackestPicture;
}

} // namespace morvane::testkit
