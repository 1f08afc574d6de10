#include "engine/files/systemfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <new>
#include <linux/openat2.h>
#include <sys/file.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace morvane {
namespace {

// Opened without waiting, so that a pipe, a device or a file system that would block cannot hold
// the search before it has even seen what the file is. The flag stays on the plain file that is
// accepted: the system ignores it for plain files, and a file system that would answer "try again"
// instead has it taken off at that first answer (see waitFromNowOn), which saves two calls a page.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A folder is held only to be named in the calls made inside it; nothing is read from it.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// Folders of the reader's own are made for the reader alone.
constexpr mode_t kOwnFolderMode = 0700;

// The kernel answers EAGAIN when a rename during the walk kept it from proving that ".." stayed
// inside; it may be asked again.
constexpr int kKernelAttempts = 4;

bool holdsNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

// A descriptor that is closed when it goes, unless it was handed on.
class Descriptor final {
public:
    explicit Descriptor(int fd)
        : fd_(fd)
    {
    }
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// Why a file of this mode cannot be a page, a list or the result page; nothing for a plain file.
std::error_code refusalOf(mode_t mode)
{
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return std::make_error_code(std::errc::is_a_directory);
    }
    if (S_ISLNK(mode)) {
        return make_error_code(FileRefusal::SymbolicLink);
    }
    if (S_ISFIFO(mode)) {
        return make_error_code(FileRefusal::Pipe);
    }
    if (S_ISSOCK(mode)) {
        return make_error_code(FileRefusal::Socket);
    }
    return make_error_code(FileRefusal::Device);
}

// Why an open failed. The system tells a link it was told not to follow (ELOOP, or ENOTDIR for a
// folder) and a pipe without a reader or a socket (ENXIO) only by an error that names neither, so
// the file is looked at to say what it is.
std::error_code whyNotOpened(int folder, const std::string& path, std::error_code error, bool followLinks)
{
    if (error == std::errc::too_many_symbolic_link_levels || error == std::errc::no_such_device_or_address
        || error == std::errc::not_a_directory) {
        struct stat info {};
        if (::fstatat(folder, path.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) == 0) {
            if (const std::error_code refusal = refusalOf(info.st_mode)) {
                return refusal;
            }
        }
    }
    return error;
}

// The user the system makes this thread's files as and judges its rights by: the effective user,
// unless the thread opens its files as another. Asked to change to an impossible user, the system
// changes nothing and answers with the present one.
uid_t fileSystemUser()
{
    return static_cast<uid_t>(::setfsuid(static_cast<uid_t>(-1)));
}

// A descriptor, or the system's reason for having none.
using Opened = Expected<int, std::error_code>;

Opened openBeneathByKernel(int folder, const std::string& path)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(O_RDONLY | kOpenFlags);
    how.resolve = RESOLVE_BENEATH;
    for (int attempt = 0; attempt < kKernelAttempts; ++attempt) {
        const long fd = ::syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
        if (fd >= 0) {
            return static_cast<int>(fd);
        }
        if (errno != EAGAIN && errno != EINTR) {
            break;
        }
    }
    return lastSystemError();
}

// Where an open descriptor really leads, as the kernel keeps it; empty when it cannot tell.
std::string realPathOf(int fd)
{
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) == target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The folder itself counts as inside: it is refused as a folder, not as a way out.
bool leadsInside(int fd, int folder)
{
    const std::string real = realPathOf(fd);
    std::string inside = realPathOf(folder);
    if (real.empty() || inside.empty()) {
        return false;
    }
    if (real == inside) {
        return true;
    }
    if (inside.back() != '/') {
        inside += '/';
    }
    return real.compare(0, inside.size(), inside) == 0;
}

