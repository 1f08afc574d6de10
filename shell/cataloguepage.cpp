#include "shell/cataloguepage.h"

#include "shell/catalogueaddress.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QStringList>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <array>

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

// Links the web view follows itself: those into the catalogue, and those a page's own script runs or
// makes.
const QStringList kFollowedLinkSchemes = {
    QLatin1String(CatalogueAddress::kScheme) + QLatin1Char(':'), QStringLiteral("javascript:"),
    QStringLiteral("about:"), QStringLiteral("data:"), QStringLiteral("blob:"),
};

// The addresses a clicked link may hand to the desktop. Others (file, or a scheme some program
// has claimed) could start whatever a stranger's catalogue names.
constexpr std::array kDesktopSchemes{"http", "https", "mailto"};

// Runs in every frame's document, in the program's script world, which the page's scripts can
// neither see nor change, and tells the page of each link the reader clicks that leads out of the
// catalogue, in place of following it. A click a script makes is not the reader's (isTrusted is
// false), and a click the page's own handler has taken over is left to it.
QString linkClickReporterSource(const QString& message)
{
    const QJsonArray followed = QJsonArray::fromStringList(kFollowedLinkSchemes);
    return QStringLiteral("(function () {"
                          "  var followed = %2;"
                          "  window.addEventListener('click', function (event) {"
                          "    if (!event.isTrusted || event.defaultPrevented || !(event.target instanceof Element)) {"
                          "      return;"
                          "    }"
                          "    var link = event.target.closest('a[href], area[href]');"
                          "    if (!link || typeof link.href !== 'string' || followed.indexOf(link.protocol) >= 0) {"
                          "      return;"
                          "    }"
                          "    event.preventDefault();"
                          "    console.log('%1' + link.href);"
                          "  });"
                          "})();")
        .arg(message, QString::fromUtf8(QJsonDocument(followed).toJson(QJsonDocument::Compact)));
}

// 128 random bits, drawn from the system for each page.
QString unguessableMessage()
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QString token;
    for (const quint32 word : words) {
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return QStringLiteral("morvane:link-clicked:%1:").arg(token);
}

bool isCatalogue(const QUrl& url)
{
    return url.scheme() == QLatin1String(CatalogueAddress::kScheme);
}

} // namespace

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
    , linkClickedMessage_(unguessableMessage())
{
    installFrameLoadReporter();
    installLinkClickReporter();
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
    // Only the program loads typed addresses; a page, its scripts and its forms stay in the
    // catalogue. A frame's empty document (about:blank) holds only what its parent writes into it.
    const bool allowed = type == NavigationTypeTyped || isCatalogue(url) || url.scheme() == QLatin1String("about");
    if (!allowed) {
        return false;
    }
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
    if (message.startsWith(linkClickedMessage_)) {
        openOutside(QUrl(message.mid(linkClickedMessage_.size())));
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

void CataloguePage::installLinkClickReporter()
{
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("link-click-reporter"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentCreation);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setSourceCode(linkClickReporterSource(linkClickedMessage_));
    scripts().insert(reporter);
}

void CataloguePage::openOutside(const QUrl& url)
{
    for (const char* scheme : kDesktopSchemes) {
        if (url.isValid() && url.scheme() == QLatin1String(scheme)) {
            QDesktopServices::openUrl(url);
            return;
        }
    }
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
