#pragma once

#include "cataloguemodel.h"

namespace morvane {

class NameMaker;
class Random;

// Invents a band's records: 3 to 12 of the twelve kinds the discography tables know, dated to fit the
// band's years (singles while it was active, reissues and CDs long after).
class DiscographyMaker final {
public:
    DiscographyMaker(Random& random, NameMaker& names);

    // Fills band.records, in the order of their years, and band.songs.
    void invent(Band& band);

private:
    // Kinds are numbered by their place in the table of record kinds.
    std::size_t pickKind();
    Record makeRecord(Band& band, std::size_t kind);
    int yearFor(const Band& band, std::size_t kind);
    std::string titleFor(Band& band, std::size_t kind);
    std::string reissuedTitle(const Band& band);

    Random& random_;
    NameMaker& names_;
};

} // namespace morvane
