#pragma once

#include <QObject>
#include <QUrl>
#include <QWebEnginePage>

namespace morvane {

class CataloguePage;

// Brings a page back when the web engine's process that draws it ends abnormally (a crash, or the
// system ending it): the page is loaded again once, its content frame back on the document it
// showed or was about to show, and if the process ends abnormally again while the same page is
// shown, a plain message page of the program's own takes its place. The message names the
// document the reader was reading (the content frame's, not the frameset's), tells how the
// process ended, and offers to show that document again, or as plain text.
class RenderRecovery final : public QObject {
    Q_OBJECT

public:
    // `page` must outlive the recovery.
    explicit RenderRecovery(CataloguePage* page, QObject* parent = nullptr);

    // The words of the message page for the document at `address`, whose drawing process ended
    // with `status`, as HTML.
    static QString messagePage(const QUrl& address, QWebEnginePage::RenderProcessTerminationStatus status);

signals:
    // The page is on its way again, loaded anew or replaced by the message page.
    void recovering();

private:
    void handleTermination(QWebEnginePage::RenderProcessTerminationStatus status);
    void recover(const QUrl& address, const QUrl& read, QWebEnginePage::RenderProcessTerminationStatus status);

    CataloguePage* page_;
    // The page loaded again after its drawing process ended, for as long as it is shown.
    QUrl reloaded_;
};

} // namespace morvane
