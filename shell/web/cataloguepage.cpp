#include "shell/web/cataloguepage.h"

#include "shell/web/catalogueaddress.h"
#include "shell/web/desktopopener.h"
#include "shell/web/framescript.h"
#include "shell/web/pagedialogs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QStringList>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWidget>

#include <array>
#include <utility>

namespace morvane {
namespace {

const QString kContentFrame = QStringLiteral("mainFrame");

// Runs in every frame's document, in a script world of its own, and tells the page once when the
// document has loaded, with the frame's name, the document's address, its title and the heading of
// the section its address leads to (a band's, where an anchor opens a section with a heading);
// error pages and documents a page script writes report as well. The document keeps the time it
// was shown, for the script that finds the document the reader reads. A jump within the document
// to another section tells the page again.
//
// The document that holds a frame tells of the frame's loads too, once for both: now and then the
// engine leaves a frame without the program's scripts (seen in a frameset loaded again after its
// drawing process ended), and the page would wait for that frame's report for ever.
//
// A document that its own script writes anew once it has loaded (document.write, as the result
// pages' sort does) keeps its address and its script worlds, but not its content: it tells again,
// as rewritten, once the new content has loaded.
QString frameLoadReporterSource(const QString& message)
{
    return QStringLiteral(
               "(function () {"
               "  var isHeading = function (element) {"
               "    return !!element && /^H[1-6]$/.test(element.tagName);"
               "  };"
               "  var sectionOf = function (frameWindow) {"
               "    var name = frameWindow.location.hash.substring(1);"
               "    try { name = decodeURIComponent(name); } catch (e) {}"
               "    var doc = frameWindow.document;"
               "    var anchor = name && (doc.getElementById(name) || doc.getElementsByName(name)[0]);"
               "    if (!anchor) { return ''; }"
               "    var heading = [anchor, anchor.parentElement, anchor.nextElementSibling].filter(isHeading)[0];"
               "    return heading ? heading.textContent.replace(/\\s+/g, ' ').trim() : '';"
               "  };"
               "  var tell = function (frameWindow, rewritten) {"
               "    console.log('%1' + JSON.stringify([frameWindow.name, frameWindow.location.href,"
               "                                       frameWindow.document.title, sectionOf(frameWindow),"
               "                                       rewritten]));"
               "  };"
               "  var report = function (frameWindow) {"
               "    try {"
               "      var shown = frameWindow.document;"
               "      if (shown.morvaneReported) { return; }"
               "      shown.morvaneReported = true;"
               "      shown.morvaneShownAt = Date.now();"
               "      tell(frameWindow, false);"
               "    } catch (e) {}"
               "  };"
               "  var root = document.documentElement;"
               "  new MutationObserver(function () {"
               "    if (!document.documentElement || document.documentElement === root) { return; }"
               "    root = document.documentElement;"
               "    var settled = function () {"
               "      if (document.readyState !== 'complete') { return; }"
               "      document.removeEventListener('readystatechange', settled);"
               "      document.morvaneShownAt = Date.now();"
               "      tell(window, true);"
               "    };"
               "    document.addEventListener('readystatechange', settled);"
               "    settled();"
               "  }).observe(document, {childList: true});"
               "  if (window !== window.top) {"
               "    window.addEventListener('load', function () { report(window); });"
               "    window.addEventListener('hashchange', function () {"
               "      try { if (document.morvaneReported) { tell(window, false); } } catch (e) {}"
               "    });"
               "    if (document.readyState === 'complete') { report(window); }"
               "  }"
               "  document.addEventListener('load', function (event) {"
               "    var frame = event.target;"
               "    if (frame instanceof HTMLFrameElement || frame instanceof HTMLIFrameElement) {"
               "      report(frame.contentWindow);"
               "    }"
               "  }, true);"
               "})();")
        .arg(message);
}

// `body` run as a function of the JSON array `arguments`, with findFrame at hand.
QString frameScript(const QString& parameters, const QString& body, const QJsonArray& arguments)
{
    return QStringLiteral("(function (%1) {var findFrame = %2;%3}).apply(null, %4)")
        .arg(parameters, namedFrameFinder(), body,
             QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

// Loads the content frame's document again; answers false when the page has no such frame.
QString reloadFrameScript()
{
    return frameScript(QStringLiteral("name"),
                       QStringLiteral("var frame = findFrame(window, name);"
                                      "if (!frame) { return false; }"
                                      "frame.location.reload();"
                                      "return true;"),
                       QJsonArray{kContentFrame});
}

// Puts `url` into the content frame in place of the document there, without a step of history;
// answers whether it did (the frame shows `url` already, or the page has no such frame).
QString restoreFrameScript(const QUrl& url)
{
    return frameScript(QStringLiteral("name, url"),
                       QStringLiteral("var frame = findFrame(window, name);"
                                      "if (!frame || frame.location.href === url) { return false; }"
                                      "frame.location.replace(url);"
                                      "return true;"),
                       QJsonArray{kContentFrame, url.toString(QUrl::FullyEncoded)});
}

// The address, the title and the markup of the document the reader reads, with its document type:
// that of the frame the reader last pressed the mouse in, unless the content frame has shown a new
// document since; else the content frame's; the page's own when it has no frames.
QString copyDocumentScript()
{
    return frameScript(
        QStringLiteral("content"),
        QStringLiteral("var read = findFrame(window, content);"
                       "var latest = -1;"
                       "try { latest = read.document.morvaneShownAt || 0; } catch (e) {}"
                       "var walk = function (parent) {"
                       "  for (var i = 0; i < parent.frames.length; ++i) {"
                       "    try {"
                       "      var frame = parent.frames[i];"
                       "      var pressed = frame.document.morvanePressedAt || -1;"
                       "      if (pressed > latest) { read = frame; latest = pressed; }"
                       "      walk(frame);"
                       "    } catch (e) {}"
                       "  }"
                       "};"
                       "walk(window);"
                       "var doc = document;"
                       "if (read) { try { doc = read.document; } catch (e) {} }"
                       "var type = doc.doctype;"
                       "var declaration = !type ? '' : '<!DOCTYPE ' + type.name"
                       "  + (type.publicId ? ' PUBLIC \"' + type.publicId + '\"' : '')"
                       "  + (type.systemId ? (type.publicId ? '' : ' SYSTEM') + ' \"' + type.systemId + '\"' : '')"
                       "  + '>';"
                       "return [doc.URL, doc.title, declaration + doc.documentElement.outerHTML];"),
        QJsonArray{kContentFrame});
}

// Links the web view follows itself: those into the catalogue, and those a page's own script runs or
// makes.
const QStringList kFollowedLinkSchemes = {
    QLatin1String(CatalogueAddress::kScheme) + QLatin1Char(':'),
    QStringLiteral("javascript:"),
    QStringLiteral("about:"),
    QStringLiteral("data:"),
    QStringLiteral("blob:"),
};

// The addresses a clicked link may hand to the desktop. Others (file, or a scheme some program
// has claimed) could start whatever a stranger's catalogue names.
constexpr std::array kDesktopSchemes{"http", "https", "mailto"};

// Runs in every frame's document, in the program's script world, which the page's scripts can
// neither see nor change, and tells the page of each link the reader clicks that leads out of the
// catalogue, in place of following it. A click a script makes is not the reader's (isTrusted is
// false), and a click the page's own handler has taken over is left to it. The document keeps the
// time the reader last pressed the mouse in it, for the script that finds the document the reader
// reads.
QString clickReporterSource(const QString& message)
{
    const QJsonArray followed = QJsonArray::fromStringList(kFollowedLinkSchemes);
    return QStringLiteral("(function () {"
                          "  var followed = %2;"
                          "  window.addEventListener('mousedown', function (event) {"
                          "    if (event.isTrusted) { document.morvanePressedAt = Date.now(); }"
                          "  }, true);"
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

// A message of the page's own reporters, of the kind named: it carries 128 random bits, drawn from
// the system for each page.
QString unguessableMessage(const char* kind)
{
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), static_cast<qsizetype>(words.size()));
    QString token;
    for (const quint32 word : words) {
        token += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    }
    return QStringLiteral("morvane:%1:%2:").arg(QLatin1String(kind), token);
}

Q_LOGGING_CATEGORY(pageConsole, "morvane.page")

// What the pages' console messages may fill on standard error, asked for: so many lines of so many
// characters, for as long as the page lives.
constexpr int kConsoleLinesTold = 200;
constexpr qsizetype kLongestToldText = 500;

const char* consoleLevelName(QWebEnginePage::JavaScriptConsoleMessageLevel level)
{
    switch (level) {
    case QWebEnginePage::InfoMessageLevel:
        return "info";
    case QWebEnginePage::WarningMessageLevel:
        return "warning";
    case QWebEnginePage::ErrorMessageLevel:
        return "error";
    }
    return "message";
}

// A page's text as a terminal shows it without acting on it: control characters written as \xNN.
QString printable(const QString& text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return shown;
}

} // namespace

CataloguePage::CataloguePage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent),
      dialogs_(new PageDialogs(qobject_cast<QWidget*>(parent), this)),
      frameLoadedMessage_(unguessableMessage("frame-loaded")),
      linkClickedMessage_(unguessableMessage("link-clicked"))
{
    installFrameLoadReporter();
    installClickReporter();
    // A new top-level document replaces every frame, and with them the loads still counted.
    connect(this, &QWebEnginePage::loadStarted, this, [this] {
        ++topDocumentsBegun_;
        renderProcessGone_ = false;
        contentOnItsWay_.reset();
        setFrameLoadPending(false);
        dialogs_->startPage();
    });
    connect(this, &QWebEnginePage::loadFinished, this, [this](bool loaded) {
        if (loaded) {
            lead_ = nullptr;
        }
        loadExpected_ = false;
        restoreContentFrame();
        announceBusy();
    });
    connect(this, &QWebEnginePage::renderProcessTerminated, this, [this] {
        renderProcessGone_ = true;
        loadExpected_ = false;
        setFrameLoadPending(false);
        dialogs_->startPage();
    });
    connect(this, &QWebEnginePage::urlChanged, this, &CataloguePage::keepTheTopInTheCatalogue);
}

QString CataloguePage::contentFrameName()
{
    return kContentFrame;
}

QColor CataloguePage::groundColor()
{
    return QColor(0xfb, 0xf7, 0xee);
}

bool CataloguePage::isBusy() const
{
    return isLoading() || frameLoadPending_ || loadExpected_;
}

void CataloguePage::leadTo(const QUrl& address)
{
    lead_ = [this, address] {
        expectLoad();
        load(address);
    };
    lead_();
}

void CataloguePage::leadToStep(const QWebEngineHistoryItem& item)
{
    lead_ = [this, item] {
        ++topDocumentsBegun_;
        history()->goToItem(item);
    };
    lead_();
}

bool CataloguePage::leadAgain()
{
    const std::function<void()> lead = std::exchange(lead_, nullptr);
    if (!lead) {
        return false;
    }
    lead_ = lead;
    lead_();
    return true;
}

void CataloguePage::expectLoad()
{
    // Counted from the moment the program asks: the engine tells of the load's start only later.
    ++topDocumentsBegun_;
    loadExpected_ = true;
    announceBusy();
}

std::optional<ShownPage> CataloguePage::contentPageAt(int historyIndex) const
{
    const auto step = contentSteps_.find(historyIndex);
    // A step recorded on a branch of the history the reader has since left holds another page.
    if (step == contentSteps_.end() || historyIndex >= history()->count()
        || step->second.frameset != history()->itemAt(historyIndex).url()) {
        return std::nullopt;
    }
    return step->second.page;
}

std::optional<ShownPage> CataloguePage::shownContentPage() const
{
    return contentPageAt(history()->currentItemIndex());
}

void CataloguePage::expectContent(const QUrl& url)
{
    contentOnItsWay_ = url;
    // Again, with no script of the program's to lead the frame: the page is loaded anew, its content
    // frame brought to the document on its way.
    lead_ = [this] { reloadShownPage(); };
}

std::optional<QUrl> CataloguePage::contentAddress() const
{
    if (contentOnItsWay_) {
        return contentOnItsWay_;
    }
    if (const std::optional<ShownPage> shown = shownContentPage()) {
        return shown->address;
    }
    return std::nullopt;
}

void CataloguePage::copyReadDocument(const std::function<void(const std::optional<DocumentCopy>&)>& done)
{
    runJavaScript(copyDocumentScript(), QWebEngineScript::ApplicationWorld, [done](const QVariant& answer) {
        const QVariantList parts = answer.toList();
        if (parts.size() != 3) {
            done(std::nullopt);
            return;
        }
        done(DocumentCopy{ShownPage{QUrl(parts[0].toString()), parts[1].toString()}, parts[2].toString()});
    });
}

void CataloguePage::reloadShownPage()
{
    if (renderProcessGone_) {
        reloadAfterTermination();
    } else {
        reloadContentFrame();
    }
}

bool CataloguePage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Only the program loads typed addresses; a page, its scripts and its forms stay among the
    // catalogue's own pages, under its own host. A frame's empty document (about:blank) holds only
    // what its parent writes into it; the top view shows none, so that no address a page made up
    // stands in the address box over it.
    const bool allowed = type == NavigationTypeTyped || CatalogueAddress::isCatalogueUrl(url)
                      || (!isMainFrame && url.scheme() == QLatin1String("about"));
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
    if (message.startsWith(frameLoadedMessage_)) {
        handleFrameLoaded(message.mid(frameLoadedMessage_.size()));
        return;
    }
    if (message.startsWith(linkClickedMessage_)) {
        openOutside(QUrl(message.mid(linkClickedMessage_.size())));
        return;
    }
    tellConsoleMessage(level, message, lineNumber, sourceId);
}

void CataloguePage::javaScriptAlert(const QUrl&, const QString& message)
{
    dialogs_->alert(message);
}

bool CataloguePage::javaScriptConfirm(const QUrl&, const QString& message)
{
    return dialogs_->confirm(message);
}

bool CataloguePage::javaScriptPrompt(const QUrl&, const QString& message, const QString& proposed, QString* answer)
{
    const std::optional<QString> given = dialogs_->prompt(message, proposed);
    if (given && answer != nullptr) {
        *answer = *given;
    }
    return given.has_value();
}

void CataloguePage::tellConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                       const QString& sourceId)
{
    if (!pageConsole().isInfoEnabled() || consoleLinesTold_ > kConsoleLinesTold) {
        return;
    }
    if (++consoleLinesTold_ > kConsoleLinesTold) {
        qCInfo(pageConsole, "the pages' further console messages are left out");
        return;
    }
    qCInfo(pageConsole, "%s %s:%d: %s", consoleLevelName(level), qPrintable(printable(sourceId.left(kLongestToldText))),
           lineNumber, qPrintable(printable(message.left(kLongestToldText))));
}

