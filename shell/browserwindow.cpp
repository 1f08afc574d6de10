#include "shell/browserwindow.h"

#include "dialog/twips.h"
#include "shell/catalogueaddress.h"
#include "shell/cataloguepage.h"
#include "shell/productname.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <array>
#include <utility>

namespace morvane {
namespace {

const QString kWorkingCaption = QStringLiteral("Working...");
const QString kResultFrame = QStringLiteral("mainFrame");

const QString kBackKey = QStringLiteral("Back");
const QString kForwardKey = QStringLiteral("Forward");
const QString kSearchKey = QStringLiteral("Search");
const QString kHomeKey = QStringLiteral("Home");

struct ToolBarButton {
    const QString& key;
    const char* themeIcon;
    QStyle::StandardPixmap fallbackIcon;
};

const std::array kToolBarButtons{
    ToolBarButton{kBackKey, "go-previous", QStyle::SP_ArrowBack},
    ToolBarButton{kForwardKey, "go-next", QStyle::SP_ArrowForward},
    ToolBarButton{kSearchKey, "edit-find", QStyle::SP_FileDialogContentsView},
    ToolBarButton{kHomeKey, "go-home", QStyle::SP_DirHomeIcon},
};

// The design of the window, in twips.
constexpr int kInitialWidth = 12000;
constexpr int kInitialHeight = 9000;
constexpr int kToolBarHeight = 600;
constexpr int kExitTop = 90;
constexpr int kExitWidth = 1095;
constexpr int kExitHeight = 420;
constexpr int kExitFromRight = 1150;
constexpr int kStripHeight = 720;
constexpr int kAddressLabelLeft = 50;
constexpr int kAddressLabelTop = 30;
constexpr int kAddressLabelWidth = 1200;
constexpr int kAddressLabelHeight = 255;
constexpr int kAddressBoxLeft = 50;
constexpr int kAddressBoxHeight = 360;
constexpr int kAddressBoxBelowLabel = 15;
constexpr int kMargin = 50;

int widthOf(const QWidget* widget)
{
    return widget->width() * kTwipsPerPixel;
}

int heightOf(const QWidget* widget)
{
    return widget->height() * kTwipsPerPixel;
}

int topOf(const QWidget* widget)
{
    return widget->y() * kTwipsPerPixel;
}

void placeTwips(QWidget* widget, int left, int top, int width, int height)
{
    widget->setGeometry(rectFromTwips(left, top, width, height));
}

void setLeft(QWidget* widget, int left)
{
    widget->move(pixelsFromTwips(left), widget->y());
}

void setTop(QWidget* widget, int top)
{
    widget->move(widget->x(), pixelsFromTwips(top));
}

// A size below zero is refused: the control keeps the size it has and the layout goes on.
void setWidth(QWidget* widget, int width)
{
    if (width >= 0) {
        widget->resize(pixelsFromTwips(width), widget->height());
    }
}

void setHeight(QWidget* widget, int height)
{
    if (height >= 0) {
        widget->resize(widget->width(), pixelsFromTwips(height));
    }
}

QIcon toolBarIcon(const ToolBarButton& button, const QStyle* style)
{
    return QIcon::fromTheme(QLatin1String(button.themeIcon), style->standardIcon(button.fallbackIcon));
}

bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

// Opens `url` in the frame named `name` wherever it sits in the page's frames, and answers false
// when the page has no such frame (window.open would then open a window of its own).
QString frameNavigationScript(const QUrl& url, const QString& frameName)
{
    const QJsonArray arguments{url.toString(QUrl::FullyEncoded), frameName};
    return QStringLiteral("(function (url, name) {"
                          "  var find = function (parent) {"
                          "    for (var i = 0; i < parent.frames.length; ++i) {"
                          "      try {"
                          "        var frame = parent.frames[i];"
                          "        if (frame.name === name) { return frame; }"
                          "        var inner = find(frame);"
                          "        if (inner) { return inner; }"
                          "      } catch (e) {}"
                          "    }"
                          "    return null;"
                          "  };"
                          "  if (!find(window)) { return false; }"
                          "  window.open(url, name);"
                          "  return true;"
                          "}).apply(null, %1)")
        .arg(QString::fromUtf8(QJsonDocument(arguments).toJson(QJsonDocument::Compact)));
}

} // namespace

BrowserWindow::BrowserWindow(QWebEngineProfile& profile, const CatalogueAddress& addresses, BrowserActions actions,
                             QWidget* parent)
    : QWidget(parent)
    , addresses_(addresses)
    , actions_(std::move(actions))
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(productName());
    createToolBar();
    createAddressStrip();
    createWebView(profile);
    createExitButton();
    createTimers();
    resize(pixelsFromTwips(kInitialWidth), pixelsFromTwips(kInitialHeight));
}

