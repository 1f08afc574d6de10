/*
 * Opens the files of a search run, refuses one that is open already, and owns the readers and
 * writers it hands out as raw pointers. A successful opening adds an entry with the file's
 * identity, against which later openings are compared; the pointer is good until close() or
 * closeAll() removes that entry. Inputs are read whole and pass their buffer on through
 * spareBuffer_, while outputs keep their system file until they are closed.
 */
#include "engine/filetable.h"

#include <algorithm>
#include <filesystem>
#include <variant>

namespace morvane {

struct FileTable::Entry {
    FileIdentity identity;
    std::string name;
    // Held by pointer so that the objects stay where they are when entries_ grows or closes a gap.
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
    // The system gives this same error for a missing file and for a missing folder on the way.
    // With "sub/A" and no folder "sub", the parent check fails and the cause goes to fileFailure()
    // instead.
    if (cause == std::errc::no_such_file_or_directory && folderExists(path)) {
        return Failure{.kind = FailureKind::FileNotFound, .file = name, .access = access};
    }
    return fileFailure(name, access, cause);
}

Failure alreadyOpen(const std::string& name, FileAccess access)
{
    return Failure{.kind = FailureKind::FileAlreadyOpen, .file = name, .access = access};
}

} // namespace

FileTable::FileTable(std::string dataFolder)
    : dataFolder_(std::move(dataFolder))
{
}

FileTable::~FileTable()
{
    (void)closeAll();
}

std::string FileTable::pathOf(const std::string& name) const
{
    return dataFolder_ + "/" + name;
}

bool FileTable::isOpen(const FileIdentity& identity) const
{
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& entry) { return entry.identity == identity; });
}

Expected<InputFile*> FileTable::openForReading(const std::string& name)
{
    const std::string path = pathOf(name);
    auto opened = SystemFile::openForReading(path);
    if (!opened) {
        return openFailure(name, path, FileAccess::Read, opened.failure());
    }
    SystemFile& file = *opened;
    if (isOpen(file.identity())) {
        return alreadyOpen(name, FileAccess::Read);
    }
    std::string buffer = std::move(spareBuffer_);
    const auto size = file.readAll(buffer, kLargestReadFile);
    if (!size) {
        // A failed read gives the buffer back, so that its room serves the next file.
        spareBuffer_ = std::move(buffer);
        return fileFailure(name, FileAccess::Read, size.failure());
    }
    auto input = std::make_unique<InputFile>(name, std::move(buffer), *size);
    InputFile* handle = input.get();
    // Only the entry marks an input as open from here on: the system file goes when this function
    // returns.
    entries_.push_back(Entry{file.identity(), name, std::move(input)});
    return handle;
}

Expected<OutputFile*> FileTable::openForWriting(const ResultFolder& folder, const std::string& name)
{
    const std::string shownName = folder.shownNameOf(name);
    // Asked before opening, and through any link: the list itself under another name is a file
    // already open, not a link refused.
    if (const std::optional<FileIdentity> existing = folder.folder().identityOf(name); existing && isOpen(*existing)) {
        // The lock below would not catch this case, since no lock is taken here on files being
        // read; a list naming itself would be emptied.
        return alreadyOpen(shownName, FileAccess::Write);
    }
    auto opened = SystemFile::openForWriting(folder.folder(), name);
    if (!opened) {
        return openFailure(shownName, folder.pathOf(name), FileAccess::Write, opened.failure());
    }
    SystemFile& file = *opened;
    if (!file.lockForWriting()) {
        return alreadyOpen(shownName, FileAccess::Write);
    }
    // Emptying before the lock is held would wipe a page that another search is still writing.
    if (const std::error_code error = file.truncate()) {
        return fileFailure(shownName, FileAccess::Write, error);
    }
    // Copied before the move below, as identity() returns a reference into the file.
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
        return openFailure(name, pathOf(name), FileAccess::Write, folder.failure());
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
        // Taken inside the test because the entry is destroyed right after it; a pointer not in
        // the table changes nothing.
        spareBuffer_ = (*input)->takeBuffer();
        return true;
    });
}

Status FileTable::close(OutputFile* file)
{
    // Closed before the entry goes, since the destructor would discard a failure. The pointer must
    // be one still open in this table, as it is used before it is looked up.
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
    // Entries go even when a close failed, and the buffers of inputs still open go with them
    // rather than to spareBuffer_.
    entries_.clear();
    return first;
}

std::vector<std::string> FileTable::openNames() const
{
    std::vector<std::string> names;
    // Closing keeps the order of the rest: after A, B and C are opened and B is closed, this gives
    // A, C.
    for (const Entry& entry : entries_) {
        names.push_back(entry.name);
    }
    return names;
}

} // namespace morvane
