#include "shell/browserwindow.h"

#include "dialog/twips.h"
#include "engine/searchrun.h"
#include "shell/bookmarksmenu.h"
#include "shell/bookmarkstore.h"
#include "shell/catalogueaddress.h"
#include "shell/cataloguepage.h"
#include "shell/darkpages.h"
#include "shell/desktopopener.h"
#include "shell/enterkey.h"
#include "shell/findbandfield.h"
#include "shell/findbar.h"
#include "shell/framescript.h"
#include "shell/historymenu.h"
#include "shell/pagedialogs.h"
#include "shell/pagemenu.h"
#include "shell/pageprinter.h"
#include "shell/plaintext.h"
#include "shell/productname.h"
#include "shell/renderrecovery.h"
#include "shell/resultarrival.h"
#include "shell/screenfit.h"
#include "shell/searchmarks.h"
#include "shell/shellpictures.h"
#include "shell/windowground.h"
#include "shell/windowkeysfirst.h"
#include "shell/zoomsteps.h"

#include <QAction>
#include <QChildEvent>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWindow>

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace morvane {
namespace {

const QString kWorkingCaption = QStringLiteral("Working...");

const QString kBackKey = QStringLiteral("Back");
const QString kForwardKey = QStringLiteral("Forward");
const QString kSearchKey = QStringLiteral("Search");
const QString kHomeKey = QStringLiteral("Home");
const QString kBookmarksKey = QStringLiteral("Bookmarks");

struct ToolBarButton {
    const QString& key;
    QKeyCombination keys; // the keys that press it
    const char* themeIcon;
    QIcon (*fallbackIcon)(const QStyle* style); // where the desktop's icon theme has none
};

const std::array kToolBarButtons{
    ToolBarButton{kBackKey, Qt::ALT | Qt::Key_Left, "go-previous",
                  [](const QStyle* style) { return style->standardIcon(QStyle::SP_ArrowBack); }},
    ToolBarButton{kForwardKey, Qt::ALT | Qt::Key_Right, "go-next",
                  [](const QStyle* style) { return style->standardIcon(QStyle::SP_ArrowForward); }},
    ToolBarButton{kSearchKey, Qt::CTRL | Qt::Key_K, "edit-find",
                  [](const QStyle* style) { return style->standardIcon(QStyle::SP_FileDialogContentsView); }},
    // The style's home picture is a folder, the one of the reader's home folder.
    ToolBarButton{kHomeKey, Qt::ALT | Qt::Key_Home, "go-home", [](const QStyle*) { return housePicture(); }},
    // Its key opens the menu, so the keyboard reaches the bookmarks too; the style has no picture of one.
    ToolBarButton{kBookmarksKey, Qt::CTRL | Qt::SHIFT | Qt::Key_O, "user-bookmarks",
                  [](const QStyle*) { return bookmarkPicture(); }},
};

// The key that loads the content frame's page again.
constexpr Qt::Key kReloadKey = Qt::Key_F5;

// The keys that bookmark the page the content frame shows.
constexpr QKeyCombination kBookmarkPageKeys = Qt::CTRL | Qt::Key_D;

// The keys that put the keyboard in the "Find a band" field.
constexpr QKeyCombination kFindBandKeys = Qt::CTRL | Qt::Key_B;

// The design of the window, in twips.
constexpr int kInitialWidth = 12000;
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
// The "Find a band" field, at the right of the toolbar, left of the Exit button.
constexpr int kFindBandWidth = 3000;
constexpr int kFindBandLeast = 1200;
// The least size a window is restored at: room for the toolbar, the address box and some of a page.
constexpr int kLeastWidth = 6000;
constexpr int kLeastHeight = 4500;
// What a window the desktop places leaves of the screen for the frame it puts round it, in pixels.
constexpr QMargins kRoomForTheFrame(20, 20, 20, 20);

int widthOf(const QWidget* widget)
{
    return twipsFromPixels(widget->width());
}

int heightOf(const QWidget* widget)
{
    return twipsFromPixels(widget->height());
}

int topOf(const QWidget* widget)
{
    return twipsFromPixels(widget->y());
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

bool isResultPage(const QUrl& url)
{
    const std::vector<std::string> names = CatalogueAddress::fileNamesFor(url);
    return !names.empty() && names.front() == SearchRun::kResultPage;
}

// The parts of the screens windows may take, the primary screen's first.
QList<QRect> availableScreens()
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens()) {
        screens.append(screen->availableGeometry());
    }
    return screens;
}

QSize leastSize()
{
    return QSize(pixelsFromTwips(kLeastWidth), pixelsFromTwips(kLeastHeight));
}

QIcon toolBarIcon(const ToolBarButton& button, const QStyle* style)
{
    return QIcon::fromTheme(QLatin1String(button.themeIcon), button.fallbackIcon(style));
}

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

BrowserWindow::BrowserWindow(QWebEngineProfile& profile, const CatalogueAddress& addresses, BrowserActions actions,
                             DarkPages& darkPages, QWidget* parent)
    : QWidget(parent),
      addresses_(addresses),
      actions_(std::move(actions)),
      darkPages_(darkPages)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(productName());
    createToolBar();
    createAddressStrip();
    createWebView(profile);
    createDarkPages();
    createExitButton();
    createTimers();
    createHistoryMenus();
    createBookmarksMenu();
    createFindBar();
    createFindBandField();
    createPagePrinter();
    createRenderRecovery();
    createShortcuts();
    arrangeTabOrder();
    nameForScreenReaders();
    restoreSavedState();
}