// Without openat2: the path is followed without opening what it leads to (a device could act on
// being opened), judged by where it really led and by what it is, and only then opened, through
// the descriptor itself so that nothing is looked up by name again.
Opened openBeneathByRealPath(int folder, const std::string& path)
{
    if (!path.empty() && path.front() == '/') {
        return std::make_error_code(std::errc::cross_device_link);
    }
    const Descriptor found(::openat(folder, path.c_str(), O_PATH | O_CLOEXEC));
    if (found.get() < 0) {
        return lastSystemError();
    }
    if (!leadsInside(found.get(), folder)) {
        return std::make_error_code(std::errc::cross_device_link);
    }
    struct stat info {};
    if (::fstat(found.get(), &info) != 0) {
        return lastSystemError();
    }
    if (const std::error_code refusal = refusalOf(info.st_mode)) {
        return refusal;
    }
    const std::string reopen = "/proc/self/fd/" + std::to_string(found.get());
    const int fd = ::open(reopen.c_str(), O_RDONLY | kOpenFlags);
    if (fd < 0) {
        return lastSystemError();
    }
    return fd;
}

Opened openBeneath(int folder, const std::string& path, SystemFile::Confinement confinement)
{
    if (confinement == SystemFile::Confinement::Kernel) {
        Opened fd = openBeneathByKernel(folder, path);
        if (fd || fd.failure() != std::errc::function_not_supported) {
            return fd;
        }
    }
    return openBeneathByRealPath(folder, path);
}

// Makes `buffer` hold `needed` bytes, but never more than `largest` and the byte that tells a
// larger file; it only grows.
void makeRoom(std::string& buffer, std::size_t needed, std::uint64_t largest)
{
    needed = static_cast<std::size_t>(std::min<std::uint64_t>(needed, largest + 1));
    if (buffer.size() < needed) {
        buffer.resize(needed);
    }
}

// A file made beside the reader's file to take its place: its name, unlike any the reader gives.
std::string newFileName(const std::string& name, int attempt)
{
    return "." + name + ".new-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
}

constexpr int kNewFileAttempts = 100;

// Where the link `name` of the folder leads, as a real path; the file must be there.
Expected<std::string, std::error_code> linkTarget(int folder, const std::string& name)
{
    const Descriptor target(::openat(folder, name.c_str(), O_PATH | O_CLOEXEC));
    if (target.get() < 0) {
        return errno == ENOENT ? make_error_code(FileRefusal::LinkToNothing) : lastSystemError();
    }
    std::string real = realPathOf(target.get());
    if (real.empty() || real.front() != '/') {
        return make_error_code(FileRefusal::LinkToNothing);
    }
    return real;
}

// Why the name may not be replaced as a file of the reader's own, found with `info` (links not
// followed); nothing when it may, or when it is missing.
std::error_code whyNotReplaced(const struct stat& info)
{
    if (const std::error_code refusal = refusalOf(info.st_mode)) {
        return refusal;
    }
    if (info.st_uid != fileSystemUser()) {
        return make_error_code(FileRefusal::OthersFile);
    }
    return {};
}

// A plain file, once taken, is read and written waiting as usual: a file system that does not
// ignore the flag the file was opened with for plain files has it taken off when it first asks to
// be tried again. False when the flag cannot be taken off.
bool waitFromNowOn(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_NONBLOCK) != 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

// Whether a call that failed with the system's last error may be made again.
bool mayTryAgain(int fd)
{
    return errno == EINTR || (errno == EAGAIN && waitFromNowOn(fd));
}

std::error_code writeWhole(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && !mayTryAgain(fd)) {
            return lastSystemError();
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return {};
}

// A new file beside `name` in `folder`, with the permissions `mode`, holding `bytes` on the disk.
Expected<std::string, std::error_code> writeNewFile(int folder, const std::string& name, std::string_view bytes,
                                                    std::optional<mode_t> mode)
{
    for (int attempt = 0; attempt < kNewFileAttempts; ++attempt) {
        const std::string made = newFileName(name, attempt);
        const Descriptor file(::openat(folder, made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags,
                                       mode.value_or(0666)));
        if (file.get() < 0) {
            if (errno == EEXIST) {
                continue;
            }
            return lastSystemError();
        }
        std::error_code error = writeWhole(file.get(), bytes);
        // The mode given to the open is narrowed by the umask; the old file's is kept whole.
        if (!error && mode && ::fchmod(file.get(), *mode) != 0) {
            error = lastSystemError();
        }
        if (!error && ::fsync(file.get()) != 0) {
            error = lastSystemError();
        }
        if (error) {
            ::unlinkat(folder, made.c_str(), 0);
            return error;
        }
        return made;
    }
    return std::make_error_code(std::errc::file_exists);
}

