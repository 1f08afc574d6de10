#pragma once

#include "shell/web/catalogueaddress.h"
#include "shell/web/catalogueschemehandler.h"
#include "shell/window/windowregistry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class QWebEngineProfile;

namespace morvane {

class BrowserWindow;
class DarkPages;
class MainWindow;
class SearchDialog;
class SplashWindow;

// The program as a whole: the web profile that serves the catalogue, the hidden main window, the
// browser window, the splash and the Search dialog, with the list of loaded windows they share, and
// the dark pages setting, the same for every window.
class Application final : public QObject {
    Q_OBJECT

public:
    explicit Application(const QString& dataFolder);
    ~Application() override;

    // Loads the hidden main window, shows the browser window on the catalogue's start page and
    // puts the splash on top of it.
    void start();

    MainWindow& mainWindow() const;
    BrowserWindow* browserWindow() const;
    SplashWindow* splashWindow() const;
    SearchDialog* searchDialog() const;

signals:
    // Every window is unloaded: the program is over.
    void ended();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportWhatTheCatalogueLacks();
    void openSearch();
    void openCatalogue(const QString& folder);
    void placeSplash();
    bool endSplashByKey(QObject* watched, QEvent* event);
    bool isUnderTheSplash(const QObject* receiver) const;
    void endSplash();
    void stopFollowingTheSplash();
    void endProgram();

    CatalogueAddress addresses_;
    CatalogueSchemeHandler schemeHandler_;
    // Every page made from the profile is deleted before it (see the destructor).
    std::unique_ptr<QWebEngineProfile> profile_;
    std::unique_ptr<DarkPages> darkPages_;
    WindowRegistry windows_;
    std::unique_ptr<MainWindow> mainWindow_;
    QPointer<BrowserWindow> browser_;
    QPointer<SplashWindow> splash_;
    QPointer<SearchDialog> searchDialog_;
    // The key that sent the splash away, while its press is still to come: it is typed nowhere.
    std::optional<int> keyThatEndedTheSplash_;
};

} // namespace morvane
