#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace morvane::bench {

// Notes every moment one file of a folder is closed after writing, as the kernel reports it, on a
// thread of its own: the moment is right even while the thread that wrote the file is still busy
// with what comes after.
class CloseWatcher final {
public:
    using Clock = std::chrono::steady_clock;

    CloseWatcher(const std::string& folder, std::string fileName);
    ~CloseWatcher();
    CloseWatcher(const CloseWatcher&) = delete;
    CloseWatcher& operator=(const CloseWatcher&) = delete;

    // How many closes have been seen so far.
    std::size_t closes() const;
    // The moment of the close numbered `index` (from 0), once it has been seen.
    std::optional<Clock::time_point> closeAt(std::size_t index) const;

private:
    void watch();
    void noteEvents();

    std::string fileName_;
    int notify_ = -1;
    int stop_[2] = {-1, -1};
    mutable std::mutex mutex_;
    std::vector<Clock::time_point> closes_;
    std::thread thread_;
};

} // namespace morvane::bench