std::error_code replaceInFolder(int folder, const std::string& name, std::string_view bytes)
{
    std::optional<mode_t> mode;
    struct stat info {};
    if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) {
        if (const std::error_code refused = whyNotReplaced(info)) {
            return refused;
        }
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        return lastSystemError();
    }
    const Expected<std::string, std::error_code> made = writeNewFile(folder, name, bytes, mode);
    if (!made) {
        return made.failure();
    }
    if (::renameat(folder, made->c_str(), folder, name.c_str()) != 0) {
        const std::error_code error = lastSystemError();
        ::unlinkat(folder, made->c_str(), 0);
        return error;
    }
    return {};
}

// Every folder on the way to `path` that is missing is made, for the reader alone.
std::error_code makeFoldersOnTheWay(const std::string& path)
{
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (::mkdir(path.substr(0, slash).c_str(), kOwnFolderMode) != 0 && errno != EEXIST) {
            return lastSystemError();
        }
    }
    return {};
}

} // namespace

Expected<SystemFolder, std::error_code> SystemFolder::open(const std::string& path, Missing missing)
{
    if (holdsNul(path)) {
        return make_error_code(FileRefusal::NulInName);
    }
    if (missing == Missing::CreateOnTheWay) {
        if (const std::error_code error = makeFoldersOnTheWay(path)) {
            return error;
        }
    }
    if (missing != Missing::Fail && ::mkdir(path.c_str(), kOwnFolderMode) != 0 && errno != EEXIST) {
        return lastSystemError();
    }
    SystemFolder folder(::open(path.c_str(), kFolderFlags));
    if (folder.descriptor_ < 0) {
        return lastSystemError();
    }
    return folder;
}

SystemFolder::SystemFolder(SystemFolder&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1))
{
}