void BrowserWindow::setStartingAddress(const QString& address)
{
    startingAddress_ = address;
}

void BrowserWindow::setStartingMessage(const QString& html)
{
    startingMessage_ = html;
}

const QWidget& BrowserWindow::webView() const
{
    return *view_;
}

void BrowserWindow::showResult(const QString& resultPage, const QString& searchText, const QString& scope)
{
    busyTimer_->start();
    const QUrl result = addresses_.urlFor(resultPage);
    searchMarks_->expectResult(result, searchText);
    // Every result page has the same title; printed, it is named after its search.
    QStringList name{tr("Search results")};
    if (!scope.isEmpty()) {
        name.append(scope);
    }
    name.append(searchText);
    pagePrinter_->nameResult(result, name.join(QStringLiteral(" - ")));
    navigateIntoFrame(result, CataloguePage::contentFrameName());
    show();
    raise();
    activateWindow();
    busyTimer_->stop();
}

void BrowserWindow::printPage(QPrinter& printer)
{
    pagePrinter_->print(printer);
}

bool BrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        handleFirstExposure();
    }
    // Enter navigates to the typed text; the combo box must not act on it as well. The box holds the
    // keyboard focus for its text field and hands keys on to it past any filter, so both are watched.
    if ((watched == addressBox_ || watched == addressBox_->lineEdit()) && event->type() == QEvent::KeyPress
        && isEnter(static_cast<QKeyEvent*>(event))) {
        handleAddressChosen();
        return true;
    }
    // The web view's tool tip is a title the page gave an element: its text is the page's own, shown
    // as it reads. Qt would draw it as rich text, with the markup a page put there and the files its
    // pictures name.
    if (watched == view_ && event->type() == QEvent::ToolTip) {
        showPlainToolTip(static_cast<QHelpEvent*>(event)->globalPos());
        return true;
    }
    // The web view draws into a child widget that it replaces with every new drawing process; each
    // one's Ctrl+wheel zooms through the window's own steps, so the zoom is the one remembered.
    if (watched == view_ && event->type() == QEvent::ChildAdded) {
        watchForZoomWheel(static_cast<QChildEvent*>(event)->child());
    } else if (watched->parent() == view_ && isZoomWheel(event)) {
        handleWheelZoom(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void BrowserWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    watchForExposure();
    if (!loaded_) {
        loaded_ = true;
        handleLoad();
        // Posted, so that the message comes over the window rather than before it.
        QTimer::singleShot(0, bookmarksMenu_, &BookmarksMenu::tellLoadProblem);
    }
}

bool BrowserWindow::event(QEvent* event)
{
    // The web view has the window's native window made anew for its drawing. The desktop shows each
    // one as it maps it, before the program has drawn a frame there: filled with the pages' ground,
    // the window never opens black.
    if (event->type() == QEvent::WinIdChange) {
        setWindowGround(*this, darkPages_.pageGround());
        watchForExposure();
    }
    return QWidget::event(event);
}

void BrowserWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The pictures drawn for a light palette would not stand out on a dark one.
    if (event->type() == QEvent::PaletteChange) {
        drawToolBarPictures();
    }
}

void BrowserWindow::watchForExposure()
{
    if ((restoreMaximized_ || frameToKeepOnScreen_) && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
    }
}

