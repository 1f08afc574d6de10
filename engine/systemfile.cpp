#include "engine/systemfile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace morvane {
namespace {

bool holdsNul(const std::string& path)
{
    return path.find('\0') != std::string::npos;
}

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

// Why an open failed. The system tells a link it was told not to follow (ELOOP) and a pipe
// without a reader or a socket (ENXIO) only by an error that names neither, so the file is
// looked at to say what it is.
std::error_code whyNotOpened(const std::string& path, std::error_code error, bool followLinks)
{
    if (error == std::errc::too_many_symbolic_link_levels || error == std::errc::no_such_device_or_address) {
        struct stat info {};
        const int found = followLinks ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
        if (found == 0) {
            if (const std::error_code refusal = refusalOf(info.st_mode)) {
                return refusal;
            }
        }
    }
    return error;
}

} // namespace

Expected<SystemFile, std::error_code> SystemFile::openForReading(const std::string& path)
{
    return open(path, O_RDONLY, Links::Follow);
}

Expected<SystemFile, std::error_code> SystemFile::openForWriting(const std::string& path)
{
    auto file = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW, Links::Refuse);
    // No link at all is a file removed since it was opened: writing it changes nothing else.
    if (file && file->links_ > 1) {
        return make_error_code(FileRefusal::HardLink);
    }
    return file;
}

// Opened without waiting, so that a pipe, a device or a file system that would block cannot hold
// the search before it has even seen what the file is; reads and writes of the plain file that
// is accepted wait as usual.
Expected<SystemFile, std::error_code> SystemFile::open(const std::string& path, int access, Links links)
{
    if (holdsNul(path)) {
        return make_error_code(FileRefusal::NulInName);
    }
    SystemFile file(::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
    if (!file.isOpen()) {
        return whyNotOpened(path, lastSystemError(), links == Links::Follow);
    }
    if (const std::error_code refused = file.examine()) {
        return refused;
    }
    const int flags = ::fcntl(file.descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(file.descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return lastSystemError();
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
        if (errno != EINTR) {
            return lastSystemError();
        }
    }
}

std::error_code SystemFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(descriptor_, bytes.data(), bytes.size());
        if (n < 0 && errno != EINTR) {
            return lastSystemError();
        }
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    return {};
}

std::error_code SystemFile::close()
{
    if (descriptor_ < 0) {
        return {};
    }
    // The descriptor is gone after close() even when it reports a failure, so it is never retried.
    return ::close(std::exchange(descriptor_, -1)) == 0 ? std::error_code() : lastSystemError();
}

std::optional<FileIdentity> identityOf(const std::string& path)
{
    struct stat info {};
    if (holdsNul(path) || ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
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

} // namespace morvane
