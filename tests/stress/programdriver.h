#pragma once

#include <QPointer>
#include <QString>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class QWebEnginePage;

namespace morvane {
class Application;
class BrowserWindow;
class SearchDialog;
} // namespace morvane

namespace morvane::testkit {

// How the reader, or the program, takes the Search dialog away.
enum class CloseKind { Close, Reject, Hide };

// A navigation the web view was asked to make to the result page.
struct ResultNavigation {
    QUrl url;
    bool mainFrame;
};

// The whole program on one catalogue, worked the way the reader works it: clicks, keys and
// closes, sent to the windows the program itself made.
class ProgramDriver final {
public:
    explicit ProgramDriver(const QString& dataFolder);
    ~ProgramDriver();
    ProgramDriver(const ProgramDriver&) = delete;
    ProgramDriver& operator=(const ProgramDriver&) = delete;

    // Starts the program and waits until the catalogue's start page shows in its frames.
    testing::AssertionResult start();

    Application& program() const { return *program_; }
    BrowserWindow* browser() const;
    // The shared Search dialog, when there is one.
    SearchDialog* dialog() const;
    QWebEnginePage* page() const;

    // The splash goes at the first idle tick of its timer; ticking sooner ends it during the run.
    void tickSplashTimerEvery(int milliseconds) const;

    void clickToolBarSearch() const;
    void clickExit() const;
    void closeBrowser() const;
    // Replaces the search box's text, typed key by key.
    void typeKeys(const QString& text) const;
    void clickOption(int option) const;
    void clickButton() const;
    void pressEnterInBox() const;
    void pressEscape() const;
    void closeDialog(CloseKind kind) const;

    const std::vector<ResultNavigation>& resultNavigations() const { return navigations_; }
    int endings() const { return endings_; }

private:
    template <class Control>
    Control* dialogControl(const char* name) const;
    void putDialogInFront() const;

    std::unique_ptr<Application> program_;
    std::vector<ResultNavigation> navigations_;
    int endings_ = 0;
};

} // namespace morvane::testkit
