#include "engine/folderfile.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace morvane {
namespace {

// O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer that never comes.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// The kernel answers EAGAIN when a rename during the walk kept it from proving that ".." stayed
// inside; it may be asked again.
constexpr int kKernelAttempts = 4;

class Descriptor final {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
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

Failure failureOf(const std::string& path, std::error_code cause)
{
    if (cause == std::errc::no_such_file_or_directory) {
        return Failure{.kind = FailureKind::FileNotFound, .file = path};
    }
    return fileFailure(path, FileAccess::Read, cause);
}

Failure failureOf(const std::string& path, std::errc cause)
{
    return failureOf(path, std::make_error_code(cause));
}

int openBeneathByKernel(int folder, const std::string& path)
{
    open_how how{};
    how.flags = static_cast<std::uint64_t>(kReadFlags);
    how.resolve = RESOLVE_BENEATH;
    long fd = -1;
    for (int attempt = 0; attempt < kKernelAttempts; ++attempt) {
        fd = ::syscall(SYS_openat2, folder, path.c_str(), &how, sizeof how);
        if (fd >= 0 || (errno != EAGAIN && errno != EINTR)) {
            break;
        }
    }
    return static_cast<int>(fd);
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
// being opened), judged by where it really led, and only then opened, through the descriptor
// itself so that nothing is looked up by name again.
int openBeneathByRealPath(int folder, const std::string& path)
{
    if (!path.empty() && path.front() == '/') {
        errno = EXDEV;
        return -1;
    }
    const Descriptor found(::openat(folder, path.c_str(), O_PATH | O_CLOEXEC));
    if (found.get() < 0) {
        return -1;
    }
    if (!leadsInside(found.get(), folder)) {
        errno = EXDEV;
        return -1;
    }
    struct stat info {};
    if (::fstat(found.get(), &info) != 0) {
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    const std::string reopen = "/proc/self/fd/" + std::to_string(found.get());
    return ::open(reopen.c_str(), kReadFlags);
}

int openBeneath(int folder, const std::string& path, FolderFile::Confinement confinement)
{
    if (confinement == FolderFile::Confinement::Kernel) {
        const int fd = openBeneathByKernel(folder, path);
        if (fd >= 0 || errno != ENOSYS) {
            return fd;
        }
    }
    return openBeneathByRealPath(folder, path);
}

} // namespace

Expected<FolderFile> FolderFile::open(const std::string& folder, const std::string& path, Confinement confinement)
{
    // A name cannot hold a NUL; the system would read it as the end of a shorter name.
    if (path.find('\0') != std::string::npos) {
        return failureOf(path, std::errc::invalid_argument);
    }
    const Descriptor held(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (held.get() < 0) {
        return fileFailure(path, FileAccess::Read, lastSystemError());
    }
    Descriptor fd(openBeneath(held.get(), path, confinement));
    if (fd.get() < 0) {
        return failureOf(path, lastSystemError());
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return failureOf(path, lastSystemError());
    }
    if (!S_ISREG(info.st_mode)) {
        return failureOf(path, S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
    }
    const auto size = static_cast<std::uint64_t>(info.st_size);
    if (size > kMaxSize) {
        return failureOf(path, std::errc::file_too_large);
    }
    return FolderFile(fd.release(), size);
}

FolderFile::FolderFile(int descriptor, std::uint64_t size) : descriptor_(descriptor), size_(size) {}

FolderFile::FolderFile(FolderFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_)
{
}

FolderFile& FolderFile::operator=(FolderFile&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
    }
    return *this;
}

FolderFile::~FolderFile()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

int FolderFile::release()
{
    return std::exchange(descriptor_, -1);
}

} // namespace morvane
