/*
 * Notes the start, turns, pages and matches reported to it as lines of text in `calls`, in order,
 * so that a test can compare them. takeTurn numbers its turns from 1 and asks `onTurn`, when set,
 * for the answer; without it the answer is to go on.
 */
#include "tests/support/recordinghost.h"

namespace morvane::testkit {
namespace {

const char* nameOf(Turn turn)
{
    switch (turn) {
    case Turn::GoOn:
        return "go on";
    case Turn::DialogClosed:
        return "dialog closed";
    case Turn::Cancelled:
        return "cancelled";
    case Turn::Superseded:
        return "superseded";
    }
    return "?";
}

} // namespace

Turn RecordingHost::takeTurn()
{
    ++turns_;
    const Turn turn = onTurn ? onTurn(turns_) : Turn::GoOn;
    calls.push_back("turn " + std::to_string(turns_) + ": " + nameOf(turn));
    return turn;
}

void RecordingHost::started()
{
    calls.emplace_back("started");
}

void RecordingHost::pageSearched(int step, int total)
{
    calls.push_back("page " + std::to_string(step) + " of " + std::to_string(total));
}

void RecordingHost::matchCounted(std::int64_t count)
{
    calls.push_back("match " + std::to_string(count));
}

std::vector<std::string> RecordingHost::callsStartingWith(const std::string& prefix) const
{
    std::vector<std::string> matching;
    for (const std::string& call : calls) {
        // A plain prefix: "page 1" also finds "page 10 of 12".
        if (call.starts_with(prefix)) {
            matching.push_back(call);
        }
    }
    return matching;
}

} // namespace morvane::testkit
