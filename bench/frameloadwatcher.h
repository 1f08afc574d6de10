#pragma once

#include <QMetaObject>
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

namespace morvane {
class CataloguePage;
}

namespace morvane::bench {

// Notes every moment a document finishes loading (its load event) in a frame of the page, as the
// page tells it on the program's thread, which is when the window itself can first learn of the
// load.
class FrameLoadWatcher final {
public:
    using Clock = std::chrono::steady_clock;

    struct Load {
        QString frame; // the frame's name
        QString url;
        Clock::time_point at;
    };

    explicit FrameLoadWatcher(CataloguePage& page);
    ~FrameLoadWatcher();
    FrameLoadWatcher(const FrameLoadWatcher&) = delete;
    FrameLoadWatcher& operator=(const FrameLoadWatcher&) = delete;

    const std::vector<Load>& loads() const { return loads_; }

    // The first load numbered `from` or later of a document whose file name is `fileName` in the
    // frame `frameName`, when there is one yet.
    std::optional<Clock::time_point> loadOf(const QString& frameName, const QString& fileName, std::size_t from) const;

private:
    std::vector<Load> loads_;
    QMetaObject::Connection watching_;
};

} // namespace morvane::bench
