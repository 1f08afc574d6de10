/*
 * Reads and replaces small files whole by path, leaving the system calls to SystemFile and
 * SystemFolder and adding a size limit, two translated failures and the split of a path into
 * folder and name.
 */
#include "engine/files/readerfile.h"

#include "engine/files/systemfile.h"

namespace morvane {

Expected<std::string, std::error_code> readReaderFile(const std::string& path)
{
    Expected<SystemFile, std::error_code> file = SystemFile::openForReading(path);
    if (!file) {
        // A file where a folder on the way should be leaves no room for the file either.
        return file.failure() == std::errc::not_a_directory ? std::make_error_code(std::errc::no_such_file_or_directory)
                                                            : file.failure();
    }
    std::string bytes;
    const Expected<std::size_t, std::error_code> size = file->readAll(bytes, kLargestReaderFile);
    if (!size) {
        return size.failure() == FileRefusal::TooLarge ? make_error_code(FileRefusal::TooLargeReaderFile)
                                                       : size.failure();
    }
    // readAll() leaves its buffer larger than the content and answers the count read: 10 bytes may
    // sit in a buffer of 4097.
    bytes.resize(*size);
    return bytes;
}

std::error_code writeReaderFile(const std::string& path, std::string_view bytes)
{
    const std::size_t slash = path.rfind('/');
    // A bare "name" and a path ending in "/" are both refused.
    if (slash == std::string::npos || slash + 1 == path.size()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    // For "/name" the part before the slash is empty, so the root is named outright.
    const Expected<SystemFolder, std::error_code> folder =
        SystemFolder::open(slash == 0 ? "/" : path.substr(0, slash), SystemFolder::Missing::CreateOnTheWay);
    if (!folder) {
        return folder.failure();
    }
    return folder->replaceOwnFile(path.substr(slash + 1), bytes);
}

} // namespace morvane
