#include "shell/webenginesetup.h"

#include "shell/catalogueaddress.h"

#include <QByteArray>
#include <QWebEngineUrlScheme>
#include <QtGlobal>

#include <unistd.h>

namespace morvane {
namespace {

// WebRTC would otherwise send UDP to any host a page names, past every other guard of the profile;
// without a proxy it now has no way out at all.
const QByteArray kNoDirectUdp = QByteArrayLiteral("--force-webrtc-ip-handling-policy=disable_non_proxied_udp");

void registerCatalogueScheme()
{
    QWebEngineUrlScheme scheme{QByteArray(CatalogueAddress::kScheme)};
    // A host part makes every catalogue page one origin, so the start page can reach its frames.
    // The scheme is neither local nor allowed local access: its pages cannot read file URLs.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

void turnOffDirectWebRtcUdp()
{
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (!flags.contains(kNoDirectUdp)) {
        flags += (flags.isEmpty() ? QByteArray() : QByteArrayLiteral(" ")) + kNoDirectUdp;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
    }
}

} // namespace

void prepareWebEngineEnvironment()
{
    if (::geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    }
    turnOffDirectWebRtcUdp();
    registerCatalogueScheme();
}

} // namespace morvane
