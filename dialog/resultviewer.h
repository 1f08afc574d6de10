#pragma once

#include <QString>

namespace morvane {

// The window that shows the result page of a finished search.
class ResultViewer {
public:
    virtual ~ResultViewer() = default;

    // Shows the page at `resultPage` (a file path) in the frame "mainFrame" of the page shown, and
    // brings the window to the front. `searchText` is the text the search found there, as typed, in
    // the scope named `scope` (its name on the command line, "personnel").
    virtual void showResult(const QString& resultPage, const QString& searchText, const QString& scope) = 0;
};

} // namespace morvane
