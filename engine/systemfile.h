#pragma once

#include "engine/failure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace morvane {

// Which file a name leads to: the same file has the same identity under any of its names.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// An open file of the operating system, closed when it goes. Every call the engine makes to the
// system's files is made here, so that another system needs another copy of this file pair only.
// A file is judged by what was opened, never by its name before it is opened: a name may be
// changed in between.
class SystemFile final {
public:
    // A page or a file list. A link is followed; anything but a plain file is refused (a folder,
    // a device, a named pipe, a socket), and the open does not wait, not even for a pipe's writer.
    static Expected<SystemFile, std::error_code> openForReading(const std::string& path);

    // The result page, created when it is missing and otherwise left as it is until truncate().
    // Refused when its name is a link of either kind, or when it is anything but a plain file.
    static Expected<SystemFile, std::error_code> openForWriting(const std::string& path);

    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;
    ~SystemFile();

    bool isOpen() const { return descriptor_ >= 0; }
    const FileIdentity& identity() const { return identity_; }
    // The size the file had when it was opened.
    std::uint64_t size() const { return size_; }

    // Takes the lock a search holds on the result page it writes, without waiting: false when
    // another open of the file holds it, in this program or another. A file system that keeps no
    // locks has nothing to take, and the answer is true.
    bool lockForWriting();

    std::error_code truncate();

    // Reads what there is, up to `room` bytes, into `into`; 0 at the end of the file.
    Expected<std::size_t, std::error_code> read(char* into, std::size_t room);

    // Writes all of `bytes`.
    std::error_code write(std::string_view bytes);

    std::error_code close();

private:
    enum class Links { Follow, Refuse };

    explicit SystemFile(int descriptor) : descriptor_(descriptor) {}

    static Expected<SystemFile, std::error_code> open(const std::string& path, int access, Links links);
    std::error_code examine();

    int descriptor_ = -1;
    FileIdentity identity_;
    std::uint64_t size_ = 0;
    std::uint32_t links_ = 0;
};

// The identity of the file `path` leads to, links followed; empty when it leads to none.
std::optional<FileIdentity> identityOf(const std::string& path);

// The running program's own file, as the system names it; empty when the system does not tell.
std::optional<std::string> runningProgramPath();

} // namespace morvane
