/*
 * Blocks each request the web engine announces unless its URL's scheme is the catalogue's own,
 * data or blob. QUrl keeps schemes in lower case, so an exact comparison covers every spelling.
 */
#include "shell/web/cataloguerequestinterceptor.h"

#include "shell/web/catalogueaddress.h"

#include <QString>
#include <QWebEngineUrlRequestInfo>

#include <array>

namespace morvane {
namespace {

constexpr std::array kAllowedSchemes{CatalogueAddress::kScheme, "data", "blob"};

} // namespace

void CatalogueRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo& info)
{
    info.block(!allows(info.requestUrl()));
}

bool CatalogueRequestInterceptor::allows(const QUrl& url)
{
    const QString scheme = url.scheme();
    for (const char* allowed : kAllowedSchemes) {
        if (scheme == QLatin1String(allowed)) {
            return true;
        }
    }
    return false;
}

} // namespace morvane
