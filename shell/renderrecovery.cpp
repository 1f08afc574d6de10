#include "shell/renderrecovery.h"

#include "shell/cataloguepage.h"
#include "shell/productname.h"

namespace morvane {

RenderRecovery::RenderRecovery(CataloguePage* page, QObject* parent)
    : QObject(parent),
      page_(page)
{
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &RenderRecovery::handleTermination);
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (address != reloaded_) {
            reloaded_.clear();
        }
    });
}

QString RenderRecovery::messagePage(const QUrl& address)
{
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\">"
                          "<h1>The page could not be shown</h1>"
                          "<p>The part of %1 that draws the pages stopped twice while showing %2.</p>"
                          "<p>Choose Home, Back or another address to go on.</p>"
                          "</body></html>")
        .arg(productName(), address.toDisplayString().toHtmlEscaped());
}

void RenderRecovery::handleTermination(QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    // The engine is still winding the old process down; the page is brought back once it is done.
    QMetaObject::invokeMethod(
        this, [this, address = page_->url()] { recover(address); }, Qt::QueuedConnection);
}

void RenderRecovery::recover(const QUrl& address)
{
    if (!reloaded_.isEmpty() && address == reloaded_) {
        reloaded_.clear();
        // The message stands in the page's own place, so the address box still names the page.
        page_->setHtml(messagePage(address), address);
    } else {
        reloaded_ = address;
        page_->reloadShownPage();
    }
    emit recovering();
}

} // namespace morvane
