/*
 * Hands out lines from a text held in memory, and gathers written lines in a buffer that goes to a
 * file descriptor in large pieces. The first output failure is kept: later output is dropped, and
 * flush() and close() keep returning it.
 */
#include "engine/textfile.h"

#include <cerrno>
#include <unistd.h>

namespace morvane {

InputFile::InputFile(std::string name, std::string buffer, std::size_t size)
    : name_(std::move(name)), buffer_(std::move(buffer)), contents_(buffer_.data(), size), lines_(contents_)
{
}

std::string InputFile::takeBuffer()
{
    // Both views point into the buffer, so they are emptied before it is given away; readLine()
    // then reports the end.
    contents_ = {};
    lines_ = LineSplitter();
    return std::move(buffer_);
}

Expected<std::string_view> InputFile::readLine()
{
    if (lines_.atEnd()) {
        return Failure{.kind = FailureKind::ReadPastEnd, .file = name_};
    }
    return lines_.next();
}

OutputFile::OutputFile(std::string name, int descriptor) : name_(std::move(name)), descriptor_(descriptor) {}

OutputFile::~OutputFile()
{
    (void)close();
}

void OutputFile::writeLine(std::string_view line)
{
    pending_ += line;
    pending_ += "\r\n";
    if (pending_.size() >= kFlushThreshold) {
        (void)writePending();
    }
}

Status OutputFile::writePending()
{
    std::size_t written = 0;
    while (!failure_ && written < pending_.size()) {
        const ssize_t n = ::write(descriptor_, pending_.data() + written, pending_.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failure_ = fileFailure(name_, FileAccess::Write, lastSystemError());
        } else {
            // The system may take only part: if 60 of 100 bytes went, the next call starts at byte
            // 60.
            written += static_cast<std::size_t>(n);
        }
    }
    pending_.clear();
    return failure_;
}

Status OutputFile::flush()
{
    if (descriptor_ < 0) {
        return failure_;
    }
    return writePending();
}

Status OutputFile::close()
{
    if (descriptor_ < 0) {
        return failure_;
    }
    (void)writePending();
    if (::close(descriptor_) != 0 && !failure_) {
        failure_ = fileFailure(name_, FileAccess::Write, lastSystemError());
    }
    // Set even when closing failed, so that a second close(), or the destructor, does not close a
    // number the system may have reused.
    descriptor_ = -1;
    return failure_;
}

} // namespace morvane
