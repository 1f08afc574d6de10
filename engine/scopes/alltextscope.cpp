/*
 * Reports each line of a section's text that holds the search text to the printer as a
 * SectionMatch. The section tracker follows anchors and headings and supplies link and heading,
 * while this rule remembers whether a section has been entered and whether its heading matched.
 * startPage must run before a page's lines, since it closes the section left open by the page
 * before.
 */
#include "engine/scopes/alltextscope.h"

#include "engine/pages/printer.h"
#include "engine/pages/rowwriter.h"
#include "engine/text/searchtext.h"

namespace morvane {

void SectionMatch::writeRows(RowWriter& rows) const
{
    if (headingMatched) {
        rows.write("<a href=\"", link, "\"><B>", heading, "</B></a><BR>");
    } else {
        rows.write("<a href=\"", link, "\">", heading, "</a><BR>");
    }
}

void SectionMatch::listFields(FieldSink& fields) const
{
    fields.text("heading", heading);
    fields.text("link", link);
    fields.flag("in_heading", headingMatched);
}

// section_ has to be declared before markers_ and cuts_, whose initialisers call its methods. The
// order within markers_ follows the Marker enum.
AllTextScope::AllTextScope(const SearchText& text, Printer& printer)
    : printer_(printer),
      searchText_(text.match),
      section_({kAnchor, kHeading, kAnchorCut, kHeadingCut}),
      markers_{&section_.anchorMarker(), &section_.headingMarker(), &searchText_},
      cuts_{section_.anchorCut(), section_.headingCut()}
{
}

// The search text counts only inside a section's text.
NeedleSet AllTextScope::triggers() const
{
    const NeedleSet sections = (NeedleSet{1} << kAnchor) | (NeedleSet{1} << kHeading);
    return inSection_ ? sections | (NeedleSet{1} << kSearchText) : sections;
}

// Without the search text nothing is reported, and an anchor or heading line sets the section and
// whether it is entered whatever came before it.
std::optional<QuietPage> AllTextScope::quietPage() const
{
    return QuietPage{.text = kSearchText, .lastLine = (NeedleSet{1} << kAnchor) | (NeedleSet{1} << kHeading)};
}

void AllTextScope::startPage(std::string_view listLine)
{
    section_.startPage(listLine);
    inSection_ = false;
}

void AllTextScope::restart()
{
    section_.restart();
    inSection_ = false;
    headingMatched_ = false;
}

void AllTextScope::takeOver(const ScopeRule& ahead)
{
    const auto& other = static_cast<const AllTextScope&>(ahead);
    section_.takeOver(other.section_);
    inSection_ = other.inSection_;
    // If the other scope met no heading on its page, its flag says nothing about the heading still
    // in use, so this one's flag stays.
    if (other.section_.headingOnPage()) {
        headingMatched_ = other.headingMatched_;
    }
}

LineVerdict AllTextScope::examine(const PageLine& line)
{
    const SectionTracker::Step step = section_.follow(line);
    if (step.fault) {
        return step.fault;
    }
    // The anchor comes before the heading, so a line holding both ends up inside the section.
    if (step.anchor) {
        inSection_ = false;
    }
    if (step.heading) {
        inSection_ = true;
        headingMatched_ = false;
    }
    if (!inSection_ || !line.holds(kSearchText)) {
        return std::nullopt;
    }
    // Set before the match is reported, so that the heading's own row is already bold.
    if (step.heading) {
        headingMatched_ = true;
    }
    printer_.matchFound(
        SectionMatch{.link = section_.link(), .heading = section_.heading(), .headingMatched = headingMatched_});
    return std::nullopt;
}

} // namespace morvane
