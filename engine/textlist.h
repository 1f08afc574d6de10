#pragma once

#include "engine/textfile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// Texts kept one after another in one buffer, such as the rows a scope holds until its last page:
// a search can find a hundred thousand of them, and a buffer per text would cost more than the texts
// themselves. As a sink, every line written is one more text.
class TextList final : public LineSink {
public:
    void add(std::string_view text);
    void writeLine(std::string_view line) override { add(line); }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    std::string_view operator[](std::size_t index) const;

private:
    std::string texts_;
    std::vector<std::size_t> ends_; // where each text ends in texts_
};

} // namespace morvane
