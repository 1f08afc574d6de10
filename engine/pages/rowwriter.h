#pragma once

#include "engine/files/textfile.h"

#include <string>
#include <string_view>

namespace morvane {

// The start of a row that lists a match in a band's section: the bullet picture, then the band's
// name linked to its section.
struct LinkedBand {
    std::string_view link;
    std::string_view band;
};

// Writes the rows of a result page's list, each made of pieces put one after the other, to a sink:
// the page itself, or the rows kept until the last page is read. The row is made in a buffer kept
// from row to row, as a search can make a hundred thousand of them.
class RowWriter final {
public:
    explicit RowWriter(LineSink& out)
        : out_(out)
    {
    }

    template <class... Pieces>
    void write(const Pieces&... pieces)
    {
        row_.clear();
        (append(pieces), ...);
        out_.writeLine(row_);
    }

private:
    void append(std::string_view piece) { row_ += piece; }
    void append(const LinkedBand& start)
    {
        row_ += "<img src=\"blob.gif\" width=\"10\" height=\"10\"> <a href=\"";
        row_ += start.link;
        row_ += "\">";
        row_ += start.band;
        row_ += "</a>";
    }

    LineSink& out_;
    std::string row_;
};

} // namespace morvane
