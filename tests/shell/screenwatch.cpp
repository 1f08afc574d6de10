#include "tests/shell/screenwatch.h"

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

namespace morvane::testing {
namespace {

bool nearBlack(QRgb pixel)
{
    constexpr int kDarkest = 24;
    return qRed(pixel) < kDarkest && qGreen(pixel) < kDarkest && qBlue(pixel) < kDarkest;
}

template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
ReplyPointer<Reply> owned(Reply* reply)
{
    return ReplyPointer<Reply>(reply, &std::free);
}

} // namespace

struct ScreenWatch::State {
    QRgb ground = 0;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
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
                const std::lock_guard guard(lock);
                now = target;
            }
            if (const std::optional<QRect> place = onScreen(now.window, now.place)) {
                look(*place, coveringPlace(now.covering));
            } else {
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
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    // Where `place` inside `window` lies on the screen, while the window is mapped.
    std::optional<QRect> onScreen(xcb_window_t window, const QRect& place) const
    {
        if (window == 0 || place.isEmpty() || !viewable(window)) {
            return std::nullopt;
        }
        const auto translated = owned(xcb_translate_coordinates_reply(
            connection,
            xcb_translate_coordinates(connection, window, root, static_cast<std::int16_t>(place.x()),
                                      static_cast<std::int16_t>(place.y())),
            nullptr));
        if (!translated) {
            return std::nullopt;
        }
        return QRect(translated->dst_x, translated->dst_y, place.width(), place.height());
    }

    QRect coveringPlace(xcb_window_t window) const
    {
        if (window == 0) {
            return {};
        }
        const auto geometry =
            owned(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
        if (!geometry) {
            return {};
        }
        return onScreen(window, QRect(0, 0, geometry->width, geometry->height)).value_or(QRect());
    }

    void look(const QRect& place, const QRect& covered)
    {
        const auto image = owned(xcb_get_image_reply(
            connection,
            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, static_cast<std::int16_t>(place.x()),
                          static_cast<std::int16_t>(place.y()), static_cast<std::uint16_t>(place.width()),
                          static_cast<std::uint16_t>(place.height()), ~0U),
            nullptr));
        // A place partly off the screen, or a window gone meanwhile, gives no picture.
        if (!image || xcb_get_image_data_length(image.get()) != place.width() * place.height() * 4) {
            return;
        }
        const QImage picture =
            QImage(xcb_get_image_data(image.get()), place.width(), place.height(), place.width() * 4,
                   QImage::Format_RGB32)
                .copy();
        const Frame frame = count(picture, covered.translated(-place.topLeft()));
        const std::lock_guard guard(lock);
        ++frames;
        latest = frame;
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
                if (nearBlack(line[x])) {
                    ++black;
                } else if ((line[x] & RGB_MASK) == (ground & RGB_MASK)) {
                    ++grounds;
                } else {
                    ++others;
                }
            }
        }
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
    if (xcb_connection_has_error(state_->connection) != 0) {
        return;
    }
    state_->root = xcb_setup_roots_iterator(xcb_get_setup(state_->connection)).data->root;
    state_->thread = std::thread([state = state_.get()] { state->run(); });
}

ScreenWatch::~ScreenWatch()
{
    state_->stopping = true;
    if (state_->thread.joinable()) {
        state_->thread.join();
    }
    xcb_disconnect(state_->connection);
}

bool ScreenWatch::connected() const
{
    return state_->thread.joinable();
}

void ScreenWatch::watch(const Target& target)
{
    const std::lock_guard guard(state_->lock);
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

} // namespace morvane::testing
