/*
 * Learns from inotify whether a file was opened or read. The constructor registers the watch, and
 * seen() drains the waiting events into `seen_`, whose flags are set but not cleared, so an answer
 * covers the whole time since the watch was made.
 */
#include "tests/support/readwatch.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <sys/inotify.h>
#include <unistd.h>

namespace morvane::testkit {

ReadWatch::ReadWatch(const std::string& path)
    : descriptor_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (descriptor_ < 0 || ::inotify_add_watch(descriptor_, path.c_str(), IN_OPEN | IN_ACCESS) < 0) {
        throw std::runtime_error("cannot watch " + path);
    }
}

ReadWatch::~ReadWatch()
{
    ::close(descriptor_);
}

ReadWatch::Seen ReadWatch::seen()
{
    alignas(inotify_event) std::array<char, 4096> events{};
    for (;;) {
        const ssize_t size = ::read(descriptor_, events.data(), events.size());
        // The descriptor does not block, so an empty queue ends the loop here instead of waiting.
        if (size <= 0) {
            return seen_;
        }
        for (ssize_t at = 0; at < size;) {
            inotify_event event{};
            std::memcpy(&event, events.data() + at, sizeof event);
            seen_.opened = seen_.opened || (event.mask & IN_OPEN) != 0;
            seen_.read = seen_.read || (event.mask & IN_ACCESS) != 0;
            // An event is followed by `len` bytes of name, so the step can vary.
            at += static_cast<ssize_t>(sizeof event + event.len);
        }
    }
}

} // namespace morvane::testkit
