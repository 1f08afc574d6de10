#pragma once

#include "engine/failure.h"
#include "engine/resultfolder.h"
#include "engine/systemfile.h"
#include "engine/textfile.h"

#include <memory>
#include <string>
#include <vector>

namespace morvane {

// The files open during one search run, named relative to the data folder, all but a result page
// in a folder of the reader's own, which is named in full. A file is recognised by its identity
// (device and inode), so the same file cannot be opened twice under two names, such as a file list
// line naming the result page or the list itself.
class FileTable final {
public:
    explicit FileTable(std::string dataFolder);
    ~FileTable();
    FileTable(const FileTable&) = delete;
    FileTable& operator=(const FileTable&) = delete;

    const std::string& dataFolder() const { return dataFolder_; }

    // A page or a file list, read whole: a plain file (through a link, too) of at most
    // kLargestReadFile bytes.
    Expected<InputFile*> openForReading(const std::string& name);

    // The result page `name` in `folder`: a plain file of its own, never a link. Locked for as
    // long as it is open, so that a second search of the same catalogue finds it open; emptied
    // only once the lock is held, and created when it is missing.
    Expected<OutputFile*> openForWriting(const ResultFolder& folder, const std::string& name);

    // The same in the data folder, whatever the reader may do there.
    Expected<OutputFile*> openForWriting(const std::string& name);

    void close(const InputFile* file);
    Status close(OutputFile* file);

    // Closes every open file, writing out what is pending; the first failure is returned.
    Status closeAll();

    // Names of the open files, in the order they were opened.
    std::vector<std::string> openNames() const;

private:
    struct Entry;

    std::string pathOf(const std::string& name) const;
    bool isOpen(const FileIdentity& identity) const;

    std::string dataFolder_;
    std::vector<Entry> entries_;
    // The buffer of the last input file closed, for the next one: pages are read one after another.
    std::string spareBuffer_;
};

} // namespace morvane