void BrowserWindow::handleFirstExposure()
{
    windowHandle()->removeEventFilter(this);
    if (std::exchange(frameToKeepOnScreen_, false)) {
        keepFrameOnScreen();
    }
    // A window manager maximizes a window it has mapped; asked before, it may leave it at its size.
    if (std::exchange(restoreMaximized_, false)) {
        showMaximized();
    }
}

// The window was restored at its saved place, or at a size cut to the screen's; the desktop's frame
// around it, known only now that the desktop shows it, must be on the screen too, its title bar
// above all, by which the reader moves it.
void BrowserWindow::keepFrameOnScreen()
{
    const QRect frame = frameGeometry();
    const QRect inside = geometry();
    const QMargins margins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                           frame.bottom() - inside.bottom());
    const QRect fitted = fitOnScreens(frame, availableScreens(), leastSize().grownBy(margins));
    if (fitted != frame) {
        setGeometry(fitted.marginsRemoved(margins));
    }
}

void BrowserWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void BrowserWindow::closeEvent(QCloseEvent* event)
{
    // A page's dialog up keeps its page waiting for an answer: it gets none, nor any more dialogs.
    page_->dialogs().end();
    event->accept();
    WindowSettings().saveBrowserWindow(stateToSave());
    actions_.endProgram();
}

void BrowserWindow::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setIconSize(QSize(24, 24));
    for (const ToolBarButton& button : kToolBarButtons) {
        QAction* action = toolBar_->addAction(button.key);
        action->setObjectName(button.key);
        // The tool tip is the button's key, as the window's design has it; a screen reader tells the
        // keys that press the button with its name.
        action->setToolTip(button.key);
        toolBar_->widgetForAction(action)->setAccessibleDescription(
            QKeySequence(button.keys).toString(QKeySequence::NativeText));
        connect(action, &QAction::triggered, this, [this, &key = button.key] { handleButtonClick(key); });
    }
    drawToolBarPictures();
}

void BrowserWindow::drawToolBarPictures()
{
    for (const ToolBarButton& button : kToolBarButtons) {
        toolBar_->findChild<QAction*>(button.key)->setIcon(toolBarIcon(button, style()));
    }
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
    addressBox_->installEventFilter(this);
    addressBox_->lineEdit()->installEventFilter(this);
    connect(addressBox_, &QComboBox::activated, this, &BrowserWindow::handleAddressChosen);
}

void BrowserWindow::createWebView(QWebEngineProfile& profile)
{
    view_ = new QWebEngineView(this);
    view_->setObjectName(QStringLiteral("brwWebBrowser"));
    page_ = new CataloguePage(&profile, view_);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    installResultArrival(page_->scripts());
    new ResultPageRelease(page_);
    view_->setPage(page_);
    // Until its first page is drawn, the web view shows the pages' ground rather than white.
    page_->setBackgroundColor(CataloguePage::groundColor());
    view_->installEventFilter(this);
    for (QObject* child : view_->children()) {
        watchForZoomWheel(child);
    }
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        handleNavigationComplete();
        handleDownloadComplete();
    });
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, &BrowserWindow::handlePageMenu);
    // A load that the page starts after the handler that asked for it has stopped the timer (a
    // result page, which arrives in its frame only once the script that sends it there has run)
    // shows "Working..." too. The engine tells of the top-level page's loads only; the page knows
    // when a frame's is over too, which completes a navigation as well.
    connect(page_, &CataloguePage::busyChanged, this, [this](bool busy) {
        if (busy) {
            busyTimer_->start();
        } else {
            handleNavigationComplete();
        }
    });
}

void BrowserWindow::createDarkPages()
{
    darkPages_.showOn(page_);
    addAction(darkPages_.action());
    connect(&darkPages_, &DarkPages::toggled, this, [this] { setWindowGround(*this, darkPages_.pageGround()); });
}

void BrowserWindow::watchForZoomWheel(QObject* viewChild)
{
    if (viewChild->isWidgetType()) {
        viewChild->installEventFilter(this);
    }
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

void BrowserWindow::createHistoryMenus()
{
    const auto attach = [this](const QString& key, HistoryMenu::Direction direction) {
        auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(toolBar_->findChild<QAction*>(key)));
        button->setMenu(new HistoryMenu(
            direction, page_, [this](const QWebEngineHistoryItem& item) { handleHistoryChosen(item); }, this));
        button->setPopupMode(QToolButton::MenuButtonPopup);
    };
    attach(kBackKey, HistoryMenu::Direction::Back);
    attach(kForwardKey, HistoryMenu::Direction::Forward);
}

