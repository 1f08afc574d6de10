#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace morvane {

// Hands out the lines of a text without copying. A line ends at CR, and an LF right after that CR
// belongs to the line end; a lone LF is part of the line. A last line without a line end is still a
// line, and a line end at the very end of the text adds no empty line.
class LineSplitter final {
public:
    explicit LineSplitter(std::string_view text = {})
        : text_(text)
    {
    }

    bool atEnd() const { return position_ >= text_.size(); }

    // Offset of the next line's first byte in the text.
    std::size_t position() const { return position_; }

    // The next line; call only when not atEnd().
    std::string_view next()
    {
        const std::size_t start = position_;
        const void* cr = std::memchr(text_.data() + start, '\r', text_.size() - start);
        if (cr == nullptr) {
            position_ = text_.size();
            return text_.substr(start);
        }
        const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(cr) - text_.data());
        position_ = end + 1;
        if (position_ < text_.size() && text_[position_] == '\n') {
            ++position_;
        }
        return text_.substr(start, end - start);
    }

    // How many lines the text holds, by the same rule as next() hands them out.
    static std::size_t countLines(std::string_view text)
    {
        std::size_t count = 0;
        for (LineSplitter lines(text); !lines.atEnd(); lines.next()) {
            ++count;
        }
        return count;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace morvane
