#pragma once

#include "engine/match/matcher.h"
#include "engine/pages/printer.h"
#include "engine/scopes/scoperule.h"
#include "engine/scopes/sectiontracker.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class RowWriter;
struct SearchText;

// A record of a discography table listed for the search text.
struct DiscographyMatch {
    std::string_view link; // the band's section: list line, "#", anchor name
    std::string_view band; // the section's heading
    std::string_view title;
    std::string_view label;
    std::string_view year;
    std::string_view recordType; // as the row's first cell names it; the result page does not show it

    // The bullet and the band linked to its section, then title, label and year.
    void writeRows(RowWriter& rows) const;
    ScriptValues scriptValues() const { return {link, band, title, label, year}; }
    void listFields(FieldSink& fields) const;
};

// Finds records in the discography tables of the main catalogue pages: a table row whose title or
// label line holds the search text is listed at its row end, once title, label and year are known.
// A row that holds the text but cannot be listed leaves its mark for the next row that can.
class DiscographyScope final : public ScopeRule {
public:
    DiscographyScope(const SearchText& text, Printer& printer);

    void startPage(std::string_view listLine) override;
    LineVerdict examine(const PageLine& line) override;
    std::span<const Needle* const> markers() const override { return markers_; }
    NeedleSet triggers() const override;
    std::span<const MarkerCut> cuts() const override { return cuts_; }
    std::span<const MarkerFollowers> followers() const override { return followers_; }
    void endPage() override;
    std::optional<QuietPage> quietPage() const override;
    bool standsNew() const override;
    bool reportsOnItsPage() const override { return section_.sectionOnPage(); }
    void takeOver(const ScopeRule& ahead) override;
    void restart() override;

private:
    enum Marker {
        kAnchor,
        kHeading,
        kRecordTypeCell,
        kTitleCell,
        kLabelCell,
        kYearCell,
        kRowEnd,
        kTableEnd,
        kSearchText,
        kMarkerCount
    };
    enum Cut { kAnchorCut, kHeadingCut, kRecordTypeCut, kTitleCut, kLabelCut, kYearCut, kCutCount };
    enum FollowerTest { kOpensTable, kCaptionRow, kFollowerTestCount };

    // A text kept from the lines of a page: the page's own bytes while the page is examined, and a
    // copy of its own once the page's bytes go (most are replaced before that).
    class KeptText {
    public:
        std::string_view view() const { return view_; }
        bool empty() const { return view_.empty(); }
        void take(std::string_view text) { view_ = text; }
        void clear() { view_ = {}; }
        void keepOwnCopy();
        void copy(const KeptText& other);

    private:
        std::string_view view_;
        std::string own_;
    };

    // A cell line of a record row, and what was last cut from one.
    struct Cell {
        Needle marker;
        Marker index;
        Cut cut;
        std::optional<FollowerTest> unlessFollowed; // a line holding the marker that passes this test is not taken
        bool searched;                              // whether the search text counts in this cell's line
        KeptText value{};
    };

    LineVerdict examineRecordRow(const PageLine& line);
    bool takesCell(const PageLine& line, const Cell& cell) const;
    bool rowComplete() const;
    void list();
    void clearRecord();

    Printer& printer_;
    Needle searchText_;
    Needle recordTypeCell_;
    std::vector<Needle> recordTypeNames_; // each following the record-type cell
    Needle cellEnd_;
    Needle rowEnd_;
    Needle tableEnd_;
    std::vector<Needle> captionStart_; // a bold title cell is a table's caption row
    std::array<Cell, 3> cells_;        // title, label, year
    SectionTracker section_;
    std::array<const Needle*, kMarkerCount> markers_;
    std::array<MarkerCut, kCutCount> cuts_;
    std::array<MarkerFollowers, kFollowerTestCount> followers_;
    bool inDiscography_ = false;
    bool rowMatch_ = false;
    KeptText recordType_; // of the row being read, kept with its cells' values
};

} // namespace morvane
