#pragma once

#include "cataloguemodel.h"

#include <string>
#include <unordered_set>

namespace morvane {

class NameMaker;
class Random;

// Invents the compilations: series of volumes whose tracks come from the catalogue's bands (linked to
// their sections) or from artists the catalogue does not cover (named in bold).
class CompilationPlanner final {
public:
    CompilationPlanner(Random& random, NameMaker& names, Catalogue& catalogue,
                       const std::unordered_set<std::string>& bandAnchors);

    void plan(std::size_t count);

private:
    Compilation invent(std::size_t number, std::size_t series, int volume, int volumes);
    std::string subtitle();
    Track inventTrack();
    std::string outsideArtist();
    std::string notesFor(const Compilation& compilation, std::string_view labelName);

    Random& random_;
    NameMaker& names_;
    Catalogue& catalogue_;
    const std::unordered_set<std::string>& bandAnchors_;
    int numberWidth_ = 3;
};

} // namespace morvane
