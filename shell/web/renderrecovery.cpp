#include "shell/web/renderrecovery.h"

#include "shell/web/catalogueschemehandler.h"
#include "shell/web/cataloguepage.h"
#include "shell/productname.h"

#include <QPointer>
#include <QWebEngineScript>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace morvane {
namespace {

// A question any document answers at once, in the program's own script world.
const QString kProbeScript = QStringLiteral("true");

} // namespace

RenderRecovery::RenderRecovery(CataloguePage* page, QObject* parent)
    : QObject(parent),
      page_(page)
{
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &RenderRecovery::handleTermination);
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (address != reloaded_) {
            reloaded_.clear();
        }
    });
    // A new document takes the place of the one asked, which may never answer now; so does a
    // process started anew.
    const auto forgetTheQuestion = [this] { unanswered_ = -1; };
    connect(page_, &QWebEnginePage::loadStarted, this, forgetTheQuestion);
    connect(page_, &QWebEnginePage::loadFinished, this, forgetTheQuestion);
    connect(page_, &QWebEnginePage::urlChanged, this, forgetTheQuestion);
    connect(page_, &QWebEnginePage::renderProcessPidChanged, this, forgetTheQuestion);
    probes_.setInterval(kProbeMs);
    connect(&probes_, &QTimer::timeout, this, &RenderRecovery::probe);
    probes_.start();
}

namespace {

QString howItEnded(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        return RenderRecovery::tr("it crashed");
    case QWebEnginePage::KilledTerminationStatus:
        return RenderRecovery::tr("it was ended from outside, most often by the system when memory runs short");
    case QWebEnginePage::NormalTerminationStatus:
    case QWebEnginePage::AbnormalTerminationStatus:
        break;
    }
    return RenderRecovery::tr("it ended abnormally");
}

QString linkTo(const QUrl& address)
{
    return address.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

// The message page for the document at `address`, with `why` (HTML) saying why it is not shown.
QString messageAbout(const QUrl& address, const QString& why)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\">"
                          "<h1>The page could not be shown</h1>"
                          "<p>%2</p>"
                          "<p><a href=\"%3\">Show it again</a> or <a href=\"%4\">show it as plain text</a>, "
                          "or choose Home, Back or another address to go on.</p>"
                          "</body></html>")
        .arg(productName(), why, linkTo(address), linkTo(CatalogueSchemeHandler::plainTextUrl(address)));
}

} // namespace

QString RenderRecovery::messagePage(const QUrl& address, QWebEnginePage::RenderProcessTerminationStatus status)
{
    return messageAbout(address,
                        tr("The part of %1 that draws the pages stopped twice while showing %2: the second time, %3.")
                            .arg(productName(), address.toDisplayString().toHtmlEscaped(),
                                 howItEnded(status).toHtmlEscaped()));
}

QString RenderRecovery::stoppedAnsweringPage(const QUrl& address)
{
    return messageAbout(address, tr("The page %1 stopped answering: a script of it ran on without end, and %2 "
                                    "ended it.")
                                     .arg(address.toDisplayString().toHtmlEscaped(), productName()));
}

void RenderRecovery::handleTermination(QWebEnginePage::RenderProcessTerminationStatus status)
{
    unanswered_ = -1;
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    // The engine is still winding the old process down; the page is brought back once it is done.
    const QUrl read = page_->contentAddress().value_or(page_->url());
    QMetaObject::invokeMethod(
        this, [this, address = page_->url(), read, status] { recover(address, read, status); }, Qt::QueuedConnection);
}

void RenderRecovery::recover(const QUrl& address, const QUrl& read,
                             QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (std::exchange(endedForNotAnswering_, false)) {
        if (!page_->leadAgain()) {
            // Named by the document the reader read, which was most likely the one that ran on.
            page_->setHtml(stoppedAnsweringPage(read), address);
        }
    } else if (!reloaded_.isEmpty() && address == reloaded_) {
        reloaded_.clear();
        // The message stands in the page's own place, so the address box still names the page.
        page_->setHtml(messagePage(read, status), address);
    } else {
        reloaded_ = address;
        page_->reloadShownPage();
    }
    emit recovering();
}

void RenderRecovery::probe()
{
    if (page_->renderProcessPid() <= 0) {
        return;
    }
    if (unanswered_ >= 0) {
        if (++unanswered_ >= kUnansweredProbes) {
            endUnansweringProcess();
        }
        return;
    }
    unanswered_ = 0;
    const int question = ++question_;
    page_->runJavaScript(kProbeScript, QWebEngineScript::ApplicationWorld,
                         [recovery = QPointer<RenderRecovery>(this), question](const QVariant&) {
                             if (recovery && question == recovery->question_) {
                                 recovery->unanswered_ = -1;
                             }
                         });
}

void RenderRecovery::endUnansweringProcess()
{
    const qint64 pid = page_->renderProcessPid();
    // The web engine's own child, and never this process or its group (a pid of 0).
    if (pid <= 0 || pid == ::getpid()) {
        return;
    }
    unanswered_ = -1;
    endedForNotAnswering_ = true;
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace morvane
