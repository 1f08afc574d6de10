#include "shell/cataloguepage.h"

#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace morvane {
namespace {

const QString kFrameLoadedMessage = QStringLiteral("morvane:frame-loaded");

// Runs in every frame's document, in a script world of its own, and tells the page once when the
// document has loaded; error pages and documents a page script writes report as well.
QString frameLoadReporterSource()
{
    return QStringLiteral("if (window !== window.top) {"
                          "  var reported = false;"
                          "  var report = function () {"
                          "    if (!reported) { reported = true; console.log('%1'); }"
                          "  };"
                          "  window.addEventListener('load', report);"
                          "  if (document.readyState === 'complete') { report(); }"
                          "}")
        .arg(kFrameLoadedMessage);
}

} // namespace

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
    installFrameLoadReporter();
    // A new top-level document replaces every frame, and with them the loads still counted.
    connect(this, &QWebEnginePage::loadStarted, this, [this] { setFrameLoadPending(false); });
    connect(this, &QWebEnginePage::loadFinished, this, [this] {
        loadExpected_ = false;
        announceBusy();
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        loadExpected_ = false;
        setFrameLoadPending(false);
    });
}

bool CataloguePage::isBusy() const
{
    return isLoading() || frameLoadPending_ || loadExpected_;
}

void CataloguePage::expectLoad()
{
    loadExpected_ = true;
    announceBusy();
}

bool CataloguePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!isMainFrame) {
        setFrameLoadPending(true);
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
}

void CataloguePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message,
                                             int lineNumber, const QString& sourceId)
{
    // One report settles every frame navigation: a navigation that another one replaces never
    // reports, and frames hardly ever load side by side once the page itself has loaded.
    if (message == kFrameLoadedMessage) {
        setFrameLoadPending(false);
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}

void CataloguePage::installFrameLoadReporter()
{
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("frame-load-reporter"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentReady);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setSourceCode(frameLoadReporterSource());
    scripts().insert(reporter);
}

void CataloguePage::setFrameLoadPending(bool pending)
{
    frameLoadPending_ = pending;
    announceBusy();
}

void CataloguePage::announceBusy()
{
    const bool busy = isBusy();
    if (busy != announcedBusy_) {
        announcedBusy_ = busy;
        emit busyChanged(busy);
    }
}

} // namespace morvane
