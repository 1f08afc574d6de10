#include "shell/webenginesetup.h"

#include "shell/catalogueaddress.h"

#include <QByteArray>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

#include <unistd.h>

namespace morvane {
namespace {

void registerCatalogueScheme()
{
    QWebEngineUrlScheme scheme{QByteArray(CatalogueAddress::kScheme)};
    // A host part makes every catalogue page one origin, so the start page can reach its frames.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

} // namespace

void prepareWebEngineEnvironment()
{
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    }
    registerCatalogueScheme();
}

} // namespace morvane
