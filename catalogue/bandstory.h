#pragma once

#include "cataloguemodel.h"

#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace morvane {

class Random;

// Writes the running text of a band's section: where the band came from, how it toured, its records,
// how it split and what became of it, with links to the sections of the bands it met on the way.
class BandStory final {
public:
    BandStory(Random& random, Catalogue& catalogue);

    // Fills the band's paragraphs. A member said to have joined another band is added to that band's
    // personnel too, so that the line-ups agree with the text.
    void tell(std::size_t bandIndex);

private:
    using Field = std::pair<std::string_view, std::string>;

    static std::string fill(std::string_view pattern, std::span<const Field> fields);

    std::string origins(const Band& band);
    std::string touring(std::size_t bandIndex);
    std::string records(const Band& band);
    std::string ending(std::size_t bandIndex);
    std::string legacy(const Band& band);

    std::size_t otherBand(std::size_t bandIndex);
    std::string linkTo(std::size_t bandIndex) const;
    void addToLineUp(std::size_t bandIndex, const Member& member);
    std::string memberName(const Band& band, std::size_t which) const;
    std::string instrumentOf(const Band& band, std::size_t which) const;

    Random& random_;
    Catalogue& catalogue_;
};

} // namespace morvane
