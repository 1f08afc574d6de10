#pragma once

#include "engine/match/matcher.h"
#include "engine/scopes/scoperule.h"

#include <string>
#include <string_view>

namespace morvane {

// Follows the band sections of the main catalogue pages: the link to the last section anchor read
// (list line, "#", anchor name) and the band name of the last section heading read. Neither is
// reset when a new page begins, so a page without anchors of its own goes on under the last band.
class SectionTracker final {
public:
    // The numbers under which the rule's markers hold the anchor and heading markers, and its cuts
    // the anchor's and the heading's cuts.
    struct Numbers {
        std::size_t anchor;
        std::size_t heading;
        std::size_t anchorCut;
        std::size_t headingCut;
    };

    explicit SectionTracker(const Numbers& numbers);

    void startPage(std::string_view listLine);

    // What one line brought: a fault when a marker is not closed, else which markers it held.
    struct Step {
        LineVerdict fault;
        bool anchor = false;
        bool heading = false;
    };

    // Takes the anchor and then the heading from `line`, where it holds them.
    Step follow(const PageLine& line)
    {
        // Most lines hold neither; this much is worth inlining into every scope's line rule.
        if (!line.holds(anchorIndex_) && !line.holds(headingIndex_)) {
            return {};
        }
        return takeMarkers(line);
    }

    // The markers it follows and what it cuts from them, for a scope's markers and cuts.
    const Needle& anchorMarker() const { return anchor_; }
    const Needle& headingMarker() const { return headingMarker_; }
    // The character after the anchor marker is the opening quote of the anchor name.
    MarkerCut anchorCut() const { return {anchorIndex_, 1, &anchorEnd_}; }
    MarkerCut headingCut() const { return {headingIndex_, 0, &headingEnd_}; }

    const std::string& link() const { return link_; }
    const std::string& heading() const { return heading_; }

    // The section as another tracker left it after a page: its anchor and its heading where the
    // page had them, else these.
    void takeOver(const SectionTracker& ahead);
    // No section seen yet.
    void restart();
    // Whether the page begun last had a section heading.
    bool headingOnPage() const { return headingOnPage_; }
    // Whether the section it stands in was begun on that page, anchor and heading.
    bool sectionOnPage() const { return anchorOnPage_ && headingOnPage_; }

private:
    Step takeMarkers(const PageLine& line);

    std::size_t anchorIndex_;
    std::size_t headingIndex_;
    std::size_t anchorCutIndex_;
    std::size_t headingCutIndex_;
    Needle anchor_;
    Needle anchorEnd_;
    Needle headingMarker_;
    Needle headingEnd_;
    std::string listLine_;
    std::string link_;
    std::string heading_;
    bool anchorOnPage_ = false;
    bool headingOnPage_ = false;
};

} // namespace morvane
