/*
 * Keeps a list of the page's frame loads with their times: the handler connected in the
 * constructor appends to it at each frameLoaded signal, and loadOf searches it in order of
 * arrival.
 */
#include "bench/frameloadwatcher.h"

#include "shell/web/cataloguepage.h"

#include <QObject>
#include <QUrl>

namespace morvane::bench {

FrameLoadWatcher::FrameLoadWatcher(CataloguePage& page)
    : watching_(QObject::connect(&page, &CataloguePage::frameLoaded, [this](const QString& frame, const QUrl& address) {
          loads_.push_back({frame, address.toString(), Clock::now()});
      }))
{
}

FrameLoadWatcher::~FrameLoadWatcher()
{
    // The handler holds `this`, so a load told after the watcher's end would write into a
    // destroyed list.
    QObject::disconnect(watching_);
}

std::optional<FrameLoadWatcher::Clock::time_point>
FrameLoadWatcher::loadOf(const QString& frameName, const QString& fileName, std::size_t from) const
{
    for (std::size_t i = from; i < loads_.size(); ++i) {
        // Compares the last part of the address's path, so the folder does not count.
        if (loads_[i].frame == frameName && QUrl(loads_[i].url).fileName() == fileName) {
            return loads_[i].at;
        }
    }
    return std::nullopt;
}

} // namespace morvane::bench
