#pragma once

#include "engine/files/failure.h"
#include "engine/text/linesplitter.h"
#include "engine/files/systemfile.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// Receives the lines of a result page; each line gets its CR LF from the sink.
class LineSink {
public:
    virtual ~LineSink() = default;
    virtual void writeLine(std::string_view line) = 0;
};

// A text file read whole when it is opened, then handed out line by line or as one buffer.
class InputFile final {
public:
    // The file's contents are the first `size` bytes of `buffer`; the rest is room kept for reuse.
    InputFile(std::string name, std::string buffer, std::size_t size);

    const std::string& name() const { return name_; }
    std::string_view contents() const { return contents_; }
    bool atEnd() const { return lines_.atEnd(); }
    // The lines of the whole file, read or not.
    std::size_t lineCount() const { return LineSplitter::countLines(contents_); }
    Expected<std::string_view> readLine();

    // The buffer, for the next file to be read into; the file is empty afterwards.
    std::string takeBuffer();

private:
    std::string name_;
    std::string buffer_;
    std::string_view contents_;
    LineSplitter lines_;
};

// A text file written line by line with CR LF line ends. Lines are gathered in memory and written
// out by flush(); a failed write is kept and reported by the next flush().
class OutputFile final : public LineSink {
public:
    OutputFile(std::string name, SystemFile file);
    ~OutputFile() override;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::string& name() const { return name_; }
    void writeLine(std::string_view line) override;
    Completion flush();
    Completion close();

private:
    static constexpr std::size_t kFlushThreshold = 1 << 16;

    Completion writePending();

    std::string name_;
    SystemFile file_;
    std::string pending_;
    std::optional<Failure> failure_; // the first, which every later flush and close reports
};

} // namespace morvane
