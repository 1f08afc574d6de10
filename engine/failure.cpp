#include "engine/failure.h"

#include <cerrno>

namespace morvane {
namespace {

std::string quoted(const std::string& file)
{
    return "\"" + file + "\"";
}

std::string reasonFor(const std::error_code& cause)
{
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
    default:
        return cause.message();
    }
}

std::string describeFileFailure(const Failure& failure)
{
    const char* verb = failure.access == FileAccess::Write ? "Cannot write " : "Cannot read ";
    const std::string name = failure.file.empty()
        ? std::string("the catalogue folder itself (an empty line in the file list)")
        : quoted(failure.file);
    return verb + name + ": " + reasonFor(failure.cause) + ".";
}

std::string describeMalformedLine(const Failure& failure)
{
    return "The page " + quoted(failure.file) + " is damaged at line " + std::to_string(failure.line)
        + ": the closing text " + quoted(failure.missingText) + " is missing.";
}

} // namespace

std::string describeFailure(const Failure& failure)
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
        return describeFileFailure(failure);
    case FailureKind::MalformedLine:
        return describeMalformedLine(failure);
    }
    return describeFileFailure(failure);
}

} // namespace morvane