void BrowserWindow::setStartingAddress(const QString& address)
{
    startingAddress_ = address;
}

void BrowserWindow::showResult(const QString& resultPage)
{
    busyTimer_->start();
    navigateIntoFrame(addresses_.urlFor(resultPage), kResultFrame);
    show();
    raise();
    activateWindow();
    busyTimer_->stop();
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter navigates to the typed text; the combo box must not act on it as well.
    if (watched == addressBox_->lineEdit() && event->type() == QEvent::KeyPress
        && isEnter(static_cast<QKeyEvent*>(event))) {
        handleAddressChosen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!loaded_) {
        loaded_ = true;
        handleLoad();
    }
}

void BrowserWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void BrowserWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    actions_.endProgram();
}

void BrowserWindow::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setIconSize(QSize(24, 24));
    for (const ToolBarButton& button : kToolBarButtons) {
        QAction* action = toolBar_->addAction(toolBarIcon(button, style()), button.key);
        action->setObjectName(button.key);
        action->setToolTip(button.key);
        action->setData(button.key);
    }
    connect(toolBar_, &QToolBar::actionTriggered, this,
            [this](QAction* action) { handleButtonClick(action->data().toString()); });
}

void BrowserWindow::createAddressStrip()
{
    addressStrip_ = new QWidget(this);
    addressStrip_->setObjectName(QStringLiteral("picAddress"));
    addressLabel_ = new QLabel(tr("&Address:"), addressStrip_);
    addressLabel_->setObjectName(QStringLiteral("lblAddress"));
    placeTwips(addressLabel_, kAddressLabelLeft, kAddressLabelTop, kAddressLabelWidth, kAddressLabelHeight);
    addressBox_ = new QComboBox(addressStrip_);
    addressBox_->setObjectName(QStringLiteral("cboAddress"));
    addressBox_->setEditable(true);
    // The list is the window's own history; nothing typed joins it and nothing completes the text.
    addressBox_->setInsertPolicy(QComboBox::NoInsert);
    addressBox_->setCompleter(nullptr);
    addressBox_->setEditText(QStringLiteral("Combo1"));
    placeTwips(addressBox_, 0, 0, kInitialWidth, kAddressBoxHeight);
    addressLabel_->setBuddy(addressBox_);
    addressBox_->lineEdit()->installEventFilter(this);
    connect(addressBox_, &QComboBox::activated, this, &BrowserWindow::handleAddressChosen);
}

void BrowserWindow::createWebView(QWebEngineProfile& profile)
{
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("brwWebBrowser"));
    page_ = new CataloguePage(&profile, view_);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    view_->setPage(page_);
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        handleNavigationComplete();
        handleDownloadComplete();
    });
}

void BrowserWindow::createExitButton()
{
    exitButton_ = new QPushButton(tr("&Exit"), this);
    exitButton_->setObjectName(QStringLiteral("cmdExit"));
    exitButton_->resize(pixelsFromTwips(kExitWidth), pixelsFromTwips(kExitHeight));
    connect(exitButton_, &QPushButton::clicked, this, [this] { actions_.endProgram(); });
}

void BrowserWindow::createTimers()
{
    busyTimer_ = new QTimer(this);
    busyTimer_->setObjectName(QStringLiteral("timTimer"));
    busyTimer_->setInterval(kBusyPollMs);
    connect(busyTimer_, &QTimer::timeout, this, &BrowserWindow::handleBusyTick);
    splashTimer_ = new QTimer(this);
    splashTimer_->setObjectName(QStringLiteral("timTimer1"));
    splashTimer_->setInterval(kSplashPollMs);
    connect(splashTimer_, &QTimer::timeout, this, &BrowserWindow::handleSplashTick);
}

