#pragma once

#include <string>

namespace morvane::testkit {

// Holds the lock a search takes on the result page it writes, as a search of another program
// would, for as long as it lives. The file is created when it is missing and is not changed.
class FileLock final {
public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int descriptor_;
};

} // namespace morvane::testkit
