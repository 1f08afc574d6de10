#include "shell/application.h"

#include "dialog/searchdialog.h"
#include "shell/darkpages/darkpages.h"
#include "shell/darkpages/desktopappearance.h"
#include "shell/web/cataloguefolder.h"
#include "shell/web/profilesetup.h"
#include "shell/window/browserwindow.h"
#include "shell/window/mainwindow.h"
#include "shell/window/shellpictures.h"
#include "shell/window/splashwindow.h"

#include <QApplication>
#include <QDBusConnection>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>

namespace morvane {

Application::Application(const QString& dataFolder)
    : addresses_(dataFolder),
      schemeHandler_(addresses_),
      profile_(std::make_unique<QWebEngineProfile>()),
      darkPages_(std::make_unique<DarkPages>([] {
          return desktopPrefersDark(QDBusConnection::sessionBus(), QApplication::palette());
      })),
      mainWindow_(std::make_unique<MainWindow>(windows_))
{
    setUpCatalogueProfile(*profile_, schemeHandler_);
    connect(mainWindow_.get(), &MainWindow::unloaded, this, &Application::stopFollowingTheSplash);
    connect(mainWindow_.get(), &MainWindow::unloaded, this, &Application::ended);
}

Application::~Application()
{
    // The web engine wants its pages gone before their profile, and so before the application.
    // No search can be running by now: a search only runs inside an event the program handles.
    stopFollowingTheSplash();
    delete searchDialog_.data();
    delete splash_.data();
    delete browser_.data();
}

MainWindow& Application::mainWindow() const
{
    return *mainWindow_;
}

BrowserWindow* Application::browserWindow() const
{
    return browser_;
}

SplashWindow* Application::splashWindow() const
{
    return splash_;
}

SearchDialog* Application::searchDialog() const
{
    return searchDialog_;
}

void Application::start()
{
    QApplication::setWindowIcon(programIcon());
    windows_.add(mainWindow_.get());
    mainWindow_->load();

    browser_ =
        new BrowserWindow(*profile_, addresses_,
                          BrowserActions{[this] { openSearch(); }, [this] { endProgram(); }, [this] { endSplash(); },
                                         [this](const QString& folder) { openCatalogue(folder); }},
                          *darkPages_);
    browser_->setStartingAddress(addresses_.dataFolder() + QLatin1Char('/') + CatalogueFolder::startPageName());
    reportWhatTheCatalogueLacks();
    windows_.add(browser_);
    splash_ = new SplashWindow;
    windows_.add(splash_);
    connect(splash_, &SplashWindow::dismissed, this, &Application::endSplash);
    // While the splash is up, it follows the browser window and goes at the reader's first key. The
    // desktop may place the browser window while the splash is still being shown, so the following
    // begins before either is shown.
    qApp->installEventFilter(this);

    browser_->show();
    placeSplash();
    splash_->show();
    splash_->repaint();
}

bool Application::eventFilter(QObject* watched, QEvent* event)
{
    if (splash_ && browser_) {
        const QEvent::Type type = event->type();
        if (watched == browser_ && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show)) {
            placeSplash();
        }
        // The desktop has placed the browser window by the time it maps it. It may map it, or activate
        // it, after the splash, and it puts such a window on top; the splash is raised above it again.
        const bool browserMapped = watched == static_cast<QObject*>(browser_->windowHandle()) && type == QEvent::Expose;
        if (browserMapped) {
            placeSplash();
        }
        if (browserMapped || (watched == browser_ && type == QEvent::WindowActivate)) {
            splash_->raise();
        }
    }
    if (endSplashByKey(watched, event)) {
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// A key first comes as a shortcut's question, then as its press, unless the question was a
// shortcut's. One pressed in the browser window, or on the splash, sends the splash away and is
// kept from both, doing nothing more; with a modifier held, that is the modifier's own press, and
// the shortcut it goes with works. One the reader types into another window (the Search dialog
// opened meanwhile) sends the splash away too, and is typed there.
bool Application::endSplashByKey(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) {
        return false;
    }
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (splash_ && splash_->isVisible()) {
        const bool underTheSplash = isUnderTheSplash(watched);
        if (underTheSplash && type == QEvent::ShortcutOverride) {
            keyThatEndedTheSplash_ = key;
            event->accept();
        }
        endSplash();
        return underTheSplash;
    }
    if (type == QEvent::KeyPress && keyThatEndedTheSplash_) {
        const bool same = *keyThatEndedTheSplash_ == key;
        keyThatEndedTheSplash_.reset();
        stopFollowingTheSplash();
        return same;
    }
    return false;
}

bool Application::isUnderTheSplash(const QObject* receiver) const
{
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    const QObject* window = widget != nullptr ? widget->window() : receiver;
    const auto isWindowOf = [window](const QWidget* shown) {
        return shown != nullptr && (window == shown || window == shown->windowHandle());
    };
    return isWindowOf(browser_) || isWindowOf(splash_);
}

void Application::placeSplash()
{
    // Centred on the inside of the browser window as the desktop placed it; before the desktop has
    // mapped it, on the place it will take, or the middle of the screen when the desktop is to choose.
    QRect over = browser_->geometry();
    const QRect screen = browser_->screen()->availableGeometry();
    const bool mapped = browser_->windowHandle() != nullptr && browser_->windowHandle()->isExposed();
    if (!mapped && !browser_->testAttribute(Qt::WA_Moved)) {
        over = screen;
    }
    // A window narrower than the splash at the screen's edge would leave part of it off the screen.
    const QPoint centred = over.center() - splash_->rect().center();
    splash_->move(
        std::clamp(centred.x(), screen.left(), std::max(screen.left(), screen.right() + 1 - splash_->width())),
        std::clamp(centred.y(), screen.top(), std::max(screen.top(), screen.bottom() + 1 - splash_->height())));
}

void Application::reportWhatTheCatalogueLacks()
{
    const CatalogueFolder catalogue(addresses_.dataFolder());
    if (catalogue.isComplete()) {
        return;
    }
    std::fprintf(stderr, "morvane: %s\n", qPrintable(catalogue.problem()));
    // Without its start page there is nothing to browse; the pages there are can be read without the
    // lists, which only the searches need.
    if (!catalogue.hasStartPage()) {
        browser_->setStartingMessage(catalogue.messagePage());
    }
}

void Application::openSearch()
{
    // The dialog has no parent window: it unloads itself once its search has unwound, which must
    // not wait on the browser window's end.
    const QPointer<SearchDialog> shown = searchDialog_;
    SearchDialog::showDialog(searchDialog_, *browser_, addresses_.dataFolder(), nullptr, &browser_->webView());
    if (searchDialog_ != shown) {
        windows_.add(searchDialog_);
    }
}

// A search of the catalogue left is ended by its dialog's close, at its next turn, without showing
// its page; the next dialog searches the catalogue opened.
void Application::openCatalogue(const QString& folder)
{
    if (searchDialog_) {
        windows_.unload(searchDialog_);
    }
    addresses_ = CatalogueAddress(folder);
}

void Application::endSplash()
{
    // The filter still has to keep the press of the key that sent the splash away.
    if (!keyThatEndedTheSplash_) {
        stopFollowingTheSplash();
    }
    if (splash_) {
        splash_->hide();
        windows_.unload(splash_);
    }
}

// The windows send events of their own while they unwind, when the filter must no longer look at
// them as the splash and the browser window they were.
void Application::stopFollowingTheSplash()
{
    qApp->removeEventFilter(this);
}

void Application::endProgram()
{
    mainWindow_->unload();
}

} // namespace morvane
