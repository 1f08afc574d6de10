/*
 * Turns the number of a kept search result into a catalogue URL and back. keepResultPage() stores
 * the page and answers the URL carrying its number, which keptResultNumber() later reads out
 * again. Numbered and plain result addresses share one path and differ in the `search` query item.
 */
#include "shell/web/keptresultpages.h"

#include "engine/files/keptresults.h"
#include "engine/run/searchrun.h"
#include "shell/web/catalogueaddress.h"
#include "ui/enginestrings.h"

#include <QUrlQuery>

#include <cstdio>
#include <utility>

namespace morvane {
namespace {

const QString kSearchItem = QStringLiteral("search");

bool isResultPageUrl(const QUrl& url)
{
    const std::vector<std::string> names = CatalogueAddress::fileNamesFor(url);
    return !names.empty() && names.front() == SearchRun::kResultPage;
}

void tellNotKept(const std::error_code& why)
{
    // Static, so only the first failure of the run is printed; later ones are silent.
    static bool told = false;
    if (!std::exchange(told, true)) {
        std::fprintf(stderr, "morvane: the search's result page is not kept for Back and Forward (%s)\n",
                     describeCause(why).c_str());
    }
}

} // namespace

QUrl keptResultUrl(unsigned number)
{
    QUrl url;
    url.setScheme(QLatin1String(CatalogueAddress::kScheme));
    url.setHost(QLatin1String(CatalogueAddress::kHost));
    url.setPath(u'/' + QString::fromLatin1(SearchRun::kResultPage.data(), SearchRun::kResultPage.size()));
    url.setQuery(kSearchItem + u'=' + QString::number(number));
    return url;
}

QString keptResultItem()
{
    return kSearchItem;
}

bool asksForKeptResult(const QUrl& url)
{
    return url.hasQuery() && QUrlQuery(url).hasQueryItem(kSearchItem) && isResultPageUrl(url);
}

std::optional<unsigned> keptResultNumber(const QUrl& url)
{
    if (!asksForKeptResult(url)) {
        return std::nullopt;
    }
    // Exactly one item counts: "search=3" is passed on to be read, while "search=3&search=4" gives
    // no number, although asksForKeptResult() is true for both.
    const QStringList asked = QUrlQuery(url).allQueryItemValues(kSearchItem, QUrl::FullyDecoded);
    if (asked.size() != 1) {
        return std::nullopt;
    }
    return KeptResults::numberIn(asked.first().toStdString());
}

std::optional<QUrl> keepResultPage(const QString& dataFolder, const QString& resultPage)
{
    // Storing may create the folder, unlike reading in the scheme handler, which passes
    // Missing::Fail.
    auto kept = KeptResults::forCatalogue(systemPathOf(dataFolder), SystemFolder::Missing::Create);
    if (!kept) {
        tellNotKept(kept.failure());
        return std::nullopt;
    }
    const auto number = kept->keep(systemPathOf(resultPage));
    if (!number) {
        tellNotKept(number.failure());
        return std::nullopt;
    }
    return keptResultUrl(*number);
}

} // namespace morvane
