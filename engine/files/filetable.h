#pragma once

#include "engine/files/failure.h"
#include "engine/files/resultfolder.h"
#include "engine/files/systemfile.h"
#include "engine/files/textfile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// Reads the pages of a run as FileTable::openForReading() reads a file, from any thread, while the
// table that made it lives and keeps its files open: the page is read whole and closed at once,
// and the files open in the table when the reading was made count as open.
class PageReading final {
public:
    // The file `name` read whole into `buffer`, which keeps its room for the next file: how many
    // of its bytes the file fills, or why the file cannot be used.
    Expected<std::size_t> read(const std::string& name, std::string& buffer) const;

    // The size of the plain file `name` leads to, as a look that opens nothing tells; none when
    // it leads to anything else or nowhere: for a page read ahead, where opening anything else
    // could be noticed.
    std::optional<std::uint64_t> plainFileSize(const std::string& name) const;

private:
    friend class FileTable;

    PageReading(const SystemFolder& folder, const std::string& dataFolder, std::vector<FileIdentity> open)
        : folder_(folder),
          dataFolder_(dataFolder),
          open_(std::move(open))
    {
    }

    const SystemFolder& folder_;
    const std::string& dataFolder_;
    std::vector<FileIdentity> open_;
};

// The files open during one search run, named relative to the data folder, all but a result page
// in a folder of the reader's own, which is named in full. A file is recognised by its identity
// (device and inode), so the same file cannot be opened twice under two names, such as a file list
// line naming the result page or the list itself. Files are read from inside the data folder
// only: a name that leads out of it, by "..", from the root or through a link, is refused.
class FileTable final {
public:
    explicit FileTable(std::string dataFolder);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    const std::string& dataFolder() const { return dataFolder_; }

    // A page or a file list, read whole: a plain file (through a link inside the data folder, too)
    // of at most kLargestReadFile bytes.
    Expected<InputFile*> openForReading(const std::string& name);

    // Reading pages as openForReading() does, with the files open now counting as open; once a
    // file has been opened for reading.
    PageReading pageReading() const;

    // The result page `name` in `folder`: a plain file of its own, never a link. Locked for as
    // long as it is open, so that a second search of the same catalogue finds it open; emptied
    // only once the lock is held, and created when it is missing.
    Expected<OutputFile*> openForWriting(const ResultFolder& folder, const std::string& name);

    // The same in the data folder, whatever the reader may do there.
    Expected<OutputFile*> openForWriting(const std::string& name);

    void close(const InputFile* file);
    Completion close(OutputFile* file);

    // Closes every open file, writing out what is pending; the first failure is returned.
    Completion closeAll();

    // Names of the open files, in the order they were opened.
    std::vector<std::string> openNames() const;

private:
    struct Entry;

    bool isOpen(const FileIdentity& identity) const;

    std::string dataFolder_;
    std::optional<SystemFolder> folder_; // the data folder, once a file has been opened for reading
    std::vector<Entry> entries_;
    // The buffer of the last input file closed, for the next one: pages are read one after another.
    std::string spareBuffer_;
};

} // namespace morvane
