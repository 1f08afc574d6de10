#include "engine/filetable.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <variant>

namespace morvane {

struct FileTable::Entry {
    dev_t device;
    ino_t inode;
    std::string name;
    std::variant<std::unique_ptr<InputFile>, std::unique_ptr<OutputFile>> file;
};

namespace {

bool folderExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ignored);
}

Failure openFailure(const std::string& name, const std::string& path, FileAccess access, std::error_code cause)
{
    if (cause == std::errc::no_such_file_or_directory && folderExists(path)) {
        return Failure{.kind = FailureKind::FileNotFound, .file = name, .access = access};
    }
    return fileFailure(name, access, cause);
}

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

// Reads the whole file into `buffer`, which only grows (so that a buffer used again is not filled
// first); the number of bytes read, or nothing on a failed read.
std::optional<std::size_t> readAll(int fd, std::size_t sizeHint, std::string& buffer)
{
    // One byte more than the file holds, so that the first read already meets the file's end.
    const std::size_t room = std::max<std::size_t>(sizeHint, 4096) + 1;
    if (buffer.size() < room) {
        buffer.resize(room);
    }
    std::size_t used = 0;
    for (;;) {
        if (used == buffer.size()) {
            buffer.resize(buffer.size() * 2);
        }
        const ssize_t n = ::read(fd, buffer.data() + used, buffer.size() - used);
        if (n == 0) {
            return used;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return std::nullopt;
        }
        used += static_cast<std::size_t>(n);
    }
}

} // namespace

FileTable::FileTable(std::string dataFolder) : dataFolder_(std::move(dataFolder)) {}

FileTable::~FileTable()
{
    (void)closeAll();
}

std::string FileTable::pathOf(const std::string& name) const
{
    return dataFolder_ + "/" + name;
}

bool FileTable::isOpen(dev_t device, ino_t inode) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.device == device && entry.inode == inode; });
}

Expected<InputFile*> FileTable::openForReading(const std::string& name)
{
    const std::string path = pathOf(name);
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        return openFailure(name, path, FileAccess::Read, lastSystemError());
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return fileFailure(name, FileAccess::Read, lastSystemError());
    }
    if (S_ISDIR(info.st_mode)) {
        return fileFailure(name, FileAccess::Read, std::make_error_code(std::errc::is_a_directory));
    }
    if (isOpen(info.st_dev, info.st_ino)) {
        return Failure{.kind = FailureKind::FileAlreadyOpen, .file = name};
    }
    std::string buffer = std::move(spareBuffer_);
    const std::optional<std::size_t> size = readAll(fd.get(), static_cast<std::size_t>(info.st_size), buffer);
    if (!size) {
        spareBuffer_ = std::move(buffer);
        return fileFailure(name, FileAccess::Read, lastSystemError());
    }
    auto file = std::make_unique<InputFile>(name, std::move(buffer), *size);
    InputFile* handle = file.get();
    entries_.push_back(Entry{info.st_dev, info.st_ino, name, std::move(file)});
    return handle;
}

Expected<OutputFile*> FileTable::openForWriting(const std::string& name)
{
    const std::string path = pathOf(name);
    // Checked before opening, because opening empties the file.
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && isOpen(existing.st_dev, existing.st_ino)) {
        return Failure{.kind = FailureKind::FileAlreadyOpen, .file = name, .access = FileAccess::Write};
    }
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        return openFailure(name, path, FileAccess::Write, lastSystemError());
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) {
        return fileFailure(name, FileAccess::Write, lastSystemError());
    }
    auto file = std::make_unique<OutputFile>(name, fd.release());
    OutputFile* handle = file.get();
    entries_.push_back(Entry{info.st_dev, info.st_ino, name, std::move(file)});
    return handle;
}

void FileTable::close(const InputFile* file)
{
    std::erase_if(entries_, [&](Entry& entry) {
        auto* input = std::get_if<std::unique_ptr<InputFile>>(&entry.file);
        if (input == nullptr || input->get() != file) {
            return false;
        }
        spareBuffer_ = (*input)->takeBuffer();
        return true;
    });
}

Status FileTable::close(OutputFile* file)
{
    Status status = file->close();
    std::erase_if(entries_, [&](const Entry& entry) {
        const auto* output = std::get_if<std::unique_ptr<OutputFile>>(&entry.file);
        return output != nullptr && output->get() == file;
    });
    return status;
}

Status FileTable::closeAll()
{
    Status first;
    for (Entry& entry : entries_) {
        if (auto* output = std::get_if<std::unique_ptr<OutputFile>>(&entry.file)) {
            Status status = (*output)->close();
            if (!first) {
                first = std::move(status);
            }
        }
    }
    entries_.clear();
    return first;
}

std::vector<std::string> FileTable::openNames() const
{
    std::vector<std::string> names;
    for (const Entry& entry : entries_) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace morvane
