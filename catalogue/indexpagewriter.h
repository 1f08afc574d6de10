#pragma once

#include "textfile.h"

namespace morvane {

struct Catalogue;
struct IndexPage;

// Writes a band index page: one entry line per band, each starting with the bullet picture and
// linking to the band's section, grouped under the main pages that hold them.
class IndexPageWriter final {
public:
    explicit IndexPageWriter(const Catalogue& catalogue);

    TextFile write(const IndexPage& index) const;

    static constexpr std::string_view bullet = R"(<img src="blob.gif" width="10" height="10">)";

private:
    std::string heading(const IndexPage& index) const;
    void addPageGroup(TextFile& page, std::size_t mainPage) const;
    std::string entryLine(std::size_t band) const;
    std::string partsBar(const IndexPage& index) const;

    const Catalogue& catalogue_;
};

} // namespace morvane
