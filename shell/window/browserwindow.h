#pragma once

#include "dialog/resultviewer.h"
#include "shell/settings/windowsettings.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class QAction;
class QKeySequence;
class QMenu;
class QPoint;
class QPrinter;
class QPushButton;
class QTabBar;
class QTimer;
class QToolBar;
class QToolButton;
class QWebEngineHistoryItem;
class QWebEngineProfile;

namespace morvane {

class AddressBox;
class BookmarksMenu;
class CatalogueAddress;
class DarkPages;
class FindBandField;
class HistoryMenu;
class KeysList;
class PagePrinter;
class PageView;
class WindowKeysFirst;

// What the browser window asks of the rest of the program.
struct BrowserActions {
    std::function<void()> openSearch; // load the Search dialog and show it, modeless
    std::function<void()> endProgram; // unload the main window, which closes every window
    std::function<void()> endSplash;  // hide and unload the splash window
    // Make the catalogue in `folder` (one with a start page) the program's, in place of the one
    // shown: the window's addresses then lead into it, and the Search dialog goes.
    std::function<void(const QString& folder)> openCatalogue;
    // Keeps a copy of a search's result page (a file path) and gives the address the copy is shown
    // at, or nothing where it could not be kept; without it, the result page is shown at its own.
    std::function<std::optional<QUrl>(const QString& resultPage)> keepResult{};
};

// The window the reader works in: a toolbar (Back, Forward, Search, Home, Bookmarks, Menu, the
// "Find a band" field and an Exit button), the address box with the locations visited, and the page
// view on the catalogue. Its caption reads "Working..." while the page is busy and "Morvane" when it is
// idle.
//
// The window is the frame: it lays its parts out as its design has them (windowdesign.h), keeps its
// place, size and zoom from one run to the next, and holds what the reader asks of it, one action
// each, by a button or a key (the table in browserwindow.cpp). The page view does the rest: the
// page, its history, the find bar, the search's marks and the zoom. Around that: printing,
// drop-down lists of the pages back and forward, bookmarks, the page's context menu, dark pages,
// whose toggle the window's keys reach, and the window's menu with the catalogues it opens, the
// list of its keys and what it is.
//
// Each tab holds a page view of its own, with its own history, find bar and zoom; the toolbar, the
// address box and the keys work on the tab in front, and a search's result comes into it. The tab
// bar shows above the page only while two tabs or more are open, so that the window with one tab is
// the window as it always was; the tabs open then come back at the next start on the same
// catalogue.
class BrowserWindow final : public QWidget, public ResultViewer {
    Q_OBJECT
    Q_PROPERTY(QString StartingAddress READ startingAddress WRITE setStartingAddress)

public:
    static constexpr int kBusyPollMs = 5;
    static constexpr int kSplashPollMs = 5000;

    // `profile`, `addresses` and `darkPages` must outlive the window.
    BrowserWindow(QWebEngineProfile& profile, const CatalogueAddress& addresses, BrowserActions actions,
                  DarkPages& darkPages, QWidget* parent = nullptr);

    // Set before the window is first shown; the window opens there.
    void setStartingAddress(const QString& address);
    const QString& startingAddress() const { return startingAddress_; }
    // A page of the program's own (HTML) to show in the starting address's place when the window
    // opens, as when the catalogue is not there to show.
    void setStartingMessage(const QString& html);

    void showResult(const QString& resultPage, const QString& searchText, const QString& scope) override;

    // Where the reader reads the pages, which the Search dialog is placed to leave in sight.
    const QWidget& webView() const;

    // Prints the page shown on `printer`, as the print dialog does once accepted; printFinished()
    // tells the end, and `printer` must stay until then.
    void printPage(QPrinter& printer);

    // Opens the catalogue in `folder` in the window, as Open Catalogue Folder does once a folder is
    // chosen: a folder without a start page is refused, saying why, and the catalogue shown stays.
    void openCatalogue(const QString& folder);

signals:
    void printFinished(bool success);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The groups of entries of the window's menu, in its order, a line between each two.
    enum class MenuGroup {
        None, // not in the menu
        Open, // what opens another page or catalogue: New Tab, Open Catalogue Folder…
        Page,
        View,
        Help,
        Program,
    };
    struct Command;
    // A tab: its page view and what works on that view alone.
    struct Tab {
        PageView* view;
        PagePrinter* printer;
        HistoryMenu* backMenu;
        HistoryMenu* forwardMenu;
        WindowKeysFirst* keysFirst;
        bool findBarOpen = false; // while the tab is behind another
    };
    using Handler = void (BrowserWindow::*)();
    static std::span<const Command> commands();
    static qsizetype rowOf(Handler handler);
    // The keys told for the command, its first.
    static QKeySequence keysOf(Handler handler);