void BrowserWindow::handleLoad()
{
    toolBar_->repaint();
    layoutControls();
    setLeft(addressBox_, kAddressBoxLeft);
    setTop(addressBox_, topOf(addressLabel_) + heightOf(addressLabel_) + kAddressBoxBelowLabel);
    splashTimer_->start();
    if (!startingAddress_.isEmpty()) {
        addressBox_->setEditText(startingAddress_);
        addressBox_->addItem(startingAddress_);
        busyTimer_->start();
        navigate(startingAddress_);
    }
}

void BrowserWindow::layoutControls()
{
    const int width = widthOf(this);
    const int height = heightOf(this);
    // The toolbar and the address strip run along the top edge, as wide as the window.
    placeTwips(toolBar_, 0, 0, width, kToolBarHeight);
    placeTwips(addressStrip_, 0, kToolBarHeight, width, kStripHeight);
    placeTwips(exitButton_, width - kExitFromRight, kExitTop, kExitWidth, kExitHeight);
    exitButton_->raise();
    setWidth(addressBox_, width - 2 * kMargin);
    const int viewTop = topOf(addressStrip_) + heightOf(addressStrip_);
    view_->move(pixelsFromTwips(kMargin), pixelsFromTwips(viewTop));
    setWidth(view_, width - 2 * kMargin);
    setHeight(view_, height - viewTop - 2 * kMargin);
}

void BrowserWindow::handleButtonClick(const QString& key)
{
    busyTimer_->start();
    // The history is walked by position: the web view's own Back skips entries made without a
    // reader's gesture, such as a search result opened in the frame.
    if (key == kBackKey) {
        view_->history()->back();
    } else if (key == kForwardKey) {
        view_->history()->forward();
    } else if (key == kHomeKey) {
        navigate(startingAddress_);
    } else if (key == kSearchKey) {
        actions_.openSearch();
    }
}

void BrowserWindow::handleAddressChosen()
{
    if (suppressAddressNavigation_) {
        return;
    }
    busyTimer_->start();
    navigate(addressBox_->currentText());
}

void BrowserWindow::handleNavigationComplete()
{
    const QString location = view_->url().toString();
    const int known = addressBox_->findText(location, Qt::MatchExactly | Qt::MatchCaseSensitive);
    suppressAddressNavigation_ = true;
    if (known >= 0) {
        addressBox_->removeItem(known);
    }
    addressBox_->insertItem(0, location);
    addressBox_->setCurrentIndex(0);
    suppressAddressNavigation_ = false;
}

void BrowserWindow::handleDownloadComplete()
{
    setWindowTitle(productName());
}

void BrowserWindow::handleBusyTick()
{
    const bool busy = page_->isBusy();
    if (!busy) {
        busyTimer_->stop();
    }
    showBusyCaption(busy);
}

void BrowserWindow::handleSplashTick()
{
    const bool busy = page_->isBusy();
    if (!busy) {
        splashTimer_->stop();
    }
    showBusyCaption(busy);
    if (!busy) {
        actions_.endSplash();
    }
}

void BrowserWindow::navigate(const QString& address)
{
    const QUrl url = addresses_.urlFor(address);
    if (url.isValid() && !url.isEmpty()) {
        view_->load(url);
    }
}

void BrowserWindow::navigateIntoFrame(const QUrl& url, const QString& frameName)
{
    // Without the frame (the reader has left the frameset), the result replaces the whole page.
    page_->runJavaScript(frameNavigationScript(url, frameName), QWebEngineScript::ApplicationWorld,
                         [view = QPointer<QWebEngineView>(view_), url](const QVariant& frameFound) {
                             if (view && frameFound.typeId() == QMetaType::Bool && !frameFound.toBool()) {
                                 view->load(url);
                             }
                         });
}

void BrowserWindow::showBusyCaption(bool busy)
{
    setWindowTitle(busy ? kWorkingCaption : productName());
}

} // namespace morvane
