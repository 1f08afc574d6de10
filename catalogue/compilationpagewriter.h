#pragma once

#include "textfile.h"

namespace morvane {

struct Catalogue;
struct Track;

// Writes a compilation page under comps/: its title line, the facts, and one list item per track,
// linked to the band's section one folder up, or with the artist in bold.
class CompilationPageWriter final {
public:
    explicit CompilationPageWriter(const Catalogue& catalogue);

    // `position` is the compilation's place in Catalogue::compilations.
    TextFile write(std::size_t position) const;

    static constexpr std::string_view folder = "comps";

private:
    std::string trackLine(const Track& track) const;
    std::string seriesLine(std::size_t position) const;

    const Catalogue& catalogue_;
};

} // namespace morvane
