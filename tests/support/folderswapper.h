#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace morvane::testkit {

// Exchanges two names of one folder, a folder and a link, again and again on a thread of its own
// until it goes, so that whoever opens a path through them meets either one at any moment.
class FolderSwapper final {
public:
    // Fails the current test, and swaps nothing, when the file system cannot exchange the two.
    FolderSwapper(std::string first, std::string second);
    ~FolderSwapper();
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    bool swapping() const { return swapper_.joinable(); }

private:
    bool exchange() const;

    std::string first_;
    std::string second_;
    std::atomic<bool> stop_ = false;
    std::thread swapper_;
};

} // namespace morvane::testkit
