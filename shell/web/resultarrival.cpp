#include "shell/web/resultarrival.h"

#include "engine/run/searchrun.h"
#include "shell/web/catalogueaddress.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace morvane {

namespace {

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

} // namespace morvane
