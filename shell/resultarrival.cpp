#include "shell/resultarrival.h"

#include "engine/searchrun.h"
#include "shell/catalogueaddress.h"
#include "shell/cataloguepage.h"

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
    const QJsonArray arguments{resultPageUrl().toString(QUrl::FullyEncoded)};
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
    connect(page_, &CataloguePage::busyChanged, this, [this](bool busy) {
        if (!busy) {
            handleIdle();
        }
    });
}

void ResultPageRelease::handleIdle()
{
    // A result page shown without the frameset is the page itself.
    const QUrl read = page_->contentAddress().value_or(page_->url());
    const bool showsResult = read.adjusted(QUrl::RemoveFragment) == resultPageUrl();
    if (showedResult_ && !showsResult) {
        freezeForAMoment();
    }
    showedResult_ = showsResult;
}

void ResultPageRelease::freezeForAMoment()
{
    if (page_->lifecycleState() != QWebEnginePage::LifecycleState::Active) {
        return;
    }
    const bool visible = page_->isVisible();
    QWebEngineView* view = QWebEngineView::forPage(page_);
    const QPointer<QLabel> cover = visible && view != nullptr ? coverOf(view) : nullptr;
    page_->setVisible(false);
    page_->setLifecycleState(QWebEnginePage::LifecycleState::Frozen);
    QTimer::singleShot(kFrozenMs, this, [this, visible, cover] {
        page_->setLifecycleState(QWebEnginePage::LifecycleState::Active);
        page_->setVisible(visible);
        if (cover) {
            QTimer::singleShot(kRedrawMs, cover, &QObject::deleteLater);
        }
    });
}

} // namespace morvane
