#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

class QWebEnginePage;

namespace morvane::bench {

// Notes every moment a document finishes loading (its load event) in a frame of a web page: a
// script of the watcher's own, in a script world of its own, reports it on the console, and the
// watcher catches the report when the program's thread handles it, which is when the window itself
// can first learn of the load.
class FrameLoadWatcher final {
public:
    using Clock = std::chrono::steady_clock;

    struct Load {
        QString frame; // the frame's name
        QString url;
        Clock::time_point at;
    };

    explicit FrameLoadWatcher(QWebEnginePage& page);
    ~FrameLoadWatcher();
    FrameLoadWatcher(const FrameLoadWatcher&) = delete;
    FrameLoadWatcher& operator=(const FrameLoadWatcher&) = delete;

    const std::vector<Load>& loads() const { return loads_; }

    // The first load numbered `from` or later of a document whose file name is `fileName` in the
    // frame `frameName`, when there is one yet.
    std::optional<Clock::time_point> loadOf(const QString& frameName, const QString& fileName, std::size_t from) const;

private:
    static void catchMessage(QtMsgType type, const QMessageLogContext& context, const QString& message);

    std::vector<Load> loads_;
    QtMessageHandler previous_ = nullptr;
    static FrameLoadWatcher* current_;
};

} // namespace morvane::bench
