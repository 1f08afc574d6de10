/*
 * Answers the end of the page's drawing process in two stages. handleTermination notes the
 * addresses at once and queues recover, which reloads the page or, when reloaded_ already holds
 * its address, puts the HTML of messagePage in its place. reloaded_ is the one thing remembered
 * between two terminations: recover sets it before a reload and clears it with the message, and a
 * move to another address clears it too.
 */
#include "shell/renderrecovery.h"

#include "shell/catalogueschemehandler.h"
#include "shell/cataloguepage.h"
#include "shell/productname.h"

namespace morvane {

RenderRecovery::RenderRecovery(CataloguePage* page, QObject* parent)
    : QObject(parent),
      page_(page)
{
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, &RenderRecovery::handleTermination);
    // A report of the same address leaves the mark in place, so loading the page again does not by
    // itself earn it another reload.
    connect(page_, &QWebEnginePage::urlChanged, this, [this](const QUrl& address) {
        if (address != reloaded_) {
            reloaded_.clear();
        }
    });
}

namespace {

QString howItEnded(QWebEnginePage::RenderProcessTerminationStatus status)
{
    switch (status) {
    case QWebEnginePage::CrashedTerminationStatus:
        return RenderRecovery::tr("it crashed");
    case QWebEnginePage::KilledTerminationStatus:
        return RenderRecovery::tr("it was ended from outside, most often by the system when memory runs short");
    // handleTermination drops a normal end, but messagePage is public and may be given one; it
    // gets the general words.
    case QWebEnginePage::NormalTerminationStatus:
    case QWebEnginePage::AbnormalTerminationStatus:
        break;
    }
    return RenderRecovery::tr("it ended abnormally");
}

// Percent-encoded first and escaped for HTML second, so that no quote or ampersand in the address
// can end or change the href attribute it stands in.
QString linkTo(const QUrl& address)
{
    return address.toString(QUrl::FullyEncoded).toHtmlEscaped();
}

} // namespace

QString RenderRecovery::messagePage(const QUrl& address, QWebEnginePage::RenderProcessTerminationStatus status)
{
    // One call of arg fills all the places in a single pass. With chained calls, a "%20" in an
    // address already put in could be taken for a place to fill.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                          "<body style=\"font-family: sans-serif; margin: 2em\">"
                          "<h1>The page could not be shown</h1>"
                          "<p>The part of %1 that draws the pages stopped twice while showing %2: the second "
                          "time, %3.</p>"
                          "<p><a href=\"%4\">Show it again</a> or <a href=\"%5\">show it as plain text</a>, "
                          "or choose Home, Back or another address to go on.</p>"
                          "</body></html>")
        .arg(productName(), address.toDisplayString().toHtmlEscaped(), howItEnded(status).toHtmlEscaped(),
             linkTo(address), linkTo(CatalogueSchemeHandler::plainTextUrl(address)));
}

void RenderRecovery::handleTermination(QWebEnginePage::RenderProcessTerminationStatus status)
{
    if (status == QWebEnginePage::NormalTerminationStatus) {
        return;
    }
    // The engine is still winding the old process down; the page is brought back once it is done.
    const QUrl read = page_->contentAddress().value_or(page_->url());
    // The addresses are copied now, since the page may report others by the time the queued call
    // runs.
    QMetaObject::invokeMethod(
        this, [this, address = page_->url(), read, status] { recover(address, read, status); }, Qt::QueuedConnection);
}

void RenderRecovery::recover(const QUrl& address, const QUrl& read,
                             QWebEnginePage::RenderProcessTerminationStatus status)
{
    // A first crash on a page stores its address and reloads, a second shows the message and
    // clears the mark, and a third reloads again. The test for empty keeps a page without an
    // address from matching a cleared mark.
    if (!reloaded_.isEmpty() && address == reloaded_) {
        reloaded_.clear();
        // The message stands in the page's own place, so the address box still names the page.
        page_->setHtml(messagePage(read, status), address);
    } else {
        reloaded_ = address;
        page_->reloadShownPage();
    }
    emit recovering();
}

} // namespace morvane