void CataloguePage::keepTheTopInTheCatalogue(const QUrl& address)
{
    if (address.isEmpty() || CatalogueAddress::isCatalogueUrl(address)) {
        lastCatalogueTop_ = address;
        return;
    }
    // Only an empty document (about:blank) comes to the top past acceptNavigationRequest(): the
    // engine never asks before a page leads the top there. The page is taken back, after the engine
    // has done with the navigation, to the catalogue page the top showed before.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (CatalogueAddress::isCatalogueUrl(url()) || lastCatalogueTop_.isEmpty()) {
                return;
            }
            expectLoad();
            const int current = history()->currentItemIndex();
            if (current > 0 && history()->itemAt(current - 1).url() == lastCatalogueTop_) {
                history()->back();
            } else {
                load(lastCatalogueTop_);
            }
        },
        Qt::QueuedConnection);
}

void CataloguePage::handleFrameLoaded(const QString& report)
{
    // One report settles every frame navigation: a navigation that another one replaces never
    // reports, and frames hardly ever load side by side once the page itself has loaded.
    setFrameLoadPending(false);
    lead_ = nullptr;
    const QJsonArray frame = QJsonDocument::fromJson(report.toUtf8()).array();
    if (frame.size() != 5) {
        return;
    }
    if (frame[0].toString() == kContentFrame) {
        contentOnItsWay_.reset();
        recordContentPage(ShownPage{QUrl(frame[1].toString()), frame[2].toString(), frame[3].toString()});
    }
    if (frame[4].toBool()) {
        emit documentRewritten();
    } else {
        emit frameLoaded(frame[0].toString(), QUrl(frame[1].toString()));
    }
}

