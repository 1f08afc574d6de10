/*
 * Names each folder by process id and a running number, so that programs running side by side and
 * folders within one program stay apart.
 */
#include "scratchfolder.h"

#include <atomic>
#include <string>
#include <system_error>

#include <unistd.h>

namespace morvane::test {

ScratchFolder::ScratchFolder()
{
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path()
        / ("morvane-catalogue-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Clears what an earlier process with the same id may have left.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder()
{
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

const std::filesystem::path& ScratchFolder::path() const
{
    return path_;
}

} // namespace morvane::test
