#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace morvane::bench {

// Ends the benchmark with a report when a step takes longer than its limit. A search that runs
// inside the press of a button cannot be given up from the thread it runs on, so a thread of the
// watchdog's own keeps the time.
class Watchdog final {
public:
    Watchdog();
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // From now on the step `what` has `limit` to end; the next arm() or disarm() ends it.
    void arm(std::chrono::milliseconds limit, std::string what);
    void disarm();

private:
    void keepTime();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    std::string what_;
    bool ending_ = false;
    std::thread thread_;
};

} // namespace morvane::bench