void CataloguePage::recordContentPage(const ShownPage& page)
{
    const int index = history()->currentItemIndex();
    // The steps past the last one are gone from the history, and so are their pages.
    contentSteps_.erase(contentSteps_.upper_bound(history()->count() - 1), contentSteps_.end());
    contentSteps_[index] = ContentStep{url(), page};
}

void CataloguePage::reloadContentFrame()
{
    // Busy from the key on: the frame's own load is told of only once the script has run.
    setFrameLoadPending(true);
    runInShownDocument(reloadFrameScript(), [](CataloguePage& page, const QVariant& frameFound) {
        if (!frameFound.toBool()) {
            page.setFrameLoadPending(false);
            page.expectLoad();
            page.triggerAction(QWebEnginePage::Reload);
        }
    });
}

void CataloguePage::reloadAfterTermination()
{
    // The frames went with the process that drew them; the page comes back as it was first loaded,
    // and its content frame is led back to the document it showed, or was about to show.
    contentToRestore_ = contentAddress();
    expectLoad();
    triggerAction(QWebEnginePage::Reload);
}

void CataloguePage::restoreContentFrame()
{
    if (!contentToRestore_) {
        return;
    }
    const QUrl address = *contentToRestore_;
    contentToRestore_.reset();
    expectContent(address);
    setFrameLoadPending(true);
    runInShownDocument(restoreFrameScript(address), [](CataloguePage& page, const QVariant& replaced) {
        if (!replaced.toBool()) {
            page.setFrameLoadPending(false);
        }
    });
}

