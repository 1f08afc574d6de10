#include "shell/web/resultarrival.h"

#include "engine/run/searchrun.h"
#include "shell/web/catalogueaddress.h"
#include "shell/web/cataloguepage.h"
#include "shell/web/keptresultpages.h"

#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

namespace morvane {

namespace {

// Long enough for the drawing process to hear of the freeze before it hears of the thaw, even
// while it is busy; short enough that a reader's key or click hardly ever meets the frozen page.
constexpr int kFrozenMs = 50;
// A page shown again is drawn anew: until then the view would show its bare ground.
constexpr int kRedrawMs = 250;
// The window settles on the page left to first (a find bar closes, the view grows) before the
// page rests; a rest cut short is tried again as long after.
constexpr int kSettleMs = 300;

// Where the web view shows the result page, whichever folder the search wrote it to.
QUrl resultPageUrl()
{
    QUrl url;
    url.setScheme(QLatin1String(CatalogueAddress::kScheme));
    url.setHost(QLatin1String(CatalogueAddress::kHost));
    url.setPath(QLatin1Char('/')
                + QString::fromUtf8(SearchRun::kResultPage.data(),
                                    static_cast<qsizetype>(SearchRun::kResultPage.size())));
    return url;
}

// The picture `view` shows now, over it and as large, letting the mouse through to the view.
QLabel* coverOf(QWebEngineView* view)
{
    auto* cover = new QLabel(view);
    cover->setAttribute(Qt::WA_TransparentForMouseEvents);
    cover->setPixmap(view->grab());
    cover->resize(view->size());
    cover->show();
    cover->raise();
    return cover;
}

} // namespace

void installResultArrival(QWebEngineScriptCollection& scripts)
{
    QFile file(QStringLiteral(":/shell/resultarrival.js"));
    const QString function = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    const QJsonArray arguments{resultPageUrl().toString(QUrl::FullyEncoded), keptResultItem()};
    QWebEngineScript arrival;
    arrival.setName(QStringLiteral("result-arrival"));
    arrival.setInjectionPoint(QWebEngineScript::DocumentCreation);
    arrival.setRunsOnSubFrames(true);
    arrival.setWorldId(QWebEngineScript::ApplicationWorld);
    arrival.setSourceCode(QStringLiteral("%1.apply(null, %2);")
                              .arg(function,
                                   QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact))));
    scripts.insert(arrival);
}

ResultPageRelease::ResultPageRelease(CataloguePage* page)
    : QObject(page),
      page_(page)
{
    restTimer_.setSingleShot(true);
    restTimer_.setInterval(kSettleMs);
    connect(&restTimer_, &QTimer::timeout, this, &ResultPageRelease::freezeForAMoment);
    thawTimer_.setSingleShot(true);
    thawTimer_.setInterval(kFrozenMs);
    connect(&thawTimer_, &QTimer::timeout, this, [this] {
        owed_ = false;
        thaw();
    });
    connect(page_, &CataloguePage::busyChanged, this, [this](bool busy) {
        if (!busy) {
            handleIdle();
            return;
        }
        restTimer_.stop();
        if (thawTimer_.isActive()) {
            cutRestShort();
        }
    });
}

bool ResultPageRelease::eventFilter(QObject* watched, QEvent* event)
{
    // A frozen page draws nothing at its new size, and the picture over it is of the old one.
    if (event->type() == QEvent::Resize && thawTimer_.isActive()) {
        delete cover_;
        cutRestShort();
        restTimer_.start();
    }
    return QObject::eventFilter(watched, event);
}

void ResultPageRelease::handleIdle()
{
    // A result page shown without the frameset is the page itself.
    const QUrl read = page_->contentAddress().value_or(page_->url());
    const bool showsResult = read.adjusted(QUrl::RemoveFragment) == resultPageUrl() || asksForKeptResult(read);
    // Once a result page is shown again, the next one left gives back what the last one took.
    owed_ = !showsResult && (owed_ || showedResult_);
    showedResult_ = showsResult;
    if (owed_ && !thawTimer_.isActive()) {
        restTimer_.start();
    }
}

// The drawing process keeps its memory when it hears of the thaw in the same breath as of the
// freeze, as it does when it is busy as they come: the page is frozen once the process has
// answered a question, so that it is idle then.
void ResultPageRelease::freezeForAMoment()
{
    if (canRest()) {
        page_->runJavaScript(QStringLiteral("0"), QWebEngineScript::ApplicationWorld,
                             [release = QPointer<ResultPageRelease>(this)](const QVariant&) {
                                 if (release && release->canRest()) {
                                     release->freezeNow();
                                 }
                             });
    }
}

bool ResultPageRelease::canRest() const
{
    return owed_ && !page_->isBusy() && !thawTimer_.isActive()
        && page_->lifecycleState() == QWebEnginePage::LifecycleState::Active;
}

void ResultPageRelease::freezeNow()
{
    visibleBeforeFreezing_ = page_->isVisible();
    view_ = QWebEngineView::forPage(page_);
    delete cover_;
    if (view_ && visibleBeforeFreezing_) {
        cover_ = coverOf(view_);
        view_->installEventFilter(this);
    }
    thawTimer_.start();
    page_->setVisible(false);
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
}

void ResultPageRelease::cutRestShort()
{
    thawTimer_.stop();
    thaw();
}

void ResultPageRelease::thaw()
{
    if (view_) {
        view_->removeEventFilter(this);
    }
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
    page_->setVisible(view_ ? view_->isVisible() : visibleBeforeFreezing_);
    if (cover_) {
        QTimer::singleShot(kRedrawMs, cover_, &QObject::deleteLater);
    }
}

} // namespace morvane