    void createToolBar();
    void drawToolBarPictures();
    void createAddressBox();
    void createTabBar();
    PageView* addTab(float zoom);
    void connectPageView(PageView* view);
    void createTabParts(Tab& tab);
    void createDarkPages();
    void createExitButton();
    void createTimers();
    void setUpHistoryButtons();
    void createBookmarksMenu();
    void createWindowMenu();
    void fillWindowMenu();
    void fillRecentCataloguesMenu();
    void createFindBandField();
    void createShortcuts();
    void arrangeTabOrder();
    void nameForScreenReaders();
    QAction* actionFor(Handler handler) const;
    QToolButton* buttonFor(Handler handler) const;

    void restoreSavedState();
    void watchForExposure();
    void handleFirstExposure();
    void keepFrameOnScreen();
    BrowserWindowState stateToSave() const;
    std::vector<SavedTab> tabsToSave() const;
    void restoreTabs();

    void handleLoad();
    void layoutControls();
    void placeFindBandField(int width);

    // What the reader asks of the window, one slot for each row of commands().
    void handleBack();
    void handleForward();
    void handleSearch();
    void handleHome();
    void handleBookmarks();
    void handleFocusAddress();
    void handleReload();
    void handleFind();
    void handleFindBand();
    void handleBookmarkPage();
    void handlePrint();
    void handleZoomIn();
    void handleZoomOut();
    void handleZoomReset();
    void handleMenu();
    void handleOpenCatalogue();
    void handleFullScreen();
    void handleKeyboardShortcuts();
    void handleAbout();
    void handleQuit();
    void handleNewTab();
    void handleCloseTab();
    void handleNextTab();
    void handlePreviousTab();
    void handleTabByNumber();

    int indexOf(const PageView* view) const;
    const Tab& currentTab() const;
    void showTab(int index);
    void closeTab(int index);
    void handleTabShown(int index);
    void handleNewTabAsked(const QUrl& link, bool inContentFrame);
    void openInNewTab(const PageView& from, const QUrl& link, bool inContentFrame);
    void showTabTitle(PageView* view);
    void showTabBarAsNeeded();

    void handleAddressChosen(const QString& address);
    void handleBusyChanged(bool busy);
    void handleLoadFinished();
    void handleBusyTick();
    void handleSplashTick();
    void handleHistoryChosen(const QWebEngineHistoryItem& item);
    void handleContentChosen(const QUrl& page);
    void handlePageMenu(const QPoint& at);

    void showLocation();
    void showBookmarkSign(const QString& text);
    void showBusyCaption(bool busy);
    void showCatalogue();
    void tellAboutCatalogue(const QString& text);

    QWebEngineProfile& profile_;
    const CatalogueAddress& addresses_;
    BrowserActions actions_;
    DarkPages& darkPages_;
    QString startingAddress_;
    QString startingMessage_;
    bool loaded_ = false;
    bool restoreMaximized_ = false;
    bool frameToKeepOnScreen_ = false;

    QToolBar* toolBar_ = nullptr;
    // One for each row of commands(), in its order.
    QList<QAction*> commandActions_;
    AddressBox* addressBox_ = nullptr;
    PageView* pageView_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QTabBar* tabBar_ = nullptr;
    // In the tab bar's order; the page view of the tab in front is pageView_.
    std::vector<Tab> tabs_;
    std::vector<SavedTab> tabsToRestore_;
    // The names of the search results shown this run, by their addresses.
    QHash<QUrl, QString> resultNames_;
    int tabToShow_ = 0;
    QTimer* busyTimer_ = nullptr;
    QTimer* splashTimer_ = nullptr;
    FindBandField* findBandField_ = nullptr;
    BookmarksMenu* bookmarksMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    QPointer<KeysList> keysList_;
};

} // namespace morvane
