#pragma once

#include "dialog/resultviewer.h"
#include "shell/windowsettings.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QKeySequence;
class QLabel;
class QPoint;
class QPrinter;
class QPushButton;
class QTimer;
class QToolBar;
class QToolButton;
class QWebEngineHistoryItem;
class QWebEngineProfile;
class QWebEngineView;
class QWheelEvent;

namespace morvane {

class BookmarksMenu;
class CatalogueAddress;
class CataloguePage;
class DarkPages;
class FindBandField;
class FindBar;
class PagePrinter;
class RenderRecovery;
class SearchMarks;

// What the browser window asks of the rest of the program.
struct BrowserActions {
    std::function<void()> openSearch; // load the Search dialog and show it, modeless
    std::function<void()> endProgram; // unload the main window, which closes every window
    std::function<void()> endSplash;  // hide and unload the splash window
};

// The window the reader works in: the web view on the catalogue, an address box with the
// locations visited, a toolbar (Back, Forward, Search, Home, Bookmarks) and an Exit button. Its
// caption reads "Working..." while the web view is busy and "Morvane" when it is idle.
//
// Around that it offers what readers expect of a viewer: keys for the toolbar and the address box,
// a find bar, zoom, printing, drop-down lists of the pages back and forward, bookmarks, its own
// place, size and zoom kept from one run to the next, a page brought back when the web engine's
// drawing process ends abnormally, and dark pages, whose toggle the window's keys reach.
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
    void createToolBar();
    void drawToolBarPictures();
    void createAddressStrip();
    void createWebView(QWebEngineProfile& profile);
    void createDarkPages();
    void watchForZoomWheel(QObject* viewChild);
    void createExitButton();
    void createTimers();
    void createHistoryMenus();
    void createBookmarksMenu();
    QToolButton* bookmarksButton() const;
    void createFindBar();
    void createFindBandField();
    void createPagePrinter();
    void createRenderRecovery();
    void createShortcuts();
    void addShortcut(const QKeySequence& keys, const std::function<void()>& handler);
    void arrangeTabOrder();
    void nameForScreenReaders();
    void restoreSavedState();
    void watchForExposure();
    void handleFirstExposure();
    void keepFrameOnScreen();
    BrowserWindowState stateToSave() const;

    void handleLoad();
    void layoutControls();
    void placeFindBandField(int width);
    void handleButtonClick(const QString& key);
    void handleAddressChosen();
    void handleNavigationComplete();
    void handleDownloadComplete();
    void handleBusyTick();
    void handleSplashTick();
    void handleHistoryChosen(const QWebEngineHistoryItem& item);
    void handleRecovering();
    void handleReload();
    void handleFocusAddress();
    void handleFind();
    void handleCloseFind();
    void handleFindBand();
    void handleContentChosen(const QUrl& page);
    void handlePageMenu(const QPoint& at);
    void handleBookmarkPage();
    void showBookmarkSign(const QString& text);
    void handlePrint();
    void handleWheelZoom(const QWheelEvent* wheel);
    void showPlainToolTip(const QPoint& at);
    void setZoom(float zoom);

    void navigate(const QString& address);
    void navigateIntoFrame(const QUrl& url, const QString& frameName);
    void showBusyCaption(bool busy);

    const CatalogueAddress& addresses_;
    BrowserActions actions_;
    DarkPages& darkPages_;
    QString startingAddress_;
    QString startingMessage_;
    bool suppressAddressNavigation_ = false;
    bool loaded_ = false;
    bool restoreMaximized_ = false;
    bool frameToKeepOnScreen_ = false;
    float zoom_ = 1;
    int wheelZoom_ = 0; // wheel turns not yet a whole zoom step

    QToolBar* toolBar_ = nullptr;
    QWidget* addressStrip_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QComboBox* addressBox_ = nullptr;
    QWebEngineView* view_ = nullptr;
    CataloguePage* page_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QTimer* busyTimer_ = nullptr;
    QTimer* splashTimer_ = nullptr;
    SearchMarks* searchMarks_ = nullptr;
    FindBar* findBar_ = nullptr;
    FindBandField* findBandField_ = nullptr;
    BookmarksMenu* bookmarksMenu_ = nullptr;
    PagePrinter* pagePrinter_ = nullptr;
    RenderRecovery* recovery_ = nullptr;
};

} // namespace morvane
