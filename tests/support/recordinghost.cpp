#include "tests/support/recordinghost.h"

#include <cstdio>

namespace morvane::testing {
namespace {

std::string visibility(bool visible)
{
    return visible ? "show" : "hide";
}

} // namespace

void RecordingHost::setProgressValue(float percent)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(percent));
    calls.push_back(std::string("progress ") + text);
}

void RecordingHost::setProgressVisible(bool visible)
{
    calls.push_back("progress " + visibility(visible));
}

void RecordingHost::setPercentText(std::string_view text)
{
    calls.push_back("percent " + std::string(text));
}

void RecordingHost::setPercentVisible(bool visible)
{
    calls.push_back("percent " + visibility(visible));
}

void RecordingHost::repaintPercent()
{
    calls.push_back("percent repaint");
}

void RecordingHost::setMatchText(std::string_view text)
{
    calls.push_back("matches " + std::string(text));
}

void RecordingHost::setMatchVisible(bool visible)
{
    calls.push_back("matches " + visibility(visible));
}

void RecordingHost::yield()
{
    calls.push_back("yield");
    ++yields_;
    if (onYield) {
        onYield(yields_);
    }
}

bool RecordingHost::stillShown()
{
    calls.push_back(shown ? "shown? yes" : "shown? no");
    return shown;
}

bool RecordingHost::searchRunning()
{
    calls.push_back(running ? "running? yes" : "running? no");
    return running;
}

void RecordingHost::clearSearchRunning()
{
    calls.push_back("clear running");
    running = false;
}

void RecordingHost::finish()
{
    calls.push_back("finish");
}

void RecordingHost::reset()
{
    calls.push_back("reset");
}

std::vector<std::string> RecordingHost::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
        if (call.starts_with(prefix)) {
            matching.push_back(call);
        }
    }
    return matching;
}

} // namespace morvane::testing
