/*
 * Writes a result row for each line that matches inside a section. startPage begins a page outside
 * any section; examine lets the section tracker read each line, opens or closes the section by its
 * step, then counts and writes a match. writeTail asks the same tally whether anything matched, so
 * it comes last.
 */
#include "engine/alltextscope.h"

#include "engine/matchtally.h"
#include "engine/resultpage.h"
#include "engine/searchtext.h"

namespace morvane {

AllTextScope::AllTextScope(const SearchText& text, MatchTally& tally)
    : text_(text),
      tally_(tally),
      searchText_(text.match),
      section_(kAnchor, kHeading),
      markers_{&section_.anchorMarker(), &section_.headingMarker(), &searchText_}
{
}

// The search text counts only inside a section's text.
NeedleSet AllTextScope::triggers() const
{
    // Bits 0 and 1 give 3 outside a section; bit 2 makes it 7 inside.
    const NeedleSet sections = (NeedleSet{1} << kAnchor) | (NeedleSet{1} << kHeading);
    return inSection_ ? sections | (NeedleSet{1} << kSearchText) : sections;
}

void AllTextScope::writeHead(LineSink& page)
{
    ResultPage(page, kAllTextPage, text_.display).writeHead();
}

void AllTextScope::startPage(std::string_view listLine)
{
    section_.startPage(listLine);
    inSection_ = false;
}

LineVerdict AllTextScope::examine(const PageLine& line, LineSink& page)
{
    const SectionTracker::Step step = section_.follow(line);
    if (step.fault) {
        return step.fault;
    }
    if (step.anchor || step.heading) {
        rowStale_ = true;
    }
    // Tested before the heading, so a line holding both ends up inside the section.
    if (step.anchor) {
        inSection_ = false;
    }
    if (step.heading) {
        shownHeading_ = section_.heading();
        inSection_ = true;
    }
    if (!inSection_ || !line.holds(kSearchText)) {
        return std::nullopt;
    }
    tally_.record();
    if (step.heading) {
        // Stays bold for the later matches of the section, until the next heading line.
        shownHeading_ = "<B>" + shownHeading_ + "</B>";
    }
    // A heading line has set rowStale_ above, so a row built here already has the bold markup.
    if (rowStale_) {
        row_ = "<a href=\"" + section_.link() + "\">" + shownHeading_ + "</a><BR>";
        rowStale_ = false;
    }
    ResultPage(page, kAllTextPage, text_.display).writeRow(row_);
    return std::nullopt;
}

void AllTextScope::writeTail(LineSink& page)
{
    ResultPage(page, kAllTextPage, text_.display).writeEnd(tally_.anyMatch());
}

} // namespace morvane
