#include "shell/application.h"

#include "dialog/searchdialog.h"
#include "shell/browserwindow.h"
#include "shell/mainwindow.h"
#include "shell/profilesetup.h"
#include "shell/shellpictures.h"
#include "shell/splashwindow.h"

#include <QApplication>
#include <QWebEngineProfile>

namespace morvane {
namespace {

const QString kStartPage = QStringLiteral("/morvane.html");

} // namespace

Application::Application(const QString& dataFolder)
    : addresses_(dataFolder)
    , schemeHandler_(addresses_)
    , profile_(std::make_unique<QWebEngineProfile>())
    , mainWindow_(std::make_unique<MainWindow>(windows_))
{
    setUpCatalogueProfile(*profile_, schemeHandler_);
    connect(mainWindow_.get(), &MainWindow::unloaded, this, &Application::ended);
}

Application::~Application()
{
    // The web engine wants its pages gone before their profile, and so before the application.
    // No search can be running by now: a search only runs inside an event the program handles.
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

    browser_ = new BrowserWindow(*profile_, addresses_,
                                 BrowserActions{[this] { openSearch(); }, [this] { endProgram(); },
                                                [this] { endSplash(); }});
    browser_->setStartingAddress(addresses_.dataFolder() + kStartPage);
    windows_.add(browser_);
    browser_->show();

    splash_ = new SplashWindow;
    windows_.add(splash_);
    splash_->move(browser_->geometry().center() - splash_->rect().center());
    splash_->show();
    splash_->repaint();
}

void Application::openSearch()
{
    // The dialog has no parent window: it unloads itself once its search has unwound, which must
    // not wait on the browser window's end.
    const QPointer<SearchDialog> shown = searchDialog_;
    SearchDialog::showDialog(searchDialog_, *browser_, addresses_.dataFolder());
    if (searchDialog_ != shown) {
        windows_.add(searchDialog_);
    }
}

void Application::endSplash()
{
    if (splash_) {
        splash_->hide();
        windows_.unload(splash_);
    }
}

void Application::endProgram()
{
    mainWindow_->unload();
}

} // namespace morvane
