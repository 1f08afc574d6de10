/*
 * Opens, tracks and closes the files of one run, and refuses a file that is open already, under
 * whatever name. An opened file's identity is checked against the table before its content is
 * touched, and a new entry then takes ownership. Inputs are read into memory whole, while outputs
 * hold their system file until closed. PageReading shares the reading path but checks against a
 * copy of the identities and adds no entry. The pointers handed out die with their entries, in
 * close(), closeAll() or the destructor.
 */
#include "engine/files/filetable.h"

#include <algorithm>
#include <filesystem>
#include <variant>

namespace morvane {

struct FileTable::Entry {
    FileIdentity identity;
    std::string name;
    std::variant<std::unique_ptr<InputFile>, std::unique_ptr<OutputFile>> file;
};

namespace {

// Asks about the parent of `path`, not `path` itself: for "/d/a/b.html" it looks at "/d/a". An
// error counts as no folder.
bool folderExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::path(path).parent_path(), ignored);
}

std::string pathIn(const std::string& folder, const std::string& name)
{
    return folder + "/" + name;
}

// Splits the system's one "no such file" in two. With data folder "/d" and name "a/b.html", it is
// FileNotFound if "/d/a" exists; otherwise it stays an OtherFileFailure that carries the cause.
Failure openFailure(const std::string& name, const std::string& path, FileAccess access, std::error_code cause)
{
    if (cause == std::errc::no_such_file_or_directory && folderExists(path)) {
        return Failure{.kind = FailureKind::FileNotFound, .file = name, .access = access};
    }
    return fileFailure(name, access, cause);
}

Failure alreadyOpen(const std::string& name, FileAccess access)
{
    return Failure{.kind = FailureKind::FileAlreadyOpen, .file = name, .access = access};
}

// The file `name` of the data folder for reading, confined to the folder. An empty name, which
// an empty list line makes, names the folder itself.
Expected<SystemFile, std::error_code> openInFolder(const SystemFolder& folder, const std::string& name)
{
    return SystemFile::openInside(folder, name.empty() ? std::string(".") : name);
}

// `size` is what counts, not the buffer's own length: a reused buffer may be longer than the file
// read into it.
struct WholeFile {
    FileIdentity identity;
    std::size_t size;
};

// The file `name` of the data folder, read whole into `buffer` unless `isOpen` tells it is open
// already.
template <class IsOpen>
Expected<WholeFile> readWhole(const SystemFolder& folder, const std::string& dataFolder, const std::string& name,
                              const IsOpen& isOpen, std::string& buffer)
{
    auto opened = openInFolder(folder, name);
    if (!opened) {
        return openFailure(name, pathIn(dataFolder, name), FileAccess::Read, opened.failure());
    }
    // The identity comes from the opened file, not from its name, so the file checked is the very
    // one read below.
    if (isOpen(opened->identity())) {
        return alreadyOpen(name, FileAccess::Read);
    }
    const auto size = opened->readAll(buffer, kLargestReadFile);
    if (!size) {
        return fileFailure(name, FileAccess::Read, size.failure());
    }
    return WholeFile{opened->identity(), *size};
}

} // namespace

// Changes nothing in the object, so threads may share it as long as each brings its own buffer.
Expected<std::size_t> PageReading::read(const std::string& name, std::string& buffer) const
{
    const auto isOpen = [&](const FileIdentity& identity) {
        return std::find(open_.begin(), open_.end(), identity) != open_.end();
    };
    auto read = readWhole(folder_, dataFolder_, name, isOpen, buffer);
    if (!read) {
        return read.failure();
    }
    return read->size;
}

std::optional<std::uint64_t> PageReading::plainFileSize(const std::string& name) const
{
    return folder_.plainFileSize(name.empty() ? std::string(".") : name);
}

FileTable::FileTable(std::string dataFolder)
    : dataFolder_(std::move(dataFolder))
{
}

// A failure to write out is lost here; a caller who needs to know of it calls closeAll() first.
FileTable::~FileTable()
{
    (void)closeAll();
}

bool FileTable::isOpen(const FileIdentity& identity) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.identity == identity; });
}

