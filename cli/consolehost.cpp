#include "cli/consolehost.h"

#include "engine/run/matchtally.h"

#include <cstdio>
#include <string>

namespace morvane {

ConsoleHost::ConsoleHost(bool showProgress)
    : showProgress_(showProgress)
{
}

void ConsoleHost::started()
{
    showProgress(0);
}

void ConsoleHost::pageSearched(int step, int total)
{
    showProgress(percentOf(step, total));
}

// The count as it stood when the page was done: the line is drawn once a page.
void ConsoleHost::showProgress(int percent)
{
    if (!showProgress_) {
        return;
    }
    const std::string percentText = std::to_string(percent) + "%";
    const MatchCountText matches(matches_);
    std::fprintf(stderr, "\r%5s  %.*s ", percentText.c_str(), static_cast<int>(matches.view().size()),
                 matches.view().data());
    std::fflush(stderr);
    progressShown_ = true;
}

void ConsoleHost::endProgressLine()
{
    if (progressShown_) {
        std::fputc('\n', stderr);
        progressShown_ = false;
    }
}

} // namespace morvane
