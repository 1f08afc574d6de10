/*
 * Calls a step again and again through Qt's event queue, each call posting the next.
 */
#include "tests/support/duringyields.h"

#include <utility>

namespace morvane::testkit {

DuringYields::DuringYields(std::function<void(int yieldNumber)> step)
    : step_(std::move(step))
{
    postNext();
}

void DuringYields::postNext()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The next call is posted only after the step returns, so an event loop run inside it
            // finds none waiting.
            step_(++count_);
            postNext();
        },
        Qt::QueuedConnection);
}

} // namespace morvane::testkit
