#pragma once

#include <cstdint>
#include <sys/resource.h>

namespace morvane::testkit {

// While it lives, no file of this program grows past `bytes`: a write beyond fails as on a full
// disk, with EFBIG, rather than ending the program with a signal.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(std::uint64_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    void (*signalBefore_)(int) = nullptr;
};

} // namespace morvane::testkit
