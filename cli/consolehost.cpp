#include "cli/consolehost.h"

#include <cstdio>

namespace morvane {

ConsoleHost::ConsoleHost(bool showProgress) : showProgress_(showProgress) {}

void ConsoleHost::setProgressValue(float) {}
void ConsoleHost::setProgressVisible(bool) {}

void ConsoleHost::setPercentText(std::string_view text)
{
    percentText_ = text;
}

void ConsoleHost::setPercentVisible(bool) {}

void ConsoleHost::repaintPercent()
{
    if (showProgress_) {
        std::fprintf(stderr, "\r%5s  %s ", percentText_.c_str(), matchText_.c_str());
        std::fflush(stderr);
        progressShown_ = true;
    }
}

void ConsoleHost::setMatchText(std::string_view text)
{
    matchText_ = text;
}

void ConsoleHost::setMatchVisible(bool) {}
void ConsoleHost::yield() {}

bool ConsoleHost::stillShown()
{
    return true;
}

bool ConsoleHost::searchRunning()
{
    return true;
}

void ConsoleHost::clearSearchRunning() {}

void ConsoleHost::finish()
{
    endProgressLine();
}

void ConsoleHost::reset()
{
    endProgressLine();
}

void ConsoleHost::endProgressLine()
{
    if (progressShown_) {
        std::fputc('\n', stderr);
        progressShown_ = false;
    }
}

} // namespace morvane
