#include "shell/window/pageview.h"

#include "shell/darkpages/darkpages.h"
#include "shell/web/catalogueaddress.h"
#include "shell/web/cataloguepage.h"
#include "shell/web/desktopopener.h"
#include "shell/web/framescript.h"
#include "shell/web/renderrecovery.h"
#include "shell/web/resultarrival.h"
#include "shell/web/searchmarks.h"
#include "shell/widgets/plaintext.h"
#include "shell/window/findbar.h"
#include "shell/window/zoomsteps.h"

#include <QChildEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QToolTip>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace morvane {
namespace {

bool isZoomWheel(const QEvent* event)
{
    return event->type() == QEvent::Wheel
        && static_cast<const QWheelEvent*>(event)->modifiers().testFlag(Qt::ControlModifier);
}

// One notch of a mouse wheel; touchpads send smaller steps that add up to it.
constexpr int kWheelNotch = 120;

// Opens `url` in the frame named `name` wherever it sits in the page's frames, and answers false
// when the page has no such frame (window.open would then open a window of its own).
QString frameNavigationScript(const QUrl& url, const QString& frameName)
{
    const QJsonArray arguments{url.toString(QUrl::FullyEncoded), frameName};
    return QStringLiteral("(function (url, name) {"
                          "  var find = %2;"
                          "  if (!find(window, name)) { return false; }"
                          "  window.open(url, name);"
                          "  return true;"
                          "}).apply(null, %1)")
        .arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)), namedFrameFinder());
}

} // namespace

PageView::PageView(QWebEngineProfile& profile, const CatalogueAddress& addresses, DarkPages& darkPages, QWidget* window)
    : QWebEngineView(window),
      addresses_(addresses)
{
    setObjectName(QStringLiteral("brwWebBrowser"));
    setAccessibleName(tr("Catalogue page"));
    createPage(profile);
    darkPages.showOn(page_);
    createFindBar(window);
    createRenderRecovery();
    createLinkSign();
}

// The find bar shows in the window, not in the view: it goes with the view all the same.
PageView::~PageView()
{
    delete findBar_.data();
}

void PageView::createPage(QWebEngineProfile& profile)
{
    page_ = new CataloguePage(&profile, this);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    installResultArrival(page_->scripts());
    new ResultPageRelease(page_);
    setPage(page_);
    // Until its first page is drawn, the view shows the pages' ground rather than white.
    page_->setBackgroundColor(CataloguePage::groundColor());
    for (QObject* child : children()) {
        watchDrawingWidget(child);
    }
    connect(page_, &CataloguePage::busyChanged, this, &PageView::busyChanged);
}

void PageView::createFindBar(QWidget* window)
{
    marks_ = new SearchMarks(page_, CataloguePage::contentFrameName(), this);
    findBar_ = new FindBar(page_, marks_, window);
    connect(findBar_, &FindBar::givingUpTheKeyboard, this, [this] { setFocus(); });
    connect(page_, &CataloguePage::busyChanged, findBar_, [this](bool busy) {
        if (busy) {
            findBar_->leavePage();
        }
    });
    // Esc belongs to the page and the address box except while the find bar is open.
    closeFindBar_ = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &PageView::closeFindBar);
    closeFindBar_->setEnabled(false);
    connect(findBar_, &FindBar::openedOrDismissed, closeFindBar_,
            [this] { closeFindBar_->setEnabled(!findBar_->isHidden()); });
}

void PageView::createRenderRecovery()
{
    recovery_ = new RenderRecovery(page_, this);
    connect(recovery_, &RenderRecovery::recovering, this, [this] {
        page_->expectLoad();
        emit recovering();
    });
}

void PageView::createLinkSign()
{
    linkSign_ = new QLabel(this);
    linkSign_->setObjectName(QStringLiteral("lblLinkAddress"));
    // An address may hold anything a page wrote into its link.
    linkSign_->setTextFormat(Qt::PlainText);
    linkSign_->setAutoFillBackground(true);
    linkSign_->setFrameShape(QFrame::StyledPanel);
    linkSign_->setMargin(2);
    linkSign_->setAttribute(Qt::WA_TransparentForMouseEvents);
    linkSign_->hide();
    connect(page_, &QWebEnginePage::linkHovered, this, &PageView::showHoveredLink);
}

// "" when the mouse has left the link.
void PageView::showHoveredLink(const QString& address)
{
    hoveredLink_ = QUrl(address).toDisplayString();
    linkSign_->setVisible(!hoveredLink_.isEmpty());
    placeLinkSign();
}

// At the foot of the page on the left, at most two thirds as wide as the page; a longer address
// keeps its beginning and its end.
void PageView::placeLinkSign()
{
    if (hoveredLink_.isEmpty()) {
        return;
    }
    const int margins = 2 * (linkSign_->margin() + linkSign_->frameWidth());
    const int room = std::max(width() * 2 / 3 - margins, 0);
    linkSign_->setText(linkSign_->fontMetrics().elidedText(hoveredLink_, Qt::ElideMiddle, room));
    linkSign_->adjustSize();
    linkSign_->move(0, height() - linkSign_->height());
    // The view's drawing is a child of its own, made anew with each drawing process.
    linkSign_->raise();
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QWebEngineView::resizeEvent(event);
    placeLinkSign();
}

