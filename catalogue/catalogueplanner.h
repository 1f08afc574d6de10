#pragma once

#include "cataloguemodel.h"
#include "namemaker.h"
#include "random.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace morvane {

// Invents the whole catalogue for one seed and scale: the bands of every letter in alphabetical order,
// spread over the main pages, their histories, line-ups and records, the index pages and the
// compilations.
class CataloguePlanner final {
public:
    CataloguePlanner(std::uint64_t seed, int scale);

    Catalogue plan();

    static constexpr std::size_t mainPagesPerScale = 329;
    static constexpr std::size_t compilationsPerScale = 375;

private:
    void planLetter(char letter, int pageCount);
    std::vector<Band> inventNames(char letter, std::size_t count);
    void inventHistory(Band& band);
    void inventLineUp(Band& band);

    Random random_;
    NameMaker names_;
    int scale_;
    Catalogue catalogue_;
    std::unordered_set<std::string> anchors_;
};

} // namespace morvane
