/*
 * Queues or forwards each request as it starts; the queued jobs stay the engine's, which may
 * delete them while they wait.
 */
#include "tests/shell/heldreplyhandler.h"

#include <utility>

namespace morvane::testkit {

HeldReplyHandler::HeldReplyHandler(const CatalogueAddress& addresses)
    : served_(addresses)
{
}

void HeldReplyHandler::hold(const QString& fileName)
{
    heldFile_ = fileName;
}

void HeldReplyHandler::release()
{
    heldFile_.clear();
    // Emptied before serving, so the loop runs over a list that nothing else changes.
    const QList<QPointer<QWebEngineUrlRequestJob>> waiting = std::exchange(held_, {});
    for (const QPointer<QWebEngineUrlRequestJob>& job : waiting) {
        // Null once the engine has dropped the request.
        if (job) {
            served_.requestStarted(job);
        }
    }
}

void HeldReplyHandler::requestStarted(QWebEngineUrlRequestJob* job)
{
    if (!heldFile_.isEmpty() && job->requestUrl().path().endsWith(QLatin1Char('/') + heldFile_)) {
        held_.append(job);
        emit requestHeld();
        return;
    }
    served_.requestStarted(job);
}

} // namespace morvane::testkit
