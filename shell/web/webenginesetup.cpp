#include "shell/web/webenginesetup.h"

#include "shell/web/catalogueaddress.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QLoggingCategory>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

#include <unistd.h>

namespace morvane {
namespace {

// What each switch covers is said at prepareWebEngineEnvironment(). The engine reads its switches
// from this variable with double quotes around a value that holds spaces.
const QByteArrayList kOffTheNetwork{
    QByteArrayLiteral("--host-resolver-rules=\"MAP * ~NOTFOUND\""),
    QByteArrayLiteral("--disable-blink-features=WebTransport"),
    QByteArrayLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp"),
};

// Chromium's log lines below a fatal error (LOG_FATAL is 3).
const QByteArray kOnlyFatalLogLines = QByteArrayLiteral("--log-level=3");

// Qt's own switch, rather than its environment variable, which would have Qt WebEngine say so on
// standard error.
const QByteArray kNoSandbox = QByteArrayLiteral("--no-sandbox");

// The notes Qt WebEngine writes as it starts (its graphics, its switches), and the pages' console
// messages (CataloguePage).
const char* const kQuietCategories = "qt.webenginecontext.info=false\nmorvane.page.info=false";

void registerCatalogueScheme()
{
    QWebEngineUrlScheme scheme{QByteArray(CatalogueAddress::kScheme)};
    // A host part makes every catalogue page one origin, so the start page can reach its frames.
    // The scheme is neither local nor allowed local access: its pages cannot read file URLs.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// After the reader's own switches, if any, so that where both give one switch the program's holds.
void addEngineSwitches(const QByteArrayList& switches)
{
    QByteArrayList flags{qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")};
    for (const QByteArray& flag : switches) {
        if (!flags.first().contains(flag)) {
            flags.append(flag);
        }
    }
    flags.removeAll(QByteArray());
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' '));
}

} // namespace

void prepareWebEngineEnvironment(EngineLogs logs)
{
    QByteArrayList switches = kOffTheNetwork;
    if (::geteuid() == 0) {
        switches.append(kNoSandbox);
    }
    if (logs == EngineLogs::Quiet) {
        switches.append(kOnlyFatalLogLines);
        QLoggingCategory::setFilterRules(QLatin1String(kQuietCategories));
    }
    addEngineSwitches(switches);
    registerCatalogueScheme();
}

} // namespace morvane
