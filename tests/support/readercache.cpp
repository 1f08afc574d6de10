/*
 * Sets up a cache folder for the reader a test plays, and tells whether that reader owns a file.
 * The constructor makes the folder and names it in the environment, hands it to "nobody" when run
 * as root, then sets its permissions; the destructor opens up the subfolders before the members
 * are destroyed.
 */
#include "tests/support/readercache.h"

#include <filesystem>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane::testkit {
namespace {

namespace fs = std::filesystem;

// The reader the tests play: run as root, "nobody"; otherwise the present user.
uid_t readerUser()
{
    if (::geteuid() != 0) {
        return ::geteuid();
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        throw std::runtime_error("no user nobody");
    }
    return nobody->pw_uid;
}

} // namespace

ReaderCache::ReaderCache(Access access)
    : named_("XDG_CACHE_HOME", folder_.folder())
{
    if (::geteuid() == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::chown(folder().c_str(), nobody->pw_uid, nobody->pw_gid) != 0) {
            throw std::runtime_error("cannot give the cache folder to nobody");
        }
    }
    fs::permissions(folder(),
                    access == Access::Open ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_exec);
}

ReaderCache::~ReaderCache()
{
    std::error_code ignored;
    // Each folder gets its owner's rights back before the iterator steps into it, so one that a
    // test closed can still be searched and emptied.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder(), ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
}

bool belongsToTheReader(const std::string& path)
{
    struct stat info {};
    // lstat looks at a link itself, not at its target; a missing path gives false.
    return ::lstat(path.c_str(), &info) == 0 && info.st_uid == readerUser();
}

} // namespace morvane::testkit
