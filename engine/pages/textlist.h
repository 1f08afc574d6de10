#pragma once

#include "engine/files/textfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Texts kept one after another in a few large buffers, such as the rows a scope holds until its
// last page: a search can find a hundred thousand of them, and a buffer per text would cost more
// than the texts themselves. The buffers are never moved, so that a hundred megabytes of rows are
// copied once, not again each time one buffer outgrows its room. As a sink, every line written is
// one more text. A text is a line of a page, or a few: smaller than 4 GiB.
class TextList final : public LineSink {
public:
    void add(std::string_view text);
    void writeLine(std::string_view line) override { add(line); }

    std::size_t size() const { return texts_.size(); }
    bool empty() const { return texts_.empty(); }
    std::string_view operator[](std::size_t index) const;

    // Hands every text to `use`, in order: quicker than by index, one buffer after another.
    template <class Use>
    void forEach(Use&& use) const
    {
        for (std::size_t chunk = 0; chunk < chunks_.size(); ++chunk) {
            const std::size_t end = chunk + 1 < chunks_.size() ? chunks_[chunk + 1].firstText : texts_.size();
            for (std::size_t text = chunks_[chunk].firstText; text < end; ++text) {
                use(textIn(chunks_[chunk], texts_[text]));
            }
        }
    }

private:
    struct Text {
        std::uint32_t start; // in its buffer
        std::uint32_t size;
    };
    struct Chunk {
        std::string bytes;     // never beyond the room it was made with
        std::size_t firstText; // the index of its first text
    };

    static std::string_view textIn(const Chunk& chunk, const Text& text)
    {
        return std::string_view(chunk.bytes).substr(text.start, text.size);
    }

    std::vector<Chunk> chunks_;
    std::vector<Text> texts_;
};

} // namespace morvane
