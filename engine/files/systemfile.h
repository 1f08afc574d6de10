#pragma once

#include "engine/files/failure.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace morvane {

// Which file a name leads to: the same file has the same identity under any of its names.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Every call the program makes to the system's files and folders is made in this file pair, so that
// another system needs another copy of it only. A file or a folder is judged by what was opened,
// never by its name before it is opened: a name may be changed in between.

// A folder of the operating system held open, so that what is judged of it and what is done in it
// concern the one folder, whatever its name leads to meanwhile.
class SystemFolder final {
public:
    enum class Missing { Fail, Create, CreateOnTheWay };

    // The folder `path` leads to, links followed. With Missing::Create a missing folder is made
    // first, for the reader alone; the folder it would be made in must be there. With
    // Missing::CreateOnTheWay every missing folder on the way to it is made as well.
    static Expected<SystemFolder, std::error_code> open(const std::string& path, Missing missing = Missing::Fail);

    SystemFolder(SystemFolder&& other) noexcept;
    SystemFolder& operator=(SystemFolder&& other) noexcept;
    SystemFolder(const SystemFolder&) = delete;
    SystemFolder& operator=(const SystemFolder&) = delete;
    ~SystemFolder();

    // The folder `name` inside this one, as a folder of the reader's own must be: refused when the
    // name is a link, when another user owns the folder or when anyone but its owner may write
    // into it. With Missing::Create a missing one is made, for the reader alone.
    Expected<SystemFolder, std::error_code> openOwnFolder(const std::string& name, Missing missing) const;

    // Whether the reader may make files in the folder, as the system judges this process's rights
    // there (a read-only medium included): nothing when so, else the system's reason.
    std::error_code writeAccess() const;

    // The identity of the file `name` in the folder leads to, links followed; empty when it leads
    // to none.
    std::optional<FileIdentity> identityOf(const std::string& name) const;

    // The size of the plain file `name` in the folder leads to, links followed, as a look that
    // opens nothing tells; none when it leads to anything else or nowhere: before a file is opened
    // where opening anything else would be noticed.
    std::optional<std::uint64_t> plainFileSize(const std::string& name) const;

    // Makes `bytes` the whole of the file `name` of the reader's own in the folder: they are
    // written into a new file beside it, which then takes its name, so that an end midway leaves
    // the old file as it was; the new file keeps the old one's permissions. A symbolic link is
    // followed to the file it leads to, which is replaced, the link kept. Refused, changing
    // nothing, when the name, or the file a link leads to, is anything but a plain file the
    // reader owns.
    std::error_code replaceOwnFile(const std::string& name, std::string_view bytes) const;

    // Makes a file `name` in the folder holding `bytes`, written beside it first, so that nobody
    // ever sees it part written. Nothing that stands under the name already is touched: then
    // file_exists, and nothing is made.
    std::error_code addNewFile(const std::string& name, std::string_view bytes) const;

    // The names of the plain files in the folder, as they stand now; links and folders are left
    // out.
    Expected<std::vector<std::string>, std::error_code> plainFileNames() const;

    // Removes the name `name` from the folder; a link is removed, not what it leads to.
    std::error_code removeFile(const std::string& name) const;

private:
    friend class SystemFile;

    explicit SystemFolder(int descriptor)
        : descriptor_(descriptor)
    {
    }

    int descriptor_ = -1;
};

// An open file of the operating system, closed when it goes.
class SystemFile final {
public:
    // How openInside() keeps a path inside its folder: by the kernel while it resolves the path,
    // or, where the kernel cannot (before Linux 5.6), by the real path of what it led to.
    enum class Confinement { Kernel, RealPath };

    // A file for reading by its path, such as a file of the reader's own. A link is followed;
    // anything but a plain file is refused (a folder, a device, a named pipe, a socket), and the
    // open does not wait, not even for a pipe's writer.
    static Expected<SystemFile, std::error_code> openForReading(const std::string& path);

    // A file of `folder` for reading, by a path inside it, as the pages are served to the web
    // view and searched: nothing outside the folder is ever reached, whatever links the folder
    // holds or however its folders are swapped for links meanwhile (a path that leads out is
    // cross_device_link). A link inside is followed; anything but a plain file is refused (a
    // folder, a device, a named pipe, a socket), and the open does not wait, not even for a pipe's
    // writer; only a file of at most kLargestReadFile bytes is taken, and only one with no other
    // name than the one in the folder: a hard link's other name may lie anywhere. Kernel
    // confinement falls back to the real path where the kernel does not know it.
    static Expected<SystemFile, std::error_code> openInside(const SystemFolder& folder, const std::string& path,
                                                            Confinement confinement = Confinement::Kernel);

    // The result page `name` in `folder`, created when it is missing (with Missing::Create) and
    // otherwise left as it is until truncate(). Refused when its name is a link of either kind, or
    // when it is anything but a plain file.
    static Expected<SystemFile, std::error_code>
    openForWriting(const SystemFolder& folder, const std::string& name,
                   SystemFolder::Missing missing = SystemFolder::Missing::Create);

    SystemFile(SystemFile&& other) noexcept;
    SystemFile& operator=(SystemFile&& other) noexcept;
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;
    ~SystemFile();

    bool isOpen() const { return descriptor_ >= 0; }
    // The system's own handle of the file, for a library that reads it itself.
    int descriptor() const { return descriptor_; }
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

    // Reads the whole file into `buffer`, from where it stands; the number of bytes read. A file of
    // more than `largest` bytes is refused (TooLarge), also one that grew past it after it was
    // opened. The buffer only grows, so that one used again is not filled first.
    Expected<std::size_t, std::error_code> readAll(std::string& buffer, std::uint64_t largest);

    // Writes all of `bytes`.
    std::error_code write(std::string_view bytes);

    std::error_code close();

    // Hands the open descriptor to the caller, who closes it from then on.
    int release();

private:
    enum class Links { Follow, Refuse };

    explicit SystemFile(int descriptor)
        : descriptor_(descriptor)
    {
    }

    static Expected<SystemFile, std::error_code> open(int folder, const std::string& path, int access, Links links);
    static Expected<SystemFile, std::error_code> opened(SystemFile file);
    std::error_code examine();

    int descriptor_ = -1;
    FileIdentity identity_;
    std::uint64_t size_ = 0;
    std::uint32_t links_ = 0;
};

// The running program's own file, as the system names it; empty when the system does not tell.
std::optional<std::string> runningProgramPath();

// Where the reader's programs keep files of the reader's own that they can make again:
// $XDG_CACHE_HOME, else ~/.cache; empty when neither names an absolute folder.
std::optional<std::string> readerCacheFolder();

} // namespace morvane
