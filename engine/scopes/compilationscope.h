#pragma once

#include "engine/match/matcher.h"
#include "engine/scopes/scoperule.h"

#include <array>
#include <string>

namespace morvane {

class FieldSink;
class Printer;
class RowWriter;
struct SearchText;

// A line of a compilation page that holds the search text.
struct CompilationMatch {
    enum class Item {
        None,   // the line is no list item
        Linked, // a list item whose link points into the catalogue
        Bold,   // a list item that begins with a name in bold
    };

    std::string_view link;  // the compilation's page, relative to the data folder: "comps/", list line
    std::string_view title; // the compilation's title: the last one read, perhaps on an earlier page
    bool firstUnderTitle;   // the first match since that title was read, which the page lists it with
    Item item;
    std::string_view itemText; // a linked item from its link target on, a bold one from its bold tag on

    // The title row (under a title not listed yet), then the item's row.
    void writeRows(RowWriter& rows) const;
    // The compilation's title and link, then the item's link and text: a linked item's link runs to
    // its closing quote and its text from the end of its tag, a bold item has only its text.
    void listFields(FieldSink& fields) const;
};

// Finds the search text in the compilation pages. Every matching line brings out the title of its
// compilation (once) and, when it is a list item, the item itself.
class CompilationScope final : public ScopeRule {
public:
    CompilationScope(const SearchText& text, Printer& printer);

    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    // A title line or a match: nothing else changes anything.
    NeedleSet triggers() const override { return (NeedleSet{1} << kMarkerCount) - 1; }
    std::span<const MarkerCut> cuts() const override { return cuts_; }
    // Without the search text only the title changes, to that of the page's last title line.
    std::optional<QuietPage> quietPage() const override
    {
        return QuietPage{.text = kSearchText, .lastLine = NeedleSet{1} << kTitle};
    }
    // The last title outlives a page, and is taken over from one that has a title.
    bool standsNew() const override { return true; }
    bool reportsOnItsPage() const override { return titleOnPage_; }
    void takeOver(const ScopeRule& ahead) override;
    void restart() override;

private:
    enum Marker { kTitle, kSearchText, kMarkerCount };
    enum Cut { kTitleCut, kCutCount };

    CompilationMatch matchIn(std::string_view line) const;

    Printer& printer_;
    Needle searchText_;
    Needle titleMarker_;
    Needle titleEnd_;
    Needle linkItem_;
    Needle boldItem_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::array<MarkerCut, kCutCount> cuts_;
    std::string pageLink_;
    // Cut from the last title line read, and kept across pages.
    std::string title_;
    bool titleListed_ = false;
    bool titleOnPage_ = false;
};

} // namespace morvane