SystemFolder& SystemFolder::operator=(SystemFolder&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SystemFolder::~SystemFolder()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

Expected<SystemFolder, std::error_code> SystemFolder::openOwnFolder(const std::string& name, Missing missing) const
{
    if (holdsNul(name)) {
        return make_error_code(FileRefusal::NulInName);
    }
    if (missing != Missing::Fail && ::mkdirat(descriptor_, name.c_str(), kOwnFolderMode) != 0 && errno != EEXIST) {
        return lastSystemError();
    }
    SystemFolder folder(::openat(descriptor_, name.c_str(), kFolderFlags | O_NOFOLLOW));
    if (folder.descriptor_ < 0) {
        return whyNotOpened(descriptor_, name, lastSystemError(), false);
    }
    struct stat info {};
    if (::fstat(folder.descriptor_, &info) != 0) {
        return lastSystemError();
    }
    if (info.st_uid != fileSystemUser()) {
        return make_error_code(FileRefusal::OthersFolder);
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return make_error_code(FileRefusal::OpenToOthers);
    }
    return folder;
}

std::error_code SystemFolder::writeAccess() const
{
    // Judged by the rights the files would be made with, which are the effective ones.
    if (::faccessat(descriptor_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
        return lastSystemError();
    }
    return {};
}

std::optional<FileIdentity> SystemFolder::identityOf(const std::string& name) const
{
    struct stat info {};
    if (holdsNul(name) || ::fstatat(descriptor_, name.c_str(), &info, 0) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

std::error_code SystemFolder::replaceOwnFile(const std::string& name, std::string_view bytes) const
{
    if (holdsNul(name)) {
        return make_error_code(FileRefusal::NulInName);
    }
    struct stat info {};
    if (::fstatat(descriptor_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)) {
        return replaceInFolder(descriptor_, name, bytes);
    }
    const Expected<std::string, std::error_code> target = linkTarget(descriptor_, name);
    if (!target) {
        return target.failure();
    }
    const std::size_t slash = target->rfind('/');
    const Expected<SystemFolder, std::error_code> folder = open(slash == 0 ? "/" : target->substr(0, slash));
    if (!folder) {
        return folder.failure();
    }
    // What the link led to is judged again where it is, so that a link found there is refused.
    return replaceInFolder(folder->descriptor_, target->substr(slash + 1), bytes);
}

std::error_code SystemFolder::addNewFile(const std::string& name, std::string_view bytes) const
{
    if (holdsNul(name)) {
        return make_error_code(FileRefusal::NulInName);
    }
    const Expected<std::string, std::error_code> made = writeNewFile(descriptor_, name, bytes, std::nullopt);
    if (!made) {
        return made.failure();
    }
    // A second name for the file written, unlike a rename, is refused where the name is taken.
    const std::error_code error =
        ::linkat(descriptor_, made->c_str(), descriptor_, name.c_str(), 0) == 0 ? std::error_code() : lastSystemError();
    ::unlinkat(descriptor_, made->c_str(), 0);
    return error;
}

Expected<std::vector<std::string>, std::error_code> SystemFolder::plainFileNames() const
{
    // The listing reads through a descriptor of its own, which closedir() closes.
    Descriptor listed(::openat(descriptor_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (listed.get() < 0) {
        return lastSystemError();
    }
    DIR* entries = ::fdopendir(listed.get());
    if (entries == nullptr) {
        return lastSystemError();
    }
    listed.release();
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(entries)) {
        struct stat info {};
        if (::fstatat(descriptor_, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(entries);
    return names;
}

std::error_code SystemFolder::removeFile(const std::string& name) const
{
    if (holdsNul(name)) {
        return make_error_code(FileRefusal::NulInName);
    }
    if (::unlinkat(descriptor_, name.c_str(), 0) != 0) {
        return lastSystemError();
    }
    return {};
}

std::optional<std::uint64_t> SystemFolder::plainFileSize(const std::string& name) const
{
    struct stat info {};
    if (holdsNul(name) || ::fstatat(descriptor_, name.c_str(), &info, AT_NO_AUTOMOUNT) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

Expected<SystemFile, std::error_code> SystemFile::openForReading(const std::string& path)
{
    return open(AT_FDCWD, path, O_RDONLY, Links::Follow);
}

Expected<SystemFile, std::error_code> SystemFile::openInside(const SystemFolder& folder, const std::string& path,
                                                             Confinement confinement)
{
    if (holdsNul(path)) {
        return make_error_code(FileRefusal::NulInName);
    }
    const Opened fd = openBeneath(folder.descriptor_, path, confinement);
    if (!fd) {
        return whyNotOpened(folder.descriptor_, path, fd.failure(), true);
    }
    auto accepted = opened(SystemFile(*fd));
    if (accepted && accepted->size() > kLargestReadFile) {
        return make_error_code(FileRefusal::TooLarge);
    }
    // A file with a second name may be any file of the reader's, linked in where an archive was
    // unpacked; a file whose only name is the one inside the folder is the folder's own, as every
    // file of a plain copy is.
    if (accepted && accepted->links_ > 1) {
        return make_error_code(FileRefusal::SecondName);
    }
    return accepted;
}

Expected<SystemFile, std::error_code> SystemFile::openForWriting(const SystemFolder& folder, const std::string& name,
                                                                 SystemFolder::Missing missing)
{
    const int create = missing != SystemFolder::Missing::Fail ? O_CREAT : 0;
    auto file = open(folder.descriptor_, name, O_WRONLY | create | O_NOFOLLOW, Links::Refuse);
    // No link at all is a file removed since it was opened: writing it changes nothing else.
    if (file && file->links_ > 1) {
        return make_error_code(FileRefusal::HardLink);
    }
    return file;
}

Expected<SystemFile, std::error_code> SystemFile::open(int folder, const std::string& path, int access, Links links)
{
    if (holdsNul(path)) {
        return make_error_code(FileRefusal::NulInName);
    }
    SystemFile file(::openat(folder, path.c_str(), access | kOpenFlags, 0666));
    if (!file.isOpen()) {
        return whyNotOpened(folder, path, lastSystemError(), links == Links::Follow);
    }
    return opened(std::move(file));
}

// A file just opened, judged by what it is.
Expected<SystemFile, std::error_code> SystemFile::opened(SystemFile file)
{
    if (const std::error_code refused = file.examine()) {
        return refused;
    }
    return file;
}

std::error_code SystemFile::examine()
{
    struct stat info {};
    if (::fstat(descriptor_, &info) != 0) {
        return lastSystemError();
    }
    identity_ = {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
    size_ = static_cast<std::uint64_t>(info.st_size);
    links_ = static_cast<std::uint32_t>(info.st_nlink);
    return refusalOf(info.st_mode);
}

SystemFile::SystemFile(SystemFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      identity_(other.identity_),
      size_(other.size_),
      links_(other.links_)
{
}

SystemFile& SystemFile::operator=(SystemFile&& other) noexcept
{
    if (this != &other) {
        (void)close();
        descriptor_ = std::exchange(other.descriptor_, -1);
        identity_ = other.identity_;
        size_ = other.size_;
        links_ = other.links_;
    }
    return *this;
}

SystemFile::~SystemFile()
{
    (void)close();
}

bool SystemFile::lockForWriting()
{
    while (::flock(descriptor_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) {
            return false;
        }
        if (errno != EINTR) {
            return true;
        }
    }
    return true;
}

std::error_code SystemFile::truncate()
{
    while (::ftruncate(descriptor_, 0) != 0) {
        if (errno != EINTR) {
            return lastSystemError();
        }
    }
    return {};
}

Expected<std::size_t, std::error_code> SystemFile::read(char* into, std::size_t room)
{
    for (;;) {
        const ssize_t n = ::read(descriptor_, into, room);
        if (n >= 0) {
            return static_cast<std::size_t>(n);
        }
        if (!mayTryAgain(descriptor_)) {
            return lastSystemError();
        }
    }
}

Expected<std::size_t, std::error_code> SystemFile::readAll(std::string& buffer, std::uint64_t largest)
{
    if (size_ > largest) {
        return make_error_code(FileRefusal::TooLarge);
    }
    try {
        // One byte more than the file holds, so that the first read already meets the file's end.
        makeRoom(buffer, std::max<std::size_t>(static_cast<std::size_t>(size_), 4096) + 1, largest);
        std::size_t used = 0;
        for (;;) {
            if (used == buffer.size()) {
                if (used > largest) {
                    return make_error_code(FileRefusal::TooLarge);
                }
                makeRoom(buffer, buffer.size() * 2, largest);
            }
            const std::size_t room = buffer.size() - used;
            const auto n = read(buffer.data() + used, room);
            if (!n) {
                return n.failure();
            }
            if (*n == 0) {
                return used;
            }
            used += *n;
            // The plain file that gave all the bytes it said it holds, and fewer than asked for,
            // stands at its end: asking once more, at every page, would only hear so. One that
            // holds more or fewer than it said (a file of the system's own tables says 0) is read
            // until it tells it has no more.
            if (used == size_ && *n < room) {
                return used;
            }
        }
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}

std::error_code SystemFile::write(std::string_view bytes)
{
    return writeWhole(descriptor_, bytes);
}

std::error_code SystemFile::close()
{
    if (descriptor_ < 0) {
        return {};
    }
    // The descriptor is gone after close() even when it reports a failure, so it is never retried.
    return ::close(std::exchange(descriptor_, -1)) == 0 ? std::error_code() : lastSystemError();
}

int SystemFile::release()
{
    return std::exchange(descriptor_, -1);
}

std::optional<std::string> runningProgramPath()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return program.string();
}

std::optional<std::string> readerCacheFolder()
{
    const auto absolute = [](const char* path) { return path != nullptr && path[0] == '/'; };
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); absolute(cache)) {
        return std::string(cache);
    }
    if (const char* home = std::getenv("HOME"); absolute(home)) {
        return std::string(home) + "/.cache";
    }
    return std::nullopt;
}

} // namespace morvane
