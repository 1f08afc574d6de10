#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace morvane {

// The result pages of earlier searches, as the web view reaches them: each at the result page's own
// address with the query "search=<its number>" (morvane://catalogue/result.html?search=7), so that
// its links, style sheet and pictures resolve as the result page's do.

QUrl keptResultUrl(unsigned number);

// The name of the query item that holds a kept page's number.
QString keptResultItem();

// Whether `url` asks for a kept result page: the result page's address with a "search" item.
bool asksForKeptResult(const QUrl& url);

// The number of the kept page `url` asks for; nothing where it asks for none, or its number is not
// one (the address comes from outside: a page's link, a bookmark, the address box).
std::optional<unsigned> keptResultNumber(const QUrl& url);

// Keeps a copy of the result page at `resultPage`, a search's of the catalogue in `dataFolder`,
// among the catalogue's kept pages, and gives the address it is shown at; nothing where it could
// not be kept, which is told once a run on standard error.
std::optional<QUrl> keepResultPage(const QString& dataFolder, const QString& resultPage);

} // namespace morvane
