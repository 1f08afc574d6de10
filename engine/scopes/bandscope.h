#pragma once

#include "engine/match/matcher.h"
#include "engine/scopes/scoperule.h"

#include <array>
#include <string>
#include <string_view>

namespace morvane {

class FieldSink;
class Printer;
class RowWriter;
struct SearchText;

// A band entry that holds the search text.
struct BandMatch {
    std::string_view entry; // the entry line, cleaned as the reader sees it

    // The row is the entry itself, with its bullet and link as the index page shows them.
    void writeRows(RowWriter& rows) const;
    // The band's name and link, as the entry's link to its section gives them, then the entry.
    void listFields(FieldSink& fields) const;
};

// Finds the band entries of the band index pages: the lines with the bullet picture whose text,
// once the non-breaking spaces and superscript tags are cleaned away, holds the search text.
class BandScope final : public ScopeRule {
public:
    BandScope(const SearchText& text, Printer& printer);

    LineVerdict examine(const PageLine& line) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override { return NeedleSet{1} << kEntry; }
    std::optional<QuietPage> quietPage() const override;
    // A page leaves nothing to the next.
    bool standsNew() const override { return true; }
    bool reportsOnItsPage() const override { return true; }

private:
    // Only entry lines count. The other markers tell whether cleaning can change the entry (where
    // the line holds neither of its texts, in any case, it cannot), and if not, whether it matches.
    enum Marker { kEntry, kSearchText, kSpace, kSuperscript, kMarkerCount };

    Printer& printer_;
    Needle searchText_;
    Needle entryMarker_;
    Needle space_;
    Needle superscript_;
    std::array<const Needle*, kMarkerCount> markers_;
};

} // namespace morvane