FindBar* PageView::findBar() const
{
    return findBar_;
}

bool PageView::isBusy() const
{
    return page_->isBusy();
}

void PageView::open(const QString& address)
{
    const QUrl url = addresses_.urlFor(address);
    if (!url.isValid() || url.isEmpty()) {
        return;
    }
    // The view shows the catalogue and nothing else; an address outside it goes where the reader
    // asked, to the desktop's own program for it.
    if (!CatalogueAddress::isCatalogueUrl(url)) {
        openOnDesktop(url);
        return;
    }
    page_->leadTo(url);
}

void PageView::openAnew(const QString& address)
{
    // The history keeps the page shown until another has come.
    auto cleared = std::make_shared<QMetaObject::Connection>();
    *cleared = connect(page_, &QWebEnginePage::loadFinished, this, [this, cleared] {
        disconnect(*cleared);
        history()->clear();
    });
    open(address);
}

void PageView::openInContentFrame(const QUrl& page)
{
    page_->expectContent(page);
    // Without the frame (the reader has left the frameset), the page replaces the whole page.
    page_->runJavaScript(frameNavigationScript(page, CataloguePage::contentFrameName()),
                         QWebEngineScript::ApplicationWorld,
                         [shown = QPointer<CataloguePage>(page_), page](const QVariant& frameFound) {
                             // A page that goes answers nothing, and is no longer looked at: as it
                             // goes, it is a CataloguePage no more.
                             if (frameFound.typeId() == QMetaType::Bool && !frameFound.toBool() && shown) {
                                 shown->leadTo(page);
                             }
                         });
}

void PageView::showResult(const QUrl& result, const QString& searchText)
{
    marks_->expectResult(result, searchText);
    openInContentFrame(result);
}

void PageView::showMessage(const QString& html, const QUrl& address)
{
    page_->expectLoad();
    page_->setHtml(html, address);
}

void PageView::goBack()
{
    if (history()->canGoBack()) {
        page_->leadToStep(history()->backItem());
    }
}

void PageView::goForward()
{
    if (history()->canGoForward()) {
        page_->leadToStep(history()->forwardItem());
    }
}

void PageView::goToStep(const QWebEngineHistoryItem& item)
{
    page_->leadToStep(item);
}

void PageView::reload()
{
    page_->reloadShownPage();
}

void PageView::setZoom(float zoom)
{
    zoom_ = ZoomSteps::bounded(zoom);
    setZoomFactor(zoom_);
}

void PageView::zoomIn()
{
    setZoom(ZoomSteps::larger(zoom_));
}

void PageView::zoomOut()
{
    setZoom(ZoomSteps::smaller(zoom_));
}

void PageView::openFindBar()
{
    findBar_->open();
}

void PageView::closeFindBar()
{
    findBar_->dismiss();
    setFocus();
}

bool PageView::event(QEvent* event)
{
    // The view's tool tip is a title the page gave an element: its text is the page's own, shown as
    // it reads. Qt would draw it as rich text, with the markup a page put there and the files its
    // pictures name.
    if (event->type() == QEvent::ToolTip) {
        showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    // The view draws into a child widget that it replaces with every new drawing process; each
    // one's Ctrl+wheel zooms through the view's own steps, so the zoom is the one remembered, and
    // the mouse leaving it leaves every link.
    if (event->type() == QEvent::ChildAdded) {
        watchDrawingWidget(static_cast<QChildEvent*>(event)->child());
    }
    return QWebEngineView::event(event);
}

bool PageView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->parent() == this && isZoomWheel(event)) {
        handleWheelZoom(static_cast<QWheelEvent*>(event));
        return true;
    }
    // The page tells of no link any more once the mouse has left it for the rest of the window.
    if (watched->parent() == this && event->type() == QEvent::Leave) {
        showHoveredLink(QString());
    }
    return QWebEngineView::eventFilter(watched, event);
}

void PageView::watchDrawingWidget(QObject* child)
{
    if (child->isWidgetType()) {
        child->installEventFilter(this);
    }
}

void PageView::handleWheelZoom(const QWheelEvent* wheel)
{
    wheelZoom_ += wheel->angleDelta().y();
    for (; wheelZoom_ >= kWheelNotch; wheelZoom_ -= kWheelNotch) {
        zoomIn();
    }
    for (; wheelZoom_ <= -kWheelNotch; wheelZoom_ += kWheelNotch) {
        zoomOut();
    }
}

void PageView::showPlainToolTip(const QPoint& at)
{
    const QString text = toolTip();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // A page's title may run long: it breaks into lines, as a browser's tip does.
    QToolTip::showText(at, plainToolTip(text, Qt::WhiteSpaceNormal), this);
}

} // namespace morvane
