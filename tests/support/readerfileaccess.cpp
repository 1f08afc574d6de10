#include "tests/support/readerfileaccess.h"

#include <pwd.h>
#include <stdexcept>
#include <sys/fsuid.h>
#include <unistd.h>

namespace morvane::testkit {

// The file system user of a thread is its own: the rest of the program keeps its rights.
ReaderFileAccess::ReaderFileAccess()
{
    if (::geteuid() != 0) {
        return;
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr) {
        throw std::runtime_error("no user nobody");
    }
    ::setfsgid(nobody->pw_gid);
    ::setfsuid(nobody->pw_uid);
    // setfsuid() answers with the user before the change; asking again with an impossible user
    // answers with the present one.
    if (::setfsuid(static_cast<uid_t>(-1)) != static_cast<int>(nobody->pw_uid)) {
        throw std::runtime_error("cannot open files as nobody");
    }
    changed_ = true;
}

ReaderFileAccess::~ReaderFileAccess()
{
    if (changed_) {
        ::setfsuid(0);
        ::setfsgid(0);
    }
}

} // namespace morvane::testkit