void CataloguePage::runInShownDocument(const QString& script,
                                       const std::function<void(CataloguePage&, const QVariant&)>& act)
{
    runJavaScript(script, QWebEngineScript::ApplicationWorld,
                  [page = QPointer<CataloguePage>(this), document = topDocumentsBegun_, act](const QVariant& answer) {
                      // An answer that comes once another top-level document has begun speaks of a
                      // page the reader has left (or says nothing, when that page went first).
                      if (page && page->topDocumentsBegun_ == document) {
                          act(*page, answer);
                      }
                  });
}

void CataloguePage::installFrameLoadReporter()
{
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("frame-load-reporter"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentReady);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setSourceCode(frameLoadReporterSource(frameLoadedMessage_));
    scripts().insert(reporter);
}

void CataloguePage::installClickReporter()
{
    QWebEngineScript reporter;
    reporter.setName(QStringLiteral("click-reporter"));
    reporter.setInjectionPoint(QWebEngineScript::DocumentCreation);
    reporter.setRunsOnSubFrames(true);
    reporter.setWorldId(QWebEngineScript::ApplicationWorld);
    reporter.setSourceCode(clickReporterSource(linkClickedMessage_));
    scripts().insert(reporter);
}

void CataloguePage::openOutside(const QUrl& url)
{
    for (const char* scheme : kDesktopSchemes) {
        if (url.isValid() && url.scheme() == QLatin1String(scheme)) {
            openOnDesktop(url);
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
