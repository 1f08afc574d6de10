#pragma once

#include "bench/closewatcher.h"
#include "bench/frameloadwatcher.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QWidget;

namespace morvane {
class Application;
class CataloguePage;
} // namespace morvane

namespace morvane::bench {

class Watchdog;

// The whole program on one catalogue, worked the way a reader works it: the toolbar's Search
// button, then the Search dialog's text box, options and button, found by their names. Every wait
// has a limit; a step that passes it throws, and a press whose search never returns ends the
// benchmark through the watchdog.
class WindowSession final {
public:
    using Clock = std::chrono::steady_clock;

    // Seconds from the press of the button.
    struct SearchTimes {
        double closed; // until result.html was closed after writing
        double shown;  // until it had loaded in the frame "mainFrame"
        double lit;    // until it was laid out, its marks lit and counted, and the web view idle
    };

    WindowSession(const QString& dataFolder, std::chrono::milliseconds limit, Watchdog& watchdog);
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Starts the program, waits for the start page in its frames and for the splash to go, and
    // opens the Search dialog from the toolbar.
    void start();

    // Clicks the option named `optionName`, puts `text` into the search box and presses the button.
    SearchTimes search(const QString& optionName, const QString& text);

    // Asks the browser window to show result.html in "mainFrame" with `text` lit on it, as a search's
    // end does; answers the seconds until it had loaded.
    double showResultPage(const QString& text);

    // Sorts the result page shown by its form's second order, as the reader does with its button;
    // answers the seconds until the sorted page was lit and its marks counted.
    double sortResultPage();

    // Puts the frameset's own first document back into "mainFrame".
    void showWelcomePage();

    // The resident memory of the web view's drawing process now, and the most it has held, as
    // sampled while this session waited, since the last reset.
    std::uint64_t drawingProcessBytes() const;
    std::uint64_t drawingProcessPeakBytes() const { return peakBytes_; }
    void resetDrawingProcessPeak();
    // Lets the program run for `pause`, as a reader who looks at the page.
    void idle(std::chrono::milliseconds pause) const;

private:
    void waitUntil(const std::function<bool()>& condition, const std::string& what) const;
    void waitUntil(const std::function<bool()>& condition, const std::string& what,
                   std::chrono::milliseconds limit) const;
    Clock::time_point waitForLoad(const QString& fileName, std::size_t from, const std::string& what) const;
    Clock::time_point waitForCount() const;
    double showInMainFrame(const QString& fileName, const QString& searchText);
    CataloguePage* page() const;
    QWidget* dialog() const;
    template <class Control>
    Control* dialogControl(const QString& name) const;

    QString dataFolder_;
    std::chrono::milliseconds limit_;
    Watchdog& watchdog_;
    CloseWatcher closes_;
    std::unique_ptr<Application> program_;
    std::unique_ptr<FrameLoadWatcher> loads_;
    mutable std::uint64_t peakBytes_ = 0;
    mutable Clock::time_point sampledAt_{};
};

} // namespace morvane::bench
