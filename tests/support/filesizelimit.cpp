/*
 * Sets the soft file size limit of the process, and puts the old limit and signal handling back at
 * the end.
 */
#include "tests/support/filesizelimit.h"

#include <csignal>
#include <stdexcept>

namespace morvane::testkit {

FileSizeLimit::FileSizeLimit(std::uint64_t bytes)
{
    signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) {
        throw std::runtime_error("cannot read the file size limit");
    }
    // Starts from the old limits so that the hard one stays: once lowered, it could not be raised
    // again without privilege.
    limit = before_;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        throw std::runtime_error("cannot set the file size limit");
    }
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &before_);
    // Comes after the limit is back, so that no write meets the low limit with the old handling.
    std::signal(SIGXFSZ, signalBefore_);
}

} // namespace morvane::testkit
