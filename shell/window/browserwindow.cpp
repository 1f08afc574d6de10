#include "shell/window/browserwindow.h"

#include "engine/run/searchrun.h"
#include "engine/version.h"
#include "shell/bookmarks/bookmarksmenu.h"
#include "shell/bookmarks/bookmarkstore.h"
#include "shell/darkpages/darkpages.h"
#include "shell/printing/pageprinter.h"
#include "shell/productname.h"
#include "shell/web/catalogueaddress.h"
#include "shell/web/cataloguefolder.h"
#include "shell/web/cataloguepage.h"
#include "shell/web/keptresultpages.h"
#include "shell/web/pagedialogs.h"
#include "shell/widgets/plaintext.h"
#include "shell/window/addressbox.h"
#include "shell/window/findbandfield.h"
#include "shell/window/findbar.h"
#include "shell/window/historymenu.h"
#include "shell/window/keyslist.h"
#include "shell/window/pagemenu.h"
#include "shell/window/pageview.h"
#include "shell/window/screenfit.h"
#include "shell/window/shellpictures.h"
#include "shell/window/windowdesign.h"
#include "shell/window/windowground.h"
#include "shell/window/windowkeysfirst.h"
#include "shell/window/zoomsteps.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QShortcut>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWindow>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <utility>

namespace morvane {

using namespace design;

namespace {

// The pictures of the toolbar's buttons: the desktop's icon theme's, else the style's or our own.

QIcon backPicture(const QStyle* style)
{
    return QIcon::fromTheme(QStringLiteral("go-previous"), style->standardIcon(QStyle::SP_ArrowBack));
}

QIcon forwardPicture(const QStyle* style)
{
    return QIcon::fromTheme(QStringLiteral("go-next"), style->standardIcon(QStyle::SP_ArrowForward));
}

QIcon searchPicture(const QStyle* style)
{
    return QIcon::fromTheme(QStringLiteral("edit-find"), style->standardIcon(QStyle::SP_FileDialogContentsView));
}

// The style's home picture is a folder, the one of the reader's home folder.
QIcon homePicture(const QStyle*)
{
    return QIcon::fromTheme(QStringLiteral("go-home"), housePicture());
}

// The style has no picture of one.
QIcon bookmarksPicture(const QStyle*)
{
    return QIcon::fromTheme(QStringLiteral("user-bookmarks"), bookmarkPicture());
}

QIcon windowMenuPicture(const QStyle*)
{
    return QIcon::fromTheme(QStringLiteral("open-menu"), menuPicture());
}

const QString kWorkingCaption = QStringLiteral("Working...");

// What a window the desktop places leaves of the screen for the frame it puts round it, in pixels.
constexpr QMargins kRoomForTheFrame(20, 20, 20, 20);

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

} // namespace

// One thing the reader asks of the window: by its keys, and by its button where it has one.
struct BrowserWindow::Command {
    const char* name;                      // its action's name; on the toolbar, its caption and tool tip
    QList<QKeyCombination> keys;           // the keys that do it, the first the one told
    QIcon (*picture)(const QStyle* style); // its button's; nullptr: it has no button
    Handler handle;
    MenuGroup menuGroup = MenuGroup::None; // where the window's menu lists it, in the table's order
    const char* menuCaption = nullptr;     // its entry there (UTF-8), with the letter that chooses it
};

// Everything the reader can ask of the window by a button or a key: the toolbar's buttons first, in
// their order, then the window's other keys. The buttons, what the tool tips and screen readers tell
// of them, the shortcuts, the steps the page's menu offers, the window's menu and the list of its keys
// are all made from this one table.
std::span<const BrowserWindow::Command> BrowserWindow::commands()
{
    static const std::array table{
        Command{"Back", {Qt::ALT | Qt::Key_Left}, &backPicture, &BrowserWindow::handleBack},
        Command{"Forward", {Qt::ALT | Qt::Key_Right}, &forwardPicture, &BrowserWindow::handleForward},
        Command{"Search", {Qt::CTRL | Qt::Key_K}, &searchPicture, &BrowserWindow::handleSearch},
        Command{"Home", {Qt::ALT | Qt::Key_Home}, &homePicture, &BrowserWindow::handleHome},
        // Its key opens the menu, so the keyboard reaches the bookmarks too.
        Command{"Bookmarks", {Qt::CTRL | Qt::SHIFT | Qt::Key_O}, &bookmarksPicture, &BrowserWindow::handleBookmarks},
        // F10 opens a desktop program's menu.
        Command{"Menu", {Qt::Key_F10}, &windowMenuPicture, &BrowserWindow::handleMenu},
        Command{"Address", {Qt::CTRL | Qt::Key_L}, nullptr, &BrowserWindow::handleFocusAddress},
        Command{"Reload", {Qt::Key_F5}, nullptr, &BrowserWindow::handleReload},
        Command{"Find", {Qt::CTRL | Qt::Key_F}, nullptr, &BrowserWindow::handleFind},
        Command{"Find a band", {Qt::CTRL | Qt::Key_B}, nullptr, &BrowserWindow::handleFindBand},
        Command{"Bookmark page", {Qt::CTRL | Qt::Key_D}, nullptr, &BrowserWindow::handleBookmarkPage},
        Command{"Print", {Qt::CTRL | Qt::Key_P}, nullptr, &BrowserWindow::handlePrint, MenuGroup::Page, "&Print…"},
        // Ctrl+= is Ctrl++ without Shift on most keyboards.
        Command{"Zoom in",
                {Qt::CTRL | Qt::Key_Equal, Qt::CTRL | Qt::Key_Plus},
                nullptr,
                &BrowserWindow::handleZoomIn,
                MenuGroup::View,
                "Zoom &In"},
        Command{"Zoom out",
                {Qt::CTRL | Qt::Key_Minus},
                nullptr,
                &BrowserWindow::handleZoomOut,
                MenuGroup::View,
                "Zoom &Out"},
        Command{"Normal size",
                {Qt::CTRL | Qt::Key_0},
                nullptr,
                &BrowserWindow::handleZoomReset,
                MenuGroup::View,
                "&Reset Zoom"},
        Command{"New tab", {Qt::CTRL | Qt::Key_T}, nullptr, &BrowserWindow::handleNewTab, MenuGroup::Open, "New &Tab"},
        Command{"Close tab", {Qt::CTRL | Qt::Key_W, Qt::CTRL | Qt::Key_F4}, nullptr, &BrowserWindow::handleCloseTab},
        Command{
            "Next tab", {Qt::CTRL | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageDown}, nullptr, &BrowserWindow::handleNextTab},
        Command{"Previous tab",
                {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, Qt::CTRL | Qt::Key_PageUp},
                nullptr,
                &BrowserWindow::handlePreviousTab},
        // Each key shows the tab of its number.
        Command{"Tab 1 to 9",
                {Qt::CTRL | Qt::Key_1, Qt::CTRL | Qt::Key_2, Qt::CTRL | Qt::Key_3, Qt::CTRL | Qt::Key_4,
                 Qt::CTRL | Qt::Key_5, Qt::CTRL | Qt::Key_6, Qt::CTRL | Qt::Key_7, Qt::CTRL | Qt::Key_8,
                 Qt::CTRL | Qt::Key_9},
                nullptr,
                &BrowserWindow::handleTabByNumber},
        Command{"Open catalogue folder",
                {Qt::CTRL | Qt::Key_O},
                nullptr,
                &BrowserWindow::handleOpenCatalogue,
                MenuGroup::Open,
                "&Open Catalogue Folder…"},
        Command{
            "Full screen", {Qt::Key_F11}, nullptr, &BrowserWindow::handleFullScreen, MenuGroup::View, "&Full Screen"},
        Command{"Keyboard shortcuts",
                {Qt::Key_F1},
                nullptr,
                &BrowserWindow::handleKeyboardShortcuts,
                MenuGroup::Help,
                "&Keyboard Shortcuts"},
        Command{"About", {}, nullptr, &BrowserWindow::handleAbout, MenuGroup::Help, "&About Morvane"},
        Command{"Quit", {Qt::CTRL | Qt::Key_Q}, nullptr, &BrowserWindow::handleQuit, MenuGroup::Program, "&Quit"},
    };
    return table;
}

BrowserWindow::BrowserWindow(QWebEngineProfile& profile, const CatalogueAddress& addresses, BrowserActions actions,
                             DarkPages& darkPages, QWidget* parent)
    : QWidget(parent),
      profile_(profile),
      addresses_(addresses),
      actions_(std::move(actions)),
      darkPages_(darkPages)
{
    setObjectName(QStringLiteral("frmBrowser"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(productName());
    createToolBar();
    createAddressBox();
    createTabBar();
    addTab(ZoomSteps::kNormal);
    createDarkPages();
    createExitButton();
    createTimers();
    setUpHistoryButtons();
    createBookmarksMenu();
    createWindowMenu();
    createFindBandField();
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
    return *pageView_;
}

void BrowserWindow::showResult(const QString& resultPage, const QString& searchText, const QString& scope)
{
    busyTimer_->start();
    // The copy stays while the next search writes over the page, for Back, Forward and bookmarks.
    const std::optional<QUrl> kept = actions_.keepResult ? actions_.keepResult(resultPage) : std::nullopt;
    const QUrl result = kept.value_or(addresses_.urlFor(resultPage));
    // Every result page has the same title; printed or bookmarked, it is named after its search.
    QStringList name{tr("Search results")};
    if (!scope.isEmpty()) {
        name.append(scope);
    }
    name.append(searchText);
    resultNames_.insert(result, name.join(QStringLiteral(" - ")));
    currentTab().printer->nameResult(result, resultNames_.value(result));
    pageView_->showResult(result, searchText);
    show();
    raise();
    activateWindow();
    busyTimer_->stop();
}

void BrowserWindow::printPage(QPrinter& printer)
{
    currentTab().printer->print(printer);
}

// Watches the native window only, for its first exposure.
bool BrowserWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
        handleFirstExposure();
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
    if (event->type() == QEvent::WindowStateChange) {
        actionFor(&BrowserWindow::handleFullScreen)->setChecked(isFullScreen());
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
    for (const Tab& tab : tabs_) {
        tab.view->cataloguePage()->dialogs().end();
    }
    event->accept();
    WindowSettings().saveBrowserWindow(stateToSave());
    actions_.endProgram();
}

void BrowserWindow::createToolBar()
{
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("tbToolBar"));
    toolBar_->setIconSize(QSize(24, 24));
    for (const Command& command : commands()) {
        const QString name = QLatin1String(command.name);
        QAction* action = command.picture != nullptr ? toolBar_->addAction(name) : new QAction(name, this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, command.handle);
        commandActions_.append(action);
        if (command.picture != nullptr) {
            // The tool tip is the button's name, as the window's design has it; a screen reader tells
            // the keys that press the button with its name.
            action->setToolTip(name);
            toolBar_->widgetForAction(action)->setAccessibleDescription(
                QKeySequence(command.keys.first()).toString(QKeySequence::NativeText));
        }
    }
    drawToolBarPictures();
}

void BrowserWindow::drawToolBarPictures()
{
    for (qsizetype row = 0; row < commandActions_.size(); ++row) {
        const Command& command = commands()[static_cast<std::size_t>(row)];
        if (command.picture != nullptr) {
            commandActions_[row]->setIcon(command.picture(style()));
        }
    }
}

void BrowserWindow::createAddressBox()
{
    addressBox_ = new AddressBox(this);
    connect(addressBox_, &AddressBox::addressChosen, this, &BrowserWindow::handleAddressChosen);
}

void BrowserWindow::createTabBar()
{
    tabBar_ = new QTabBar(this);
    tabBar_->setObjectName(QStringLiteral("tabPages"));
    tabBar_->setAccessibleName(tr("Tabs"));
    tabBar_->setDocumentMode(true);
    tabBar_->setExpanding(false);
    tabBar_->setTabsClosable(true);
    tabBar_->setElideMode(Qt::ElideRight);
    tabBar_->setUsesScrollButtons(true);
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->hide();
    connect(tabBar_, &QTabBar::currentChanged, this, &BrowserWindow::handleTabShown);
    connect(tabBar_, &QTabBar::tabCloseRequested, this, &BrowserWindow::closeTab);
}

// A new tab at the end of the tab bar, behind the one in front; the first one is in front.
PageView* BrowserWindow::addTab(float zoom)
{
    auto* view = new PageView(profile_, addresses_, darkPages_, this);
    view->setZoom(zoom);
    Tab tab{view, nullptr, nullptr, nullptr, nullptr};
    createTabParts(tab);
    tabs_.push_back(tab);
    if (pageView_ == nullptr) {
        pageView_ = view;
    } else {
        view->hide();
    }
    connectPageView(view);
    tabBar_->addTab(QString());
    showTabTitle(view);
    showTabBarAsNeeded();
    return view;
}

// What the view tells reaches the window while its tab is in front.
void BrowserWindow::connectPageView(PageView* view)
{
    const auto inFront = [this, view](auto handle) {
        return [this, view, handle](auto... arguments) {
            if (view == pageView_) {
                handle(arguments...);
            }
        };
    };
    connect(view, &QWebEngineView::loadFinished, this, inFront([this](bool) { handleLoadFinished(); }));
    connect(view, &PageView::busyChanged, this, inFront([this](bool busy) { handleBusyChanged(busy); }));
    connect(view, &PageView::recovering, this, inFront([this] { busyTimer_->start(); }));
    // The find bar lies between the toolbar and the address box while it is open.
    connect(view->findBar(), &FindBar::openedOrDismissed, this, inFront([this] { layoutControls(); }));
    connect(view, &QWebEngineView::printRequested, this, inFront([this] {
                // A page's own request is one of its dialogs; while a print is under way it would open none.
                if (!currentTab().printer->isBusy() && pageView_->cataloguePage()->dialogs().mayPrint()) {
                    handlePrint();
                }
            }));
    // The page's context menu offers the window's own steps.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, &BrowserWindow::handlePageMenu);
    connect(view->cataloguePage(), &CataloguePage::newTabAsked, this, &BrowserWindow::handleNewTabAsked);
    connect(view, &QWebEngineView::titleChanged, this, [this, view] { showTabTitle(view); });
    connect(view->cataloguePage(), &CataloguePage::frameLoaded, this, [this, view] { showTabTitle(view); });
}

void BrowserWindow::createTabParts(Tab& tab)
{
    const auto historyMenu = [this, &tab](HistoryMenu::Direction direction) {
        return new HistoryMenu(
            direction, tab.view->cataloguePage(),
            [this](const QWebEngineHistoryItem& item) { handleHistoryChosen(item); }, this);
    };
    tab.backMenu = historyMenu(HistoryMenu::Direction::Back);
    tab.forwardMenu = historyMenu(HistoryMenu::Direction::Forward);
    tab.printer = new PagePrinter(tab.view->cataloguePage(), this);
    connect(tab.printer, &PagePrinter::finished, this, &BrowserWindow::printFinished);
    tab.keysFirst = new WindowKeysFirst(*this, *tab.view);
}

void BrowserWindow::createDarkPages()
{
    addAction(darkPages_.action());
    connect(&darkPages_, &DarkPages::toggled, this, [this] { setWindowGround(*this, darkPages_.pageGround()); });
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

// The buttons' drop-down lists are those of the tab in front.
void BrowserWindow::setUpHistoryButtons()
{
    for (const Handler handler : {&BrowserWindow::handleBack, &BrowserWindow::handleForward}) {
        QToolButton* button = buttonFor(handler);
        button->setMenu(handler == &BrowserWindow::handleBack ? currentTab().backMenu : currentTab().forwardMenu);
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

void BrowserWindow::createBookmarksMenu()
{
    bookmarksMenu_ = new BookmarksMenu(addresses_, BookmarkStore::defaultFile(), this);
    QToolButton* button = buttonFor(&BrowserWindow::handleBookmarks);
    button->setMenu(bookmarksMenu_);
    button->setPopupMode(QToolButton::InstantPopup);
    connect(bookmarksMenu_, &BookmarksMenu::bookmarkChosen, this, &BrowserWindow::handleContentChosen);
}

void BrowserWindow::createWindowMenu()
{
    windowMenu_ = new QMenu(this);
    windowMenu_->setObjectName(QStringLiteral("mnuWindow"));
    recentMenu_ = new QMenu(tr("Open &Recent"), windowMenu_);
    recentMenu_->setObjectName(QStringLiteral("mnuRecentCatalogues"));
    actionFor(&BrowserWindow::handleFullScreen)->setCheckable(true);
    QToolButton* button = buttonFor(&BrowserWindow::handleMenu);
    button->setMenu(windowMenu_);
    button->setPopupMode(QToolButton::InstantPopup);
    // The zoom and the recent catalogues are told as they are when the menu opens.
    connect(windowMenu_, &QMenu::aboutToShow, this, &BrowserWindow::fillWindowMenu);
    fillWindowMenu();
}

// The rows of the table that have a place in the menu, group by group; after the catalogues, those
// opened last, and after the view's entries, Dark Pages, whose toggle the whole program shares.
void BrowserWindow::fillWindowMenu()
{
    windowMenu_->clear();
    for (const MenuGroup group :
         {MenuGroup::Open, MenuGroup::Page, MenuGroup::View, MenuGroup::Help, MenuGroup::Program}) {
        if (!windowMenu_->isEmpty()) {
            windowMenu_->addSeparator();
        }
        for (qsizetype row = 0; row < commandActions_.size(); ++row) {
            const Command& command = commands()[static_cast<std::size_t>(row)];
            if (command.menuGroup != group) {
                continue;
            }
            QString caption = QString::fromUtf8(command.menuCaption);
            if (command.handle == &BrowserWindow::handleZoomReset) {
                caption += QStringLiteral(" (%1%)").arg(qRound(pageView_->zoom() * 100));
            }
            // What follows a tab is shown in the column of the entries' keys.
            const QKeySequence keys = keysOf(command.handle);
            if (!keys.isEmpty()) {
                caption += QLatin1Char('\t') + keys.toString(QKeySequence::NativeText);
            }
            commandActions_[row]->setText(caption);
            windowMenu_->addAction(commandActions_[row]);
        }
        if (group == MenuGroup::Open) {
            fillRecentCataloguesMenu();
            windowMenu_->addMenu(recentMenu_);
        }
        if (group == MenuGroup::View) {
            windowMenu_->addAction(darkPages_.action());
        }
    }
}

// The catalogues opened last but the one shown.
void BrowserWindow::fillRecentCataloguesMenu()
{
    recentMenu_->clear();
    for (const QString& folder : WindowSettings().loadRecentCatalogues()) {
        if (folder != addresses_.dataFolder()) {
            recentMenu_->addAction(plainMenuText(folder), this, [this, folder] { openCatalogue(folder); });
        }
    }
    recentMenu_->setEnabled(!recentMenu_->isEmpty());
}

void BrowserWindow::createFindBandField()
{
    findBandField_ = new FindBandField(addresses_.dataFolder(), this);
    connect(findBandField_, &FindBandField::bandChosen, this, &BrowserWindow::handleContentChosen);
}

// Each key of a command triggers its action, which does the command; the action's data tells
// which of its keys it was.
void BrowserWindow::createShortcuts()
{
    for (qsizetype row = 0; row < commandActions_.size(); ++row) {
        for (const QKeyCombination keys : commands()[static_cast<std::size_t>(row)].keys) {
            auto* shortcut = new QShortcut(QKeySequence(keys), this);
            connect(shortcut, &QShortcut::activated, commandActions_[row], [action = commandActions_[row], keys] {
                action->setData(QVariant::fromValue(keys));
                action->trigger();
            });
        }
    }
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
    order << findBandField_ << exitButton_ << pageView_->findBar()->keyboardStops() << addressBox_->keyboardStops()
          << pageView_;
    for (qsizetype i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}

void BrowserWindow::nameForScreenReaders()
{
    PageMenu::listInWindowsOf(staticMetaObject);
    // Buttons, labels and the window are named by their captions; the toolbar has none.
    toolBar_->setAccessibleName(tr("Toolbar"));
    // As the toolbar's buttons do, the field tells the keys that reach it.
    findBandField_->setAccessibleDescription(keysOf(&BrowserWindow::handleFindBand).toString(QKeySequence::NativeText));
    if (auto* more = toolBar_->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("More buttons"));
    }
}

qsizetype BrowserWindow::rowOf(Handler handler)
{
    return std::ranges::find(commands(), handler, &Command::handle) - commands().begin();
}

QKeySequence BrowserWindow::keysOf(Handler handler)
{
    const QList<QKeyCombination>& keys = commands()[static_cast<std::size_t>(rowOf(handler))].keys;
    return keys.isEmpty() ? QKeySequence() : QKeySequence(keys.first());
}

QAction* BrowserWindow::actionFor(Handler handler) const
{
    return commandActions_[rowOf(handler)];
}

QToolButton* BrowserWindow::buttonFor(Handler handler) const
{
    return qobject_cast<QToolButton*>(toolBar_->widgetForAction(actionFor(handler)));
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
    pageView_->setZoom(saved.zoom);
    // The tabs' addresses would lead into any catalogue alike: they come back on their own only.
    if (!saved.tabsCatalogue.isEmpty()
        && CatalogueAddress(saved.tabsCatalogue).realDataFolder() == addresses_.realDataFolder()) {
        tabsToRestore_ = saved.tabs;
        tabToShow_ = saved.currentTab;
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
    state.zoom = pageView_->zoom();
    state.tabs = tabsToSave();
    state.currentTab = tabBar_->currentIndex();
    state.tabsCatalogue = addresses_.realDataFolder();
    return state;
}

// One tab is the window as it always was, and opens on the start page.
std::vector<SavedTab> BrowserWindow::tabsToSave() const
{
    std::vector<SavedTab> saved;
    if (tabs_.size() < 2) {
        return saved;
    }
    for (const Tab& tab : tabs_) {
        const QUrl top = tab.view->url();
        const QUrl content = tab.view->cataloguePage()->contentAddress().value_or(QUrl());
        if (CatalogueAddress::isCatalogueUrl(top)) {
            saved.push_back(SavedTab{top, CatalogueAddress::isCatalogueUrl(content) ? content : QUrl()});
        }
    }
    return saved;
}

// The settings may hold any address: only the catalogue's come back.
void BrowserWindow::restoreTabs()
{
    bool first = true;
    for (const SavedTab& saved : tabsToRestore_) {
        if (!CatalogueAddress::isCatalogueUrl(saved.top)) {
            continue;
        }
        PageView* view = first ? pageView_ : addTab(pageView_->zoom());
        first = false;
        if (CatalogueAddress::isCatalogueUrl(saved.content)) {
            view->openWithContent(saved.top, saved.content);
        } else {
            view->open(saved.top.toString(QUrl::FullyEncoded));
        }
    }
    showTab(std::clamp(tabToShow_, 0, static_cast<int>(tabs_.size()) - 1));
}

void BrowserWindow::handleLoad()
{
    toolBar_->repaint();
    layoutControls();
    splashTimer_->start();
    if (!startingAddress_.isEmpty()) {
        // The box names every location by its address in the catalogue, the first one too.
        const QUrl startingUrl = addresses_.urlFor(startingAddress_);
        addressBox_->showFirst(startingUrl.isEmpty() ? startingAddress_ : startingUrl.toString());
        busyTimer_->start();
        if (startingMessage_.isEmpty() && tabsToRestore_.size() >= 2) {
            restoreTabs();
        } else if (startingMessage_.isEmpty()) {
            pageView_->open(startingAddress_);
        } else {
            pageView_->showMessage(startingMessage_, startingUrl);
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
    FindBar* findBar = pageView_->findBar();
    if (findBar->isVisibleTo(this)) {
        const int findBarHeight = twipsFromPixels(findBar->sizeHint().height());
        placeTwips(findBar, 0, kToolBarHeight, width, findBarHeight);
        stripTop += findBarHeight;
    }
    addressBox_->placeAt(stripTop, width);
    placeTwips(exitButton_, width - kExitFromRight, kExitTop, kExitWidth, kExitHeight);
    exitButton_->raise();
    placeFindBandField(width);
    int viewTop = topOf(addressBox_) + heightOf(addressBox_);
    if (tabBar_->isVisibleTo(this)) {
        const int tabBarHeight = twipsFromPixels(tabBar_->sizeHint().height());
        placeTwips(tabBar_, kMargin, viewTop, width - 2 * kMargin, tabBarHeight);
        viewTop += tabBarHeight;
    }
    pageView_->move(pixelsFromTwips(kMargin), pixelsFromTwips(viewTop));
    setWidth(pageView_, width - 2 * kMargin);
    setHeight(pageView_, height - viewTop - 2 * kMargin);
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

void BrowserWindow::handleBack()
{
    busyTimer_->start();
    pageView_->goBack();
}

void BrowserWindow::handleForward()
{
    busyTimer_->start();
    pageView_->goForward();
}

void BrowserWindow::handleSearch()
{
    busyTimer_->start();
    actions_.openSearch();
}

void BrowserWindow::handleHome()
{
    busyTimer_->start();
    pageView_->open(startingAddress_);
}

// Opening the menu loads nothing.
void BrowserWindow::handleBookmarks()
{
    QToolButton* button = buttonFor(&BrowserWindow::handleBookmarks);
    bookmarksMenu_->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void BrowserWindow::handleFocusAddress()
{
    addressBox_->takeKeyboard();
}

void BrowserWindow::handleReload()
{
    busyTimer_->start();
    pageView_->reload();
}

void BrowserWindow::handleFind()
{
    pageView_->openFindBar();
}

void BrowserWindow::handleFindBand()
{
    findBandField_->setFocus(Qt::ShortcutFocusReason);
    findBandField_->selectAll();
}

void BrowserWindow::handleBookmarkPage()
{
    // Only a page of the catalogue comes back under its address; the engine's error page for a page
    // that failed to load, shown in the frame, is none.
    const std::optional<ShownPage> shown = pageView_->cataloguePage()->shownContentPage();
    if (!shown || !CatalogueAddress::isCatalogueUrl(shown->address)) {
        return;
    }
    // The next search writes another page under the result page's address; an earlier search's
    // kept page stays under its own.
    const bool keptResult = keptResultNumber(shown->address).has_value();
    if (isResultPage(shown->address) && !keptResult) {
        showBookmarkSign(tr("Search results are not bookmarked: the next search writes over them."));
        return;
    }
    // Shown in the place of a page the catalogue does not hold, the page is the program's own.
    if (!bookmarksMenu_->pageExists(shown->address)) {
        showBookmarkSign(tr("The catalogue has no such page to bookmark."));
        return;
    }
    // A band's section goes by the band, a page by its title.
    const QUrl page = shown->address.adjusted(QUrl::RemoveFragment);
    const QString title = keptResult                ? resultNames_.value(page, tr("Search results"))
                        : !shown->section.isEmpty() ? shown->section
                        : !shown->title.isEmpty()   ? shown->title
                                                    : shown->address.toString();
    const BookmarksMenu::Bookmarked bookmarked = bookmarksMenu_->bookmark(shown->address, title);
    showBookmarkSign(
        (bookmarked.isNew ? tr("Bookmarked: %1") : tr("Already bookmarked: %1")).arg(bookmarked.bookmark.title));
}

void BrowserWindow::handlePrint()
{
    currentTab().printer->openPrintDialog();
}

void BrowserWindow::handleZoomIn()
{
    pageView_->zoomIn();
}

void BrowserWindow::handleZoomOut()
{
    pageView_->zoomOut();
}

void BrowserWindow::handleZoomReset()
{
    pageView_->setZoom(ZoomSteps::kNormal);
}

void BrowserWindow::handleNewTab()
{
    PageView* view = addTab(pageView_->zoom());
    if (startingMessage_.isEmpty()) {
        view->open(startingAddress_);
    } else {
        view->showMessage(startingMessage_, addresses_.urlFor(startingAddress_));
    }
    showTab(static_cast<int>(tabs_.size()) - 1);
}

void BrowserWindow::handleCloseTab()
{
    closeTab(tabBar_->currentIndex());
}

void BrowserWindow::handleNextTab()
{
    const int count = static_cast<int>(tabs_.size());
    showTab((tabBar_->currentIndex() + 1) % count);
}

void BrowserWindow::handlePreviousTab()
{
    const int count = static_cast<int>(tabs_.size());
    showTab((tabBar_->currentIndex() + count - 1) % count);
}

// Ctrl+1 shows the first tab, Ctrl+9 the ninth, where there are so many.
void BrowserWindow::handleTabByNumber()
{
    const QVariant pressed = actionFor(&BrowserWindow::handleTabByNumber)->data();
    if (!pressed.canConvert<QKeyCombination>()) {
        return;
    }
    const int index = pressed.value<QKeyCombination>().key() - Qt::Key_1;
    if (index >= 0 && index < static_cast<int>(tabs_.size())) {
        showTab(index);
    }
}

int BrowserWindow::indexOf(const PageView* view) const
{
    const auto found = std::ranges::find(tabs_, view, &Tab::view);
    return found == tabs_.end() ? -1 : static_cast<int>(found - tabs_.begin());
}

const BrowserWindow::Tab& BrowserWindow::currentTab() const
{
    return tabs_[static_cast<std::size_t>(indexOf(pageView_))];
}

void BrowserWindow::showTab(int index)
{
    tabBar_->setCurrentIndex(index);
}

// The last tab stays: the window is never without a page.
void BrowserWindow::closeTab(int index)
{
    if (tabs_.size() < 2 || index < 0 || index >= static_cast<int>(tabs_.size())) {
        return;
    }
    const Tab closing = tabs_[static_cast<std::size_t>(index)];
    closing.view->cataloguePage()->dialogs().end();
    if (closing.view == pageView_) {
        closing.view->findBar()->hide();
        closing.view->hide();
        pageView_ = nullptr;
    }
    tabs_.erase(tabs_.begin() + index);
    tabBar_->removeTab(index);
    handleTabShown(tabBar_->currentIndex());
    delete closing.keysFirst;
    delete closing.backMenu;
    delete closing.forwardMenu;
    // The tab may be closing from within a handler of its own view.
    closing.printer->deleteLater();
    closing.view->deleteLater();
    showTabBarAsNeeded();
}

// The tab in front takes the window's page place, its find bar's place, the Back and Forward
// buttons' lists and the keyboard; the one behind keeps its find bar for when it comes back.
void BrowserWindow::handleTabShown(int index)
{
    if (index < 0 || index >= static_cast<int>(tabs_.size())
        || tabs_[static_cast<std::size_t>(index)].view == pageView_) {
        return;
    }
    if (pageView_ != nullptr) {
        Tab& behind = tabs_[static_cast<std::size_t>(indexOf(pageView_))];
        behind.findBarOpen = !behind.view->findBar()->isHidden();
        behind.view->findBar()->hide();
        behind.view->hide();
    }
    const Tab& shown = tabs_[static_cast<std::size_t>(index)];
    pageView_ = shown.view;
    setUpHistoryButtons();
    pageView_->show();
    pageView_->findBar()->setVisible(shown.findBarOpen);
    layoutControls();
    arrangeTabOrder();
    showLocation();
    handleBusyTick();
    if (pageView_->isBusy()) {
        busyTimer_->start();
    }
    if (isActiveWindow()) {
        pageView_->setFocus();
    }
}

void BrowserWindow::handleNewTabAsked(const QUrl& link, bool inContentFrame)
{
    if (auto* page = qobject_cast<CataloguePage*>(sender())) {
        const auto from = std::ranges::find(tabs_, page, [](const Tab& tab) { return tab.view->cataloguePage(); });
        if (from != tabs_.end()) {
            openInNewTab(*from->view, link, inContentFrame);
        }
    }
}

// A link of the content frame opens in the page around it, the frameset, as it would have in
// the tab it comes from; any other link opens as a page of its own. The tab opens behind the one
// in front, at its zoom.
void BrowserWindow::openInNewTab(const PageView& from, const QUrl& link, bool inContentFrame)
{
    const QUrl top = from.url();
    PageView* view = addTab(from.zoom());
    if (inContentFrame && CatalogueAddress::isCatalogueUrl(top)) {
        view->openWithContent(top, link);
    } else {
        view->open(link.toString(QUrl::FullyEncoded));
    }
}

// A tab is named by the document its content frame shows, a search's result by its search, else
// by its page.
void BrowserWindow::showTabTitle(PageView* view)
{
    const int index = indexOf(view);
    if (index < 0) {
        return;
    }
    const std::optional<ShownPage> shown = view->cataloguePage()->shownContentPage();
    const QUrl content = shown ? shown->address.adjusted(QUrl::RemoveFragment) : QUrl();
    QString title = resultNames_.contains(content)   ? resultNames_.value(content)
                  : isResultPage(content)            ? tr("Search results")
                  : shown && !shown->title.isEmpty() ? shown->title
                                                     : view->title();
    if (title.isEmpty()) {
        title = view->url().toString();
    }
    tabBar_->setTabText(index, plainMenuText(title));
    tabBar_->setTabToolTip(index, plainToolTip(title));
}

void BrowserWindow::showTabBarAsNeeded()
{
    const bool needed = tabs_.size() >= 2;
    if (tabBar_->isVisibleTo(this) != needed) {
        tabBar_->setVisible(needed);
        if (pageView_ != nullptr) {
            layoutControls();
        }
    }
}

void BrowserWindow::handleMenu()
{
    QToolButton* button = buttonFor(&BrowserWindow::handleMenu);
    windowMenu_->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void BrowserWindow::handleOpenCatalogue()
{
    const QString folder =
        QFileDialog::getExistingDirectory(this, tr("Open Catalogue Folder"), addresses_.dataFolder());
    if (!folder.isEmpty()) {
        openCatalogue(folder);
    }
}

// The full screen is left as it was entered: a maximized window is maximized again.
void BrowserWindow::handleFullScreen()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

// Each of the table's keys, and those of the window's other actions (Dark Pages).
void BrowserWindow::handleKeyboardShortcuts()
{
    if (keysList_) {
        keysList_->raise();
        keysList_->activateWindow();
        return;
    }
    std::vector<KeyUse> uses;
    for (const Command& command : commands()) {
        QStringList keys;
        for (const QKeyCombination combination : command.keys) {
            keys.append(QKeySequence(combination).toString(QKeySequence::NativeText));
        }
        if (!keys.isEmpty()) {
            uses.push_back(KeyUse{QLatin1String(command.name), keys});
        }
    }
    for (const QAction* action : actions()) {
        if (!action->shortcut().isEmpty()) {
            uses.push_back(KeyUse{QString(action->text()).remove(QLatin1Char('&')),
                                  {action->shortcut().toString(QKeySequence::NativeText)}});
        }
    }
    keysList_ = new KeysList(uses, this);
    keysList_->setAttribute(Qt::WA_DeleteOnClose);
    keysList_->show();
}

void BrowserWindow::handleAbout()
{
    const QString text =
        tr("%1 %2\nBrowses and searches the catalogue of bands.\n\nCatalogue folder: %3\nQt %4")
            .arg(productName(), QLatin1String(kVersionText), addresses_.dataFolder(), QLatin1String(qVersion()));
    auto* box =
        new QMessageBox(QMessageBox::Information, tr("About %1").arg(productName()), text, QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("dlgAbout"));
    // The folder's name may look like markup.
    box->setTextFormat(Qt::PlainText);
    box->setIconPixmap(windowIcon().pixmap(64));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void BrowserWindow::handleQuit()
{
    actions_.endProgram();
}

void BrowserWindow::openCatalogue(const QString& folder)
{
    const CatalogueFolder catalogue(folder);
    if (!catalogue.hasStartPage()) {
        tellAboutCatalogue(tr("%1\n\nThe catalogue shown stays open.").arg(catalogue.problem()));
        return;
    }
    const QString shown = addresses_.dataFolder();
    actions_.openCatalogue(folder);
    // The one left is among them too, to go back to.
    WindowSettings settings;
    QStringList recent = settings.loadRecentCatalogues();
    for (const QString& kept : {shown, addresses_.dataFolder()}) {
        recent.removeAll(kept);
        recent.prepend(kept);
    }
    settings.saveRecentCatalogues(recent.mid(0, WindowSettings::kRecentCatalogues));
    showCatalogue();
    // As the program says when it starts on such a folder: its pages can be read, not searched.
    if (!catalogue.isComplete()) {
        tellAboutCatalogue(catalogue.problem());
    }
}

void BrowserWindow::handleAddressChosen(const QString& address)
{
    busyTimer_->start();
    pageView_->open(address);
}

// A load that the page starts after the handler that asked for it has stopped the timer (a result
// page, which arrives in its frame only once the script that sends it there has run) shows
// "Working..." too. The engine tells of the top-level page's loads only; the page knows when a
// frame's is over too, which completes a navigation as well.
void BrowserWindow::handleBusyChanged(bool busy)
{
    if (busy) {
        busyTimer_->start();
    } else {
        showLocation();
    }
}

void BrowserWindow::handleLoadFinished()
{
    showLocation();
    setWindowTitle(productName());
}

void BrowserWindow::handleBusyTick()
{
    const bool busy = pageView_->isBusy();
    if (!busy) {
        busyTimer_->stop();
    }
    showBusyCaption(busy);
}

void BrowserWindow::handleSplashTick()
{
    const bool busy = pageView_->isBusy();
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
    pageView_->goToStep(item);
}

void BrowserWindow::handleContentChosen(const QUrl& page)
{
    busyTimer_->start();
    pageView_->openInContentFrame(page);
    pageView_->setFocus();
}

// The menu belongs to the window, whose screen reader's view lists it while it is open.
void BrowserWindow::handlePageMenu(const QPoint& at)
{
    const QWebEngineContextMenuRequest* request = pageView_->lastContextMenuRequest();
    if (request == nullptr) {
        return;
    }
    const auto step = [this](const QString& text, Handler handler, bool enabled) {
        return WindowStep{text, keysOf(handler), enabled, [action = actionFor(handler)] { action->trigger(); }};
    };
    const QWebEngineHistory* history = pageView_->history();
    const std::vector<WindowStep> steps{
        step(tr("&Back"), &BrowserWindow::handleBack, history->canGoBack()),
        step(tr("&Forward"), &BrowserWindow::handleForward, history->canGoForward()),
        step(tr("&Reload"), &BrowserWindow::handleReload, true),
    };
    std::vector<WindowStep> linkSteps;
    const QUrl link = request->linkUrl();
    if (CatalogueAddress::isCatalogueUrl(link)) {
        // The menu cannot tell the link's frame: a link shown in a frameset is taken for one of its
        // content frame, as the catalogue's links are, unless it leads to the frameset itself.
        const QUrl top = pageView_->url();
        const bool inContentFrame = pageView_->cataloguePage()->contentAddress().has_value()
                                 && link.adjusted(QUrl::RemoveFragment) != top.adjusted(QUrl::RemoveFragment);
        linkSteps.push_back(WindowStep{tr("Open Link in New &Tab"), QKeySequence(), true,
                                       [this, view = QPointer<PageView>(pageView_), link, inContentFrame] {
                                           if (view) {
                                               openInNewTab(*view, link, inContentFrame);
                                           }
                                       }});
    }
    auto* menu = new PageMenu(pageView_->cataloguePage(), *request, steps, linkSteps, this);
    menu->popup(pageView_->mapToGlobal(at));
}

// The page takes the top back from anywhere else (CataloguePage): no other address is shown.
void BrowserWindow::showLocation()
{
    if (CatalogueAddress::isCatalogueUrl(pageView_->url())) {
        addressBox_->showLocation(pageView_->url().toString());
    }
}

// Told where the bookmarks are, under their button, for a while or until the mouse moves.
void BrowserWindow::showBookmarkSign(const QString& text)
{
    QToolButton* button = buttonFor(&BrowserWindow::handleBookmarks);
    QToolTip::showText(button->mapToGlobal(button->rect().bottomLeft()), plainToolTip(text), button);
}

void BrowserWindow::showBusyCaption(bool busy)
{
    setWindowTitle(busy ? kWorkingCaption : productName());
}

// The catalogue the window's addresses now lead into, on its start page, with nothing of the one
// before it: no steps back to it, no locations of it, no band of its index, no other tab on it (its
// addresses, its results' numbers too, would now lead into this one).
void BrowserWindow::showCatalogue()
{
    while (tabs_.size() > 1) {
        closeTab(indexOf(tabs_.front().view == pageView_ ? tabs_.back().view : tabs_.front().view));
    }
    resultNames_.clear();
    startingAddress_ = addresses_.dataFolder() + QLatin1Char('/') + CatalogueFolder::startPageName();
    startingMessage_.clear();
    findBandField_->readCatalogue(addresses_.dataFolder());
    addressBox_->forgetLocations();
    addressBox_->showFirst(addresses_.urlFor(startingAddress_).toString());
    busyTimer_->start();
    // The web engine keeps what it read of the catalogue left under the addresses it has, which are
    // the same in every catalogue.
    pageView_->page()->profile()->clearHttpCache();
    pageView_->openAnew(startingAddress_);
}

void BrowserWindow::tellAboutCatalogue(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, tr("Open Catalogue Folder"), text, QMessageBox::Close, this);
    box->setObjectName(QStringLiteral("dlgCatalogueProblem"));
    // The folder's name may look like markup.
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace morvane
