/*
 * Turns inotify events for one folder into a list of close times for one file name. The
 * constructor sets up the watch before it starts the thread, so closes that follow are queued even
 * if the thread has yet to run. That thread sleeps in poll on the inotify descriptor and on a
 * pipe, through which the destructor ends it. mutex_ guards the list of times, which the thread
 * extends while callers read it.
 */
#include "bench/closewatcher.h"

#include <cerrno>
#include <poll.h>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace morvane::bench {

CloseWatcher::CloseWatcher(const std::string& folder, std::string fileName)
    : fileName_(std::move(fileName))
{
    notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ < 0 || inotify_add_watch(notify_, folder.c_str(), IN_CLOSE_WRITE) < 0 || pipe(stop_) != 0) {
        throw std::runtime_error("cannot watch " + folder);
    }
    thread_ = std::thread([this] { watch(); });
}

CloseWatcher::~CloseWatcher()
{
    (void)write(stop_[1], "", 1);
    // Joined before the descriptors are closed, since the thread polls and reads them until it
    // ends.
    thread_.join();
    close(stop_[0]);
    close(stop_[1]);
    close(notify_);
}

std::size_t CloseWatcher::closes() const
{
    const std::lock_guard lock(mutex_);
    return closes_.size();
}

std::optional<CloseWatcher::Clock::time_point> CloseWatcher::closeAt(std::size_t index) const
{
    const std::lock_guard lock(mutex_);
    if (index >= closes_.size()) {
        return std::nullopt;
    }
    return closes_[index];
}

void CloseWatcher::watch()
{
    pollfd waits[2] = {{notify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
    for (;;) {
        if (poll(waits, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        // Events are handled before the stop is checked, so closes already reported along with the
        // stop are still noted.
        if ((waits[0].revents & POLLIN) != 0) {
            noteEvents();
        }
        if (waits[1].revents != 0) {
            return;
        }
    }
}

void CloseWatcher::noteEvents()
{
    // The moment the kernel woke us, for every close in this batch: they happened just before.
    const Clock::time_point now = Clock::now();
    alignas(inotify_event) char buffer[4096];
    // The descriptor does not block: read fails once the queue is empty, which ends the loop and
    // lets the thread get back to the stop pipe.
    for (ssize_t got = read(notify_, buffer, sizeof buffer); got > 0; got = read(notify_, buffer, sizeof buffer)) {
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            if (event->len > 0 && event->name == fileName_) {
                const std::lock_guard lock(mutex_);
                closes_.push_back(now);
            }
            // `len` includes the padding after the name: a header of 16 bytes with 16 for the name
            // puts the next event 32 bytes on.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

} // namespace morvane::bench
