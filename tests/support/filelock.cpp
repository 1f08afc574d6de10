/*
 * Takes an exclusive flock in the constructor and gives it up by closing the descriptor.
 */
#include "tests/support/filelock.h"

#include <fcntl.h>
#include <stdexcept>
#include <sys/file.h>
#include <unistd.h>

namespace morvane::testkit {

FileLock::FileLock(const std::string& path)
    : descriptor_(::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644))
{
    // With LOCK_NB, a lock held elsewhere throws at once instead of stalling the test.
    if (descriptor_ < 0 || ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        throw std::runtime_error("cannot lock " + path);
    }
}

FileLock::~FileLock()
{
    ::close(descriptor_);
}

} // namespace morvane::testkit
