/*
 * Serves lines from a buffer read beforehand and gathers output lines into larger writes. An
 * InputFile's contents and line splitter are views of its own buffer, which takeBuffer() gives
 * away. On the output side, a write that fails inside writeLine() is kept in failure_ for the next
 * flush() or close() to return.
 */
#include "engine/files/textfile.h"

namespace morvane {

InputFile::InputFile(std::string name, std::string buffer, std::size_t size)
    : name_(std::move(name)),
      buffer_(std::move(buffer)),
      contents_(buffer_.data(), size),
      lines_(contents_)
{
}

std::string InputFile::takeBuffer()
{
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

OutputFile::OutputFile(std::string name, SystemFile file)
    : name_(std::move(name)),
      file_(std::move(file))
{
}

OutputFile::~OutputFile()
{
    (void)close();
}

void OutputFile::writeLine(std::string_view line)
{
    pending_ += line;
    pending_ += "\r\n";
    // A line of 65,534 bytes with its CR LF reaches the threshold of 65,536 and is written at
    // once.
    if (pending_.size() >= kFlushThreshold) {
        (void)writePending();
    }
}

Completion OutputFile::writePending()
{
    if (!failure_) {
        if (const std::error_code error = file_.write(pending_)) {
            failure_ = fileFailure(name_, FileAccess::Write, error);
        }
    }
    // Cleared after a failure too: later lines are then dropped instead of piling up in memory.
    pending_.clear();
    return Completion(failure_);
}

Completion OutputFile::flush()
{
    if (!file_.isOpen()) {
        return Completion(failure_);
    }
    return writePending();
}

Completion OutputFile::close()
{
    if (!file_.isOpen()) {
        return Completion(failure_);
    }
    (void)writePending();
    if (const std::error_code error = file_.close(); error && !failure_) {
        failure_ = fileFailure(name_, FileAccess::Write, error);
    }
    return Completion(failure_);
}

} // namespace morvane
