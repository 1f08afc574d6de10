#pragma once

#include "shell/web/catalogueschemehandler.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace morvane::testkit {

// Serves the catalogue like the program does, except that requests for one chosen file wait until
// the test releases them: a page that is still loading for as long as the test needs.
class HeldReplyHandler final : public QWebEngineUrlSchemeHandler {
    Q_OBJECT

public:
    explicit HeldReplyHandler(const CatalogueAddress& addresses);

    // Requests whose path ends with "/" + `fileName` are held from now on.
    void hold(const QString& fileName);
    // Answers every request held, and holds no more.
    void release();

    void requestStarted(QWebEngineUrlRequestJob* job) override;

signals:
    void requestHeld();

private:
    CatalogueSchemeHandler served_;
    QString heldFile_;
    QList<QPointer<QWebEngineUrlRequestJob>> held_;
};

} // namespace morvane::testkit
