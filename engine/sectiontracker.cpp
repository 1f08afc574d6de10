/*
 * Cuts anchor and heading names out of page lines and keeps the latest of each between calls.
 * startPage supplies the list line that later anchors are joined to, so it has to run before that
 * page's lines are followed.
 */
#include "engine/sectiontracker.h"

namespace morvane {

SectionTracker::SectionTracker(std::size_t anchorIndex, std::size_t headingIndex)
    : anchorIndex_(anchorIndex),
      headingIndex_(headingIndex),
      anchor_("<a name="),
      anchorEnd_("\">"),
      headingMarker_("<h3 align=\"left\"><font face=\"Verdana, Arial, Helvetica, sans-serif\"><b>"),
      headingEnd_("</b></font></h3>")
{
}

void SectionTracker::startPage(std::string_view listLine)
{
    listLine_ = listLine;
}

SectionTracker::Step SectionTracker::takeMarkers(const PageLine& line)
{
    Step step;
    if (line.holds(anchorIndex_)) {
        // The character after the marker is the opening quote of the anchor name.
        const auto name = cut(line, anchorIndex_, anchor_, 1, anchorEnd_);
        if (!name) {
            return {LineFault{anchorEnd_.text()}};
        }
        link_ = listLine_ + "#" + std::string(*name);
        step.anchor = true;
    }
    if (line.holds(headingIndex_)) {
        const auto name = cut(line, headingIndex_, headingMarker_, 0, headingEnd_);
        if (!name) {
            // An anchor on the same line has already replaced link_ by now, although the step
            // returned with the fault reports none.
            return {LineFault{headingEnd_.text()}};
        }
        heading_ = *name;
        step.heading = true;
    }
    return step;
}

} // namespace morvane
