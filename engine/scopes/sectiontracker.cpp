/*
 * Keeps the link and heading of the current section as lines come in, page after page. startPage
 * has to run before a page's lines, because it stores the list line that an anchor is joined to
 * and clears the flags that takeOver reads from the other tracker.
 */
#include "engine/scopes/sectiontracker.h"

namespace morvane {

SectionTracker::SectionTracker(const Numbers& numbers)
    : anchorIndex_(numbers.anchor),
      headingIndex_(numbers.heading),
      anchorCutIndex_(numbers.anchorCut),
      headingCutIndex_(numbers.headingCut),
      anchor_("<a name="),
      anchorEnd_("\">"),
      headingMarker_("<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>"),
      headingEnd_("</b></font></h3>")
{
}

void SectionTracker::startPage(std::string_view listLine)
{
    listLine_ = listLine;
    anchorOnPage_ = false;
    headingOnPage_ = false;
}

void SectionTracker::restart()
{
    listLine_.clear();
    link_.clear();
    heading_.clear();
    anchorOnPage_ = false;
    headingOnPage_ = false;
}

void SectionTracker::takeOver(const SectionTracker& ahead)
{
    listLine_ = ahead.listLine_;
    if (ahead.anchorOnPage_) {
        link_ = ahead.link_;
    }
    if (ahead.headingOnPage_) {
        heading_ = ahead.heading_;
    }
}

SectionTracker::Step SectionTracker::takeMarkers(const PageLine& line)
{
    Step step;
    if (line.holds(anchorIndex_)) {
        const auto name = line.cut(anchorCutIndex_);
        // An unclosed anchor ends the line here, before its heading is looked at, with the
        // previous link still in place.
        if (!name) {
            return {LineFault{anchorEnd_.text()}};
        }
        // List line "a.htm" and anchor name "x7" give the link "a.htm#x7".
        link_ = listLine_ + "#" + std::string(*name);
        step.anchor = true;
        anchorOnPage_ = true;
    }
    if (line.holds(headingIndex_)) {
        const auto name = line.cut(headingCutIndex_);
        if (!name) {
            return {LineFault{headingEnd_.text()}};
        }
        heading_ = *name;
        step.heading = true;
        headingOnPage_ = true;
    }
    return step;
}

} // namespace morvane
