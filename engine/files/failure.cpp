#include "engine/files/failure.h"

#include "engine/text/windows1252.h"

#include <cerrno>

namespace morvane {
namespace {

class FileRefusalCategory final : public std::error_category {
public:
    const char* name() const noexcept override { return "morvane file refusal"; }

    std::string message(int value) const override
    {
        switch (static_cast<FileRefusal>(value)) {
        case FileRefusal::SymbolicLink:
            return "it is a symbolic link, and the result page is never written through a link";
        case FileRefusal::HardLink:
            return "it is a hard link (the same file has another name too), and the result page is never "
                   "written through a link";
        case FileRefusal::Pipe:
            return "it is a named pipe, not a file";
        case FileRefusal::Device:
            return "it is a device, not a file";
        case FileRefusal::Socket:
            return "it is a socket, not a file";
        case FileRefusal::TooLarge:
            return "it is larger than " + std::to_string(kLargestReadFile >> 20) + " MiB";
        case FileRefusal::NulInName:
            return "its name holds a NUL byte, which no file name can";
        case FileRefusal::OthersFolder:
            return "it is a folder of another user";
        case FileRefusal::OpenToOthers:
            return "it is a folder that other users may write into";
        case FileRefusal::OthersFile:
            return "it is a file of another user";
        case FileRefusal::LinkToNothing:
            return "it is a symbolic link that leads to no file";
        case FileRefusal::TooLargeReaderFile:
            return "it is larger than " + std::to_string(kLargestReaderFile >> 20) + " MiB";
        case FileRefusal::SecondName:
            return "it is a hard link (the same file has another name too, which may lie outside the catalogue "
                   "folder)";
        }
        return "it cannot be used";
    }
};

// The ellipsis of the code page.
constexpr char kEllipsis = '\x85';

// A NUL byte is written as \0; the other controls as --json writes them, so that a terminal or a
// window that shows the message shows them too rather than acting on them.
void appendShown(std::string& out, std::string_view name)
{
    for (const char byte : name) {
        const char32_t c = windows1252Character(static_cast<unsigned char>(byte));
        if (c == 0) {
            out += "\\0";
        } else if (isControlCharacter(c)) {
            appendEscapedControl(out, c);
        } else {
            out += byte;
        }
    }
}

// A name as a message shows it: its start and its end when it is long, its control characters
// written out.
std::string shownName(std::string_view name)
{
    std::string shown;
    if (name.size() <= kLongestQuotedName) {
        appendShown(shown, name);
        return shown;
    }
    const std::size_t head = kLongestQuotedName / 2;
    const std::size_t tail = kLongestQuotedName - head - 1;
    appendShown(shown, name.substr(0, head));
    shown += kEllipsis;
    appendShown(shown, name.substr(name.size() - tail));
    return shown;
}

std::string quoted(std::string_view name)
{
    return "\"" + shownName(name) + "\"";
}

// A folder name of the file system in the words' code page; a character the code page lacks
// becomes "?", and a name that is not UTF-8 is kept byte for byte.
std::string inCodePage(std::string_view folder)
{
    std::string bytes;
    std::size_t position = 0;
    while (position < folder.size()) {
        const std::optional<char32_t> c = decodeUtf8At(folder, position);
        if (!c) {
            return std::string(folder);
        }
        bytes += static_cast<char>(windows1252Byte(*c).value_or('?'));
    }
    return bytes;
}

// A result page that may not be written: the reader can do nothing about the folder, only search
// a copy of the catalogue somewhere else.
bool isWriteRefused(const Failure& failure)
{
    const std::error_code& reason = failure.cause;
    return failure.access == FileAccess::Write
        && (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted
            || reason == std::errc::read_only_file_system);
}

std::string describeWriteRefused(const Failure& failure, std::string_view dataFolder)
{
    // Appended piece by piece: a chain of + over temporaries makes GCC's optimiser warn of
    // overlapping copies that cannot happen.
    std::string words = "Cannot write the result page ";
    words += quoted(failure.file);
    words += " into the catalogue folder";
    if (!dataFolder.empty()) {
        words += ' ';
        words += quoted(inCodePage(dataFolder));
    }
    words += ": ";
    words += describeCause(failure.cause);
    if (failure.readersFolder.empty()) {
        words += ". Copy the catalogue folder to a folder you can write to and start the program with --data DIR, "
                 "naming the copy.";
        return words;
    }
    // What stands in the place of the reader's own folder is the reader's to put right, and then
    // the search writes there: the words say so rather than ask for a copy of the catalogue, which
    // keeps them within the room the dialog has.
    words += "; nor into your results folder ";
    words += quoted(inCodePage(failure.readersFolder));
    words += ": ";
    words += failure.readersFolderCause == FileRefusal::SymbolicLink ? std::string("it is a symbolic link")
                                                                     : describeCause(failure.readersFolderCause);
    words += ". Remove it or move it away, and the next search makes the folder anew.";
    return words;
}

std::string describeFileFailure(const Failure& failure, std::string_view dataFolder)
{
    const char* verb = failure.access == FileAccess::Write ? "Cannot write " : "Cannot read ";
    const std::string name = failure.file.empty()
                               ? std::string("the catalogue folder itself (an empty line in the file list)")
                               : quoted(failure.file);
    // A file named as the catalogue names it, in the catalogue folder itself: the folder that is not
    // there is the catalogue's, which the reader gave or the program chose, and is named. A folder
    // in the catalogue is in the file's name already.
    const bool inTheCatalogueFolder = failure.file.find('/') == std::string::npos;
    if (failure.cause == std::errc::no_such_file_or_directory && inTheCatalogueFolder && !dataFolder.empty()) {
        return verb + name + ": its folder " + quoted(inCodePage(dataFolder)) + " does not exist.";
    }
    return verb + name + ": " + describeCause(failure.cause) + ".";
}

std::string describeMalformedLine(const Failure& failure)
{
    return "The page " + quoted(failure.file) + " is damaged at line " + std::to_string(failure.line)
         + ": the closing text " + quoted(failure.missingText) + " is missing.";
}

} // namespace

std::error_code make_error_code(FileRefusal refusal)
{
    static const FileRefusalCategory category;
    return {static_cast<int>(refusal), category};
}

Failure fileFailure(std::string file, FileAccess access, std::error_code cause)
{
    return Failure{.kind = FailureKind::OtherFileFailure, .file = std::move(file), .access = access, .cause = cause};
}

std::error_code lastSystemError()
{
    return std::error_code(errno, std::generic_category());
}

std::string describeCause(const std::error_code& cause)
{
    if (cause.category() != std::generic_category()) {
        return cause.message();
    }
    switch (cause.value()) {
    case ENOENT:
        return "its folder does not exist";
    case EISDIR:
        return "it is a folder, not a file";
    case ENOTDIR:
        return "a part of its path is a file, not a folder";
    case EACCES:
    case EPERM:
        return "permission denied";
    case ENOSPC:
        return "the disk is full";
    case EROFS:
        return "the file system is read-only";
    case EXDEV:
        // Files are opened only inside the catalogue folder, and this is the system's answer for
        // a name that leads out of it.
        return "it lies outside the catalogue folder";
    case ENOMEM:
        return "there is not enough memory";
    default:
        return cause.message();
    }
}

std::string describeFailure(const Failure& failure, std::string_view dataFolder)
{
    switch (failure.kind) {
    case FailureKind::FileNotFound:
        return "File not found. Please reinstall program";
    case FailureKind::BadFileMode:
        return "File can't be opened. Please reinstall program";
    case FailureKind::FileAlreadyOpen:
        return "File already open. Please reinstall program";
    case FailureKind::ReadPastEnd:
        return "There is a problem with a file. Please reinstall program";
    case FailureKind::OtherFileFailure:
        return isWriteRefused(failure) ? describeWriteRefused(failure, dataFolder)
                                       : describeFileFailure(failure, dataFolder);
    case FailureKind::MalformedLine:
        return describeMalformedLine(failure);
    }
    return describeFileFailure(failure, dataFolder);
}

} // namespace morvane
