#pragma once

#include "dialog/resultviewer.h"

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QToolBar;
class QWebEngineProfile;
class QWebEngineView;

namespace morvane {

class CatalogueAddress;
class CataloguePage;

// What the browser window asks of the rest of the program.
struct BrowserActions {
    std::function<void()> openSearch; // load the Search dialog and show it, modeless
    std::function<void()> endProgram; // unload the main window, which closes every window
    std::function<void()> endSplash;  // hide and unload the splash window
};

// The window the reader works in: the web view on the catalogue, an address box with the
// locations visited, a toolbar (Back, Forward, Search, Home) and an Exit button. Its caption reads
// "Working..." while the web view is busy and "Morvane" when it is idle.
class BrowserWindow final : public QWidget, public ResultViewer {
    Q_OBJECT
    Q_PROPERTY(QString StartingAddress READ startingAddress WRITE setStartingAddress)

public:
    static constexpr int kBusyPollMs = 5;
    static constexpr int kSplashPollMs = 5000;

    // `profile` and `addresses` must outlive the window.
    BrowserWindow(QWebEngineProfile& profile, const CatalogueAddress& addresses, BrowserActions actions,
                  QWidget* parent = nullptr);

    // Set before the window is first shown; the window opens there.
    void setStartingAddress(const QString& address);
    const QString& startingAddress() const { return startingAddress_; }

    void showResult(const QString& resultPage) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createToolBar();
    void createAddressStrip();
    void createWebView(QWebEngineProfile& profile);
    void createExitButton();
    void createTimers();

    void handleLoad();
    void layoutControls();
    void handleButtonClick(const QString& key);
    void handleAddressChosen();
    void handleNavigationComplete();
    void handleDownloadComplete();
    void handleBusyTick();
    void handleSplashTick();

    void navigate(const QString& address);
    void navigateIntoFrame(const QUrl& url, const QString& frameName);
    void showBusyCaption(bool busy);

    const CatalogueAddress& addresses_;
    BrowserActions actions_;
    QString startingAddress_;
    bool suppressAddressNavigation_ = false;
    bool loaded_ = false;

    QToolBar* toolBar_ = nullptr;
    QWidget* addressStrip_ = nullptr;
    QLabel* addressLabel_ = nullptr;
    QComboBox* addressBox_ = nullptr;
    QWebEngineView* view_ = nullptr;
    CataloguePage* page_ = nullptr;
    QPushButton* exitButton_ = nullptr;
    QTimer* busyTimer_ = nullptr;
    QTimer* splashTimer_ = nullptr;
};

} // namespace morvane
