/*
 * Races two path names against whoever uses them: the constructor tries the exchange out, then a
 * thread repeats it until the destructor stops it. The names may end either way round.
 */
#include "tests/support/folderswapper.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <utility>

namespace morvane::testkit {

FolderSwapper::FolderSwapper(std::string first, std::string second)
    : first_(std::move(first)),
      second_(std::move(second))
{
    // Exchanged twice, so that each name is back where it was before the race starts.
    const bool exchanges = exchange() && exchange();
    EXPECT_TRUE(exchanges) << "the file system cannot exchange two names: " << std::strerror(errno);
    if (exchanges) {
        swapper_ = std::thread([this] {
            while (!stop_) {
                exchange();
            }
        });
    }
}

FolderSwapper::~FolderSwapper()
{
    // Must come before the join, which would otherwise never return. There is no thread to join
    // when the trial exchange failed.
    stop_ = true;
    if (swapper_.joinable()) {
        swapper_.join();
    }
}

bool FolderSwapper::exchange() const
{
    // RENAME_EXCHANGE swaps both names in one atomic step, so neither is missing in between.
    return ::renameat2(AT_FDCWD, first_.c_str(), AT_FDCWD, second_.c_str(), RENAME_EXCHANGE) == 0;
}

} // namespace morvane::testkit
