/*
 * Points the standard error descriptor at a file and later back again, which also catches output
 * written past the C stream.
 */
#include "tests/support/capturederrors.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace morvane::testkit {

CapturedErrors::CapturedErrors()
    : saved_(::dup(STDERR_FILENO))
{
    std::fflush(stderr);
    const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
}

CapturedErrors::~CapturedErrors()
{
    restore();
}

std::string CapturedErrors::text()
{
    restore();
    return files_.read("errors");
}

void CapturedErrors::restore()
{
    // saved_ becomes -1 after the first call, so the destructor does nothing after text().
    if (saved_ >= 0) {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
}

} // namespace morvane::testkit
