#pragma once

#include <string>

namespace morvane::testkit {

// Watches one file from the moment the watch is made: whether it was opened since, and whether any
// of it was read, by this program or another.
class ReadWatch final {
public:
    explicit ReadWatch(const std::string& path);
    ~ReadWatch();
    ReadWatch(const ReadWatch&) = delete;
    ReadWatch& operator=(const ReadWatch&) = delete;

    struct Seen {
        bool opened = false;
        bool read = false;
    };

    // What happened to the file so far.
    Seen seen();

private:
    int descriptor_;
    Seen seen_;
};

} // namespace morvane::testkit
