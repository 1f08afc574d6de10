/*
 * Keeps one deadline, shared under a mutex, on a thread that sleeps until it changes or passes.
 * Setting, clearing and shutting down each change the state under the lock and then wake that
 * thread, which looks at everything afresh. A deadline that passes ends the process.
 */
#include "bench/watchdog.h"

#include <cstdio>
#include <cstdlib>

namespace morvane::bench {

Watchdog::Watchdog()
    : thread_([this] { keepTime(); })
{
}

Watchdog::~Watchdog()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
    }
    changed_.notify_one();
    thread_.join();
}

void Watchdog::arm(std::chrono::milliseconds limit, std::string what)
{
    {
        const std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + limit;
        what_ = std::move(what);
    }
    changed_.notify_one();
}

void Watchdog::disarm()
{
    {
        const std::lock_guard lock(mutex_);
        deadline_.reset();
    }
    changed_.notify_one();
}

void Watchdog::keepTime()
{
    std::unique_lock lock(mutex_);
    while (!ending_) {
        // A timeout alone proves nothing: disarm() or a new arm() can take the mutex before the
        // wait gets it back, so the deadline is read again.
        if (!deadline_) {
            changed_.wait(lock);
        } else if (changed_.wait_until(lock, *deadline_) == std::cv_status::timeout && deadline_
                   && std::chrono::steady_clock::now() >= *deadline_) {
            std::fprintf(stderr, "window_bench: gave up: %s did not end in time\n", what_.c_str());
            std::fflush(stderr);
            // _Exit runs no destructors or exit handlers, which could wait for the stuck step.
            std::_Exit(3);
        }
    }
}

} // namespace morvane::bench