void BrowserWindow::createBookmarksMenu()
{
    bookmarksMenu_ = new BookmarksMenu(addresses_, BookmarkStore::defaultFile(), this);
    bookmarksButton()->setMenu(bookmarksMenu_);
    bookmarksButton()->setPopupMode(QToolButton::InstantPopup);
    connect(bookmarksMenu_, &BookmarksMenu::bookmarkChosen, this, &BrowserWindow::handleContentChosen);
}

QToolButton* BrowserWindow::bookmarksButton() const
{
    return qobject_cast<QToolButton*>(toolBar_->widgetForAction(toolBar_->findChild<QAction*>(kBookmarksKey)));
}

void BrowserWindow::createFindBar()
{
    searchMarks_ = new SearchMarks(page_, CataloguePage::contentFrameName(), this);
    findBar_ = new FindBar(page_, searchMarks_, this);
    connect(findBar_, &FindBar::openedOrDismissed, this, &BrowserWindow::layoutControls);
    connect(findBar_, &FindBar::givingUpTheKeyboard, view_, [this] { view_->setFocus(); });
    connect(page_, &CataloguePage::busyChanged, findBar_, [this](bool busy) {
        if (busy) {
            findBar_->leavePage();
        }
    });
}

void BrowserWindow::createFindBandField()
{
    findBandField_ = new FindBandField(addresses_.dataFolder(), this);
    connect(findBandField_, &FindBandField::bandChosen, this, &BrowserWindow::handleContentChosen);
}

void BrowserWindow::createPagePrinter()
{
    pagePrinter_ = new PagePrinter(page_, this);
    connect(pagePrinter_, &PagePrinter::finished, this, &BrowserWindow::printFinished);
    connect(view_, &QWebEngineView::printRequested, this, [this] {
        // A page's own request is one of its dialogs; while a print is under way it would open none.
        if (!pagePrinter_->isBusy() && page_->dialogs().mayPrint()) {
            handlePrint();
        }
    });
}

void BrowserWindow::createRenderRecovery()
{
    recovery_ = new RenderRecovery(page_, this);
    connect(recovery_, &RenderRecovery::recovering, this, &BrowserWindow::handleRecovering);
}

