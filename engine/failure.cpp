/*
 * Makes failures and puts them into words for the reader. describeFailure picks the wording by
 * kind: some kinds have a fixed sentence, while file failures and damaged lines are built from the
 * fields of the Failure. A refused write gets its own text with advice, and both file texts take
 * the system's reason from reasonFor.
 */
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
    // A file missing from an existing folder has a kind of its own, FileNotFound, so here the
    // folder is what is missing.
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
    // Other codes keep the system's own message, such as the not_enough_memory that readBandIndex
    // reports.
    default:
        return cause.message();
    }
}

// A result page that may not be written: the reader can do nothing about the folder, only search
// a copy of the catalogue somewhere else.
bool isWriteRefused(const Failure& failure)
{
    // Only writes count: a read stopped by EACCES keeps the plain file wording, and so does a
    // write that fails with ENOSPC, as a full disk is not a refusal.
    const int reason = failure.cause.value();
    return failure.access == FileAccess::Write && (reason == EACCES || reason == EPERM || reason == EROFS);
}

std::string describeWriteRefused(const Failure& failure, std::string_view dataFolder)
{
    // Appended piece by piece: a chain of + over temporaries makes GCC's optimiser warn of
    // overlapping copies that cannot happen.
    std::string words = "Cannot write the result page ";
    words += quoted(failure.file);
    words += " into the catalogue folder";
    // Without a folder name the sentence runs straight on: into the catalogue folder: permission
    // denied.
    if (!dataFolder.empty()) {
        words += ' ';
        words += quoted(std::string(dataFolder));
    }
    words += ": ";
    words += reasonFor(failure.cause);
    words += ". Copy the catalogue folder to a folder you can write to and start the program with --data DIR, "
             "naming the copy.";
    return words;
}

std::string describeFileFailure(const Failure& failure)
{
    const char* verb = failure.access == FileAccess::Write ? "Cannot write " : "Cannot read ";
    // An empty line in the file list leaves no name to quote, so the folder is named in words
    // instead of a pair of empty quotes.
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

Failure fileFailure(std::string file, FileAccess access, std::error_code cause)
{
    // The line number and the missing text keep their defaults, 0 and empty, as only MalformedLine
    // uses them.
    return Failure{.kind = FailureKind::OtherFileFailure, .file = std::move(file), .access = access, .cause = cause};
}

std::error_code lastSystemError()
{
    // errno holds its value only until another call changes it, so this must be called straight
    // after the call that failed.
    return std::error_code(errno, std::generic_category());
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
        // dataFolder matters on this path alone, and only when the write was refused.
        return isWriteRefused(failure) ? describeWriteRefused(failure, dataFolder) : describeFileFailure(failure);
    case FailureKind::MalformedLine:
        return describeMalformedLine(failure);
    }
    // Each named kind has returned by now; this answers for a value outside the enumeration, so
    // that the function always returns a text.
    return describeFileFailure(failure);
}

} // namespace morvane
