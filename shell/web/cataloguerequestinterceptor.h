#pragma once

#include <QUrl>
#include <QWebEngineUrlRequestInterceptor>

namespace morvane {

// Lets the pages of the catalogue fetch nothing but the catalogue itself and the data a page makes
// for itself (data: and blob: URLs): no web address, WebSocket, file or FTP address, whatever a
// page or its script asks, for a catalogue arrives as an archive from anyone.
class CatalogueRequestInterceptor final : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT

public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

    static bool allows(const QUrl& url);
};

} // namespace morvane