Expected<InputFile*> FileTable::openForReading(const std::string& name)
{
    // Opened on first use and then kept for later reads. After a failure folder_ stays empty, so
    // the next call tries again.
    if (!folder_) {
        auto folder = SystemFolder::open(dataFolder_);
        if (!folder) {
            return openFailure(name, pathIn(dataFolder_, name), FileAccess::Read, folder.failure());
        }
        folder_.emplace(std::move(*folder));
    }
    std::string buffer = std::move(spareBuffer_);
    const auto read = readWhole(
        *folder_, dataFolder_, name, [&](const FileIdentity& identity) { return isOpen(identity); }, buffer);
    if (!read) {
        // Handed back so that a failed open doesn't cost the next file the room already allocated.
        spareBuffer_ = std::move(buffer);
        return read.failure();
    }
    auto input = std::make_unique<InputFile>(name, std::move(buffer), read->size);
    // The object lives on the heap, so this pointer stays good when entries_ grows and moves its
    // entries.
    InputFile* handle = input.get();
    entries_.push_back(Entry{read->identity, name, std::move(input)});
    return handle;
}

PageReading FileTable::pageReading() const
{
    std::vector<FileIdentity> open;
    for (const Entry& entry : entries_) {
        open.push_back(entry.identity);
    }
    // folder_ must hold a folder by now, and the result refers to it and to dataFolder_ rather
    // than copying them.
    return PageReading(*folder_, dataFolder_, std::move(open));
}

Expected<OutputFile*> FileTable::openForWriting(const ResultFolder& folder, const std::string& name)
{
    const std::string shownName = folder.shownNameOf(name);
    // Asked before opening, and through any link: the list itself under another name is a file
    // already open, not a link refused.
    if (const std::optional<FileIdentity> existing = folder.folder().identityOf(name); existing && isOpen(*existing)) {
        return alreadyOpen(shownName, FileAccess::Write);
    }
    auto opened = SystemFile::openForWriting(folder.folder(), name);
    if (!opened) {
        return openFailure(shownName, folder.pathOf(name), FileAccess::Write, opened.failure());
    }
    SystemFile& file = *opened;
    // Locking comes before truncate(), or a page that another search is still writing would be
    // emptied. Any failure to lock is reported as a file already open.
    if (!file.lockForWriting()) {
        return alreadyOpen(shownName, FileAccess::Write);
    }
    if (const std::error_code error = file.truncate()) {
        return fileFailure(shownName, FileAccess::Write, error);
    }
    // Taken before `file` is moved into the OutputFile below.
    const FileIdentity identity = file.identity();
    auto output = std::make_unique<OutputFile>(shownName, std::move(file));
    OutputFile* handle = output.get();
    entries_.push_back(Entry{identity, shownName, std::move(output)});
    return handle;
}

Expected<OutputFile*> FileTable::openForWriting(const std::string& name)
{
    const auto folder = ResultFolder::catalogue(dataFolder_);
    if (!folder) {
        return openFailure(name, pathIn(dataFolder_, name), FileAccess::Write, folder.failure());
    }
    return openForWriting(*folder, name);
}

void FileTable::close(const InputFile* file)
{
    std::erase_if(entries_, [&](Entry& entry) {
        auto* input = std::get_if<std::unique_ptr<InputFile>>(&entry.file);
        if (input == nullptr || input->get() != file) {
            return false;
        }
        // The buffer has to be saved before the entry, and the InputFile with it, is erased. A
        // pointer not in the table matches nothing and changes nothing.
        spareBuffer_ = (*input)->takeBuffer();
        return true;
    });
}

Completion FileTable::close(OutputFile* file)
{
    // Closed before the erase destroys it. The entry goes even when closing failed, so the failure
    // is reported once.
    Completion closed = file->close();
    std::erase_if(entries_, [&](const Entry& entry) {
        const auto* output = std::get_if<std::unique_ptr<OutputFile>>(&entry.file);
        return output != nullptr && output->get() == file;
    });
    return closed;
}

Completion FileTable::closeAll()
{
    Completion first;
    for (Entry& entry : entries_) {
        if (auto* output = std::get_if<std::unique_ptr<OutputFile>>(&entry.file)) {
            Completion closed = (*output)->close();
            // Later results replace `first` only while it holds no failure: if the second and
            // third of three outputs fail, the second's is returned. The loop goes on so that the
            // rest are closed too.
            if (!first.failed()) {
                first = std::move(closed);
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