void BrowserWindow::createShortcuts()
{
    for (const ToolBarButton& button : kToolBarButtons) {
        addShortcut(QKeySequence(button.keys), [this, &key = button.key] { handleButtonClick(key); });
    }
    const std::pair<QKeySequence, std::function<void()>> shortcuts[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_L), [this] { handleFocusAddress(); }},
        {QKeySequence(kReloadKey), [this] { handleReload(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_F), [this] { handleFind(); }},
        {QKeySequence(kFindBandKeys), [this] { handleFindBand(); }},
        {QKeySequence(kBookmarkPageKeys), [this] { handleBookmarkPage(); }},
        {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { handlePrint(); }},
        // Ctrl+= is Ctrl++ without Shift on most keyboards.
        {QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { setZoom(ZoomSteps::larger(zoom_)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { setZoom(ZoomSteps::larger(zoom_)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { setZoom(ZoomSteps::smaller(zoom_)); }},
        {QKeySequence(Qt::CTRL | Qt::Key_0), [this] { setZoom(ZoomSteps::kNormal); }},
    };
    for (const auto& [keys, handler] : shortcuts) {
        addShortcut(keys, handler);
    }
    // Esc belongs to the page and the address box except while the find bar is open.
    auto* closeFind = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &BrowserWindow::handleCloseFind);
    closeFind->setEnabled(false);
    connect(findBar_, &FindBar::openedOrDismissed, closeFind,
            [this, closeFind] { closeFind->setEnabled(findBar_->isVisibleTo(this)); });
    new WindowKeysFirst(*this, *view_);
}

void BrowserWindow::addShortcut(const QKeySequence& keys, const std::function<void()>& handler)
{
    auto* shortcut = new QShortcut(keys, this);
    connect(shortcut, &QShortcut::activated, this, handler);
}

// As the window reads, row by row from the top left: the toolbar's buttons, the band field and Exit,
// the find bar while it is open, the address box, the page.
void BrowserWindow::arrangeTabOrder()
{
    QList<QWidget*> order;
    for (QAction* action : toolBar_->actions()) {
        QWidget* button = toolBar_->widgetForAction(action);
        // A toolbar keeps its buttons from the keyboard.
        button->setFocusPolicy(Qt::TabFocus);
        order.append(button);
    }
    order << findBandField_ << exitButton_ << findBar_->keyboardStops() << addressBox_ << view_;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void BrowserWindow::nameForScreenReaders()
{
    PageMenu::listInWindowsOf(staticMetaObject);
    // Buttons, labels and the window are named by their captions; these controls have none.
    toolBar_->setAccessibleName(tr("Toolbar"));
    addressStrip_->setAccessibleName(tr("Address"));
    addressBox_->setAccessibleName(tr("Address"));
    addressBox_->lineEdit()->setAccessibleName(tr("Address"));
    view_->setAccessibleName(tr("Catalogue page"));
    // As the toolbar's buttons do, the field tells the keys that reach it.
    findBandField_->setAccessibleDescription(QKeySequence(kFindBandKeys).toString(QKeySequence::NativeText));
    if (auto* more = toolBar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("More buttons"));
    }
}

void BrowserWindow::restoreSavedState()
{
    const BrowserWindowState saved = WindowSettings().loadBrowserWindow();
    const QSize size(WindowSettings::pixelsOf(saved.width), WindowSettings::pixelsOf(saved.height));
    // The settings may hold any numbers; the window comes where the reader can see and reach it.
    if (saved.left && saved.top) {
        const QPoint place(WindowSettings::pixelsOf(*saved.left), WindowSettings::pixelsOf(*saved.top));
        setGeometry(fitOnScreens(QRect(place, size), availableScreens(), leastSize()));
        frameToKeepOnScreen_ = true;
    } else {
        // The desktop puts its frame round the window it places: a size near the screen's leaves
        // room for it.
        const QRect screen = availableScreens().constFirst();
        resize(fitOnScreen(size, screen.marginsRemoved(kRoomForTheFrame), leastSize()));
        // The desktop places a window of a size it has room for as it sees fit.
        frameToKeepOnScreen_ = fitOnScreen(size, screen, leastSize()) != size;
    }
    restoreMaximized_ = saved.maximized;
    setZoom(saved.zoom);
}

BrowserWindowState BrowserWindow::stateToSave() const
{
    // The place and size the window has when it is not maximized, so it comes back to them.
    const QRect normal = normalGeometry();
    BrowserWindowState state;
    state.left = static_cast<float>(twipsFromPixels(normal.x()));
    state.top = static_cast<float>(twipsFromPixels(normal.y()));
    state.width = static_cast<float>(twipsFromPixels(normal.width()));
    state.height = static_cast<float>(twipsFromPixels(normal.height()));
    state.maximized = windowState().testFlag(Qt::WindowMaximized);
    state.zoom = zoom_;
    return state;
}

void BrowserWindow::handleLoad()
{
    toolBar_->repaint();
    layoutControls();
    setLeft(addressBox_, kAddressBoxLeft);
    setTop(addressBox_, topOf(addressLabel_) + heightOf(addressLabel_) + kAddressBoxBelowLabel);
    splashTimer_->start();
    if (!startingAddress_.isEmpty()) {
        // The box names every location by its address in the catalogue, the first one too.
        const QUrl startingUrl = addresses_.urlFor(startingAddress_);
        const QString shown = startingUrl.isEmpty() ? startingAddress_ : startingUrl.toString();
        addressBox_->setEditText(shown);
        addressBox_->addItem(shown);
        busyTimer_->start();
        if (startingMessage_.isEmpty()) {
            navigate(startingAddress_);
        } else {
            page_->expectLoad();
            page_->setHtml(startingMessage_, startingUrl);
        }
    }
}

void BrowserWindow::layoutControls()
{
    const int width = widthOf(this);
    const int height = heightOf(this);
    // The toolbar and the address strip run along the top edge, as wide as the window; the find
    // bar, while it is open, lies between them.
    placeTwips(toolBar_, 0, 0, width, kToolBarHeight);
    int stripTop = kToolBarHeight;
    if (findBar_->isVisibleTo(this)) {
        const int findBarHeight = twipsFromPixels(findBar_->sizeHint().height());
        placeTwips(findBar_, 0, kToolBarHeight, width, findBarHeight);
        stripTop += findBarHeight;
    }
    placeTwips(addressStrip_, 0, stripTop, width, kStripHeight);
    placeTwips(exitButton_, width - kExitFromRight, kExitTop, kExitWidth, kExitHeight);
    exitButton_->raise();
    placeFindBandField(width);
    setWidth(addressBox_, width - 2 * kMargin);
    const int viewTop = topOf(addressStrip_) + heightOf(addressStrip_);
    view_->move(pixelsFromTwips(kMargin), pixelsFromTwips(viewTop));
    setWidth(view_, width - 2 * kMargin);
    setHeight(view_, height - viewTop - 2 * kMargin);
}

// As wide as it may be between the toolbar's last button and the Exit button, up to its own width;
// hidden where the window leaves too little room.
void BrowserWindow::placeFindBandField(int width)
{
    const QList<QAction*> buttons = toolBar_->actions();
    const QWidget* lastButton = buttons.isEmpty() ? nullptr : toolBar_->widgetForAction(buttons.last());
    const int buttonsEnd = lastButton != nullptr ? twipsFromPixels(lastButton->geometry().right()) : 0;
    const int right = width - kExitFromRight - kMargin;
    const int fieldWidth = std::min(kFindBandWidth, right - buttonsEnd - kMargin);
    findBandField_->setVisible(fieldWidth >= kFindBandLeast);
    placeTwips(findBandField_, right - fieldWidth, kExitTop, fieldWidth, kExitHeight);
    findBandField_->raise();
    findBandField_->placeList();
}

void BrowserWindow::handleButtonClick(const QString& key)
{
    // Opening the menu loads nothing.
    if (key == kBookmarksKey) {
        bookmarksMenu_->popup(bookmarksButton()->mapToGlobal(bookmarksButton()->rect().bottomLeft()));
        return;
    }
    busyTimer_->start();
    // The history is walked by position: the web view's own Back skips entries made without a
    // reader's gesture, such as a search result opened in the frame.
    QWebEngineHistory* history = view_->history();
    if (key == kBackKey && history->canGoBack()) {
        page_->leadToStep(history->backItem());
    } else if (key == kForwardKey && history->canGoForward()) {
        page_->leadToStep(history->forwardItem());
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
    // The page takes the top back from anywhere else (CataloguePage): no other address is shown.
    if (!CatalogueAddress::isCatalogueUrl(view_->url())) {
        return;
    }
    const QString location = view_->url().toString();
    const int known = addressBox_->findText(location, Qt::MatchExactly | Qt::MatchCaseSensitive);
    suppressAddressNavigation_ = true;
    if (known >= 0) {
        addressBox_->removeItem(known);
    }
    addressBox_->insertItem(0, location);
    addressBox_->setCurrentIndex(0);
    // Text the reader typed and left there goes too.
    addressBox_->setEditText(location);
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

void BrowserWindow::handleHistoryChosen(const QWebEngineHistoryItem& item)
{
    busyTimer_->start();
    page_->leadToStep(item);
}

void BrowserWindow::handleRecovering()
{
    page_->expectLoad();
    busyTimer_->start();
}

void BrowserWindow::handleReload()
{
    busyTimer_->start();
    page_->reloadShownPage();
}

void BrowserWindow::handleFocusAddress()
{
    addressBox_->setFocus(Qt::ShortcutFocusReason);
    addressBox_->lineEdit()->selectAll();
}

void BrowserWindow::handleFind()
{
    findBar_->open();
}

void BrowserWindow::handleCloseFind()
{
    findBar_->dismiss();
    view_->setFocus();
}

void BrowserWindow::handleFindBand()
{
    findBandField_->setFocus(Qt::ShortcutFocusReason);
    findBandField_->selectAll();
}

void BrowserWindow::handleContentChosen(const QUrl& page)
{
    busyTimer_->start();
    navigateIntoFrame(page, CataloguePage::contentFrameName());
    view_->setFocus();
}

// The menu belongs to the window, whose screen reader's view lists it while it is open.
void BrowserWindow::handlePageMenu(const QPoint& at)
{
    const QWebEngineContextMenuRequest* request = view_->lastContextMenuRequest();
    if (request == nullptr) {
        return;
    }
    const auto keysOf = [](const QString& key) {
        const auto button =
            std::ranges::find_if(kToolBarButtons, [&](const ToolBarButton& listed) { return listed.key == key; });
        return QKeySequence(button->keys);
    };
    const std::vector<WindowStep> steps{
        {tr("&Back"), keysOf(kBackKey), view_->history()->canGoBack(), [this] { handleButtonClick(kBackKey); }},
        {tr("&Forward"), keysOf(kForwardKey), view_->history()->canGoForward(),
         [this] { handleButtonClick(kForwardKey); }},
        {tr("&Reload"), QKeySequence(kReloadKey), true, [this] { handleReload(); }},
    };
    auto* menu = new PageMenu(page_, *request, steps, this);
    menu->popup(view_->mapToGlobal(at));
}

void BrowserWindow::handleBookmarkPage()
{
    // Only a page of the catalogue comes back under its address; the engine's error page for a page
    // that failed to load, shown in the frame, is none.
    const std::optional<ShownPage> shown = page_->shownContentPage();
    if (!shown || !CatalogueAddress::isCatalogueUrl(shown->address)) {
        return;
    }
    // The next search writes another page under the same address.
    if (isResultPage(shown->address)) {
        showBookmarkSign(tr("Search results are not bookmarked: the next search writes over them."));
        return;
    }
    // Shown in the place of a page the catalogue does not hold, the page is the program's own.
    if (!bookmarksMenu_->pageExists(shown->address)) {
        showBookmarkSign(tr("The catalogue has no such page to bookmark."));
        return;
    }
    // A band's section goes by the band, a page by its title.
    const QString title = !shown->section.isEmpty() ? shown->section
                        : !shown->title.isEmpty()   ? shown->title
                                                    : shown->address.toString();
    const BookmarksMenu::Bookmarked bookmarked = bookmarksMenu_->bookmark(shown->address, title);
    showBookmarkSign(
        (bookmarked.isNew ? tr("Bookmarked: %1") : tr("Already bookmarked: %1")).arg(bookmarked.bookmark.title));
}

// Told where the bookmarks are, under their button, for a while or until the mouse moves.
void BrowserWindow::showBookmarkSign(const QString& text)
{
    QToolButton* button = bookmarksButton();
    QToolTip::showText(button->mapToGlobal(button->rect().bottomLeft()), plainToolTip(text), button);
}

void BrowserWindow::handlePrint()
{
    pagePrinter_->openPrintDialog();
}

void BrowserWindow::handleWheelZoom(const QWheelEvent* wheel)
{
    wheelZoom_ += wheel->angleDelta().y();
    for (; wheelZoom_ >= kWheelNotch; wheelZoom_ -= kWheelNotch) {
        setZoom(ZoomSteps::larger(zoom_));
    }
    for (; wheelZoom_ <= -kWheelNotch; wheelZoom_ += kWheelNotch) {
        setZoom(ZoomSteps::smaller(zoom_));
    }
}

void BrowserWindow::showPlainToolTip(const QPoint& at)
{
    const QString text = view_->toolTip();
    if (text.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // A page's title may run long: it breaks into lines, as a browser's tip does.
    QToolTip::showText(at, plainToolTip(text, Qt::WhiteSpaceNormal), view_);
}

void BrowserWindow::setZoom(float zoom)
{
    zoom_ = ZoomSteps::bounded(zoom);
    view_->setZoomFactor(zoom_);
}

void BrowserWindow::navigate(const QString& address)
{
    const QUrl url = addresses_.urlFor(address);
    if (!url.isValid() || url.isEmpty()) {
        return;
    }
    // The web view shows the catalogue and nothing else; an address outside it goes where the
    // reader asked, to the desktop's own program for it.
    if (!CatalogueAddress::isCatalogueUrl(url)) {
        openOnDesktop(url);
        return;
    }
    page_->leadTo(url);
}

void BrowserWindow::navigateIntoFrame(const QUrl& url, const QString& frameName)
{
    if (frameName == CataloguePage::contentFrameName()) {
        page_->expectContent(url);
    }
    // Without the frame (the reader has left the frameset), the result replaces the whole page.
    page_->runJavaScript(frameNavigationScript(url, frameName), QWebEngineScript::ApplicationWorld,
                         [page = QPointer<CataloguePage>(page_), url](const QVariant& frameFound) {
                             // A page that goes answers nothing, and is no longer looked at: as it
                             // goes, it is a CataloguePage no more.
                             if (frameFound.typeId() == QMetaType::Bool && !frameFound.toBool() && page) {
                                 page->leadTo(url);
                             }
                         });
}

void BrowserWindow::showBusyCaption(bool busy)
{
    setWindowTitle(busy ? kWorkingCaption : productName());
}

} // namespace morvane
