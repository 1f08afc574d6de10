#pragma once

#include <string>

namespace morvane::testkit {

// Makes a folder and everything in it readable by everyone and writable by no one but root, as an
// installed catalogue is, for as long as it lives; then lets its owner write there again.
class ReadOnlyFolder final {
public:
    explicit ReadOnlyFolder(std::string folder);
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

private:
    std::string folder_;
};

} // namespace morvane::testkit
