#include "tests/support/readonlyfolder.h"

#include <filesystem>
#include <functional>

namespace morvane::testkit {
namespace {

namespace fs = std::filesystem;

constexpr fs::perms kReadable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
constexpr fs::perms kSearchable = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
constexpr fs::perms kWritable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// Calls `change` for the folder and for everything in it that is not a link; the folders inside a
// folder are changed before it, and the folder itself last.
void changeEach(const fs::path& folder, const std::function<void(const fs::path&, bool isFolder)>& change)
{
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        if (entry.is_symlink()) {
            continue;
        }
        if (entry.is_directory()) {
            changeEach(entry.path(), change);
        } else {
            change(entry.path(), false);
        }
    }
    change(folder, true);
}

} // namespace

ReadOnlyFolder::ReadOnlyFolder(std::string folder)
    : folder_(std::move(folder))
{
    // As chmod -R a-w would, and readable by all: a program keeps its right to be run.
    changeEach(folder_, [](const fs::path& path, bool isFolder) {
        fs::permissions(path, kWritable, fs::perm_options::remove);
        fs::permissions(path, isFolder ? kReadable | kSearchable : kReadable, fs::perm_options::add);
    });
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    changeEach(folder_, [](const fs::path& path, bool) {
        std::error_code ignored;
        fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ignored);
    });
}

} // namespace morvane::testkit
