/*
 * Clicks the program's own widgets as a user would and times searches, page loads and sorts with a
 * steady clock. start() has to come first, because it creates the load watcher and opens the
 * dialog that search() works in. The waits all end in one polling loop, which keeps Qt's events
 * flowing and samples the drawing process's memory on the way. Closes and loads are looked up by
 * position, so a caller notes the count before it acts and then accepts only entries from there
 * on.
 */
#include "bench/windowsession.h"

#include "bench/watchdog.h"
#include "shell/application.h"
#include "shell/web/cataloguepage.h"
#include "shell/window/browserwindow.h"
#include "shell/window/findbar.h"
#include "shell/window/pageview.h"
#include "ui/enginestrings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineView>

#include <algorithm>
#include <stdexcept>

namespace morvane::bench {
namespace {

const QString kResultFrame = QStringLiteral("mainFrame");
const QString kResultPage = QStringLiteral("result.html");
const QString kFirstPage = QStringLiteral("welcome.html");
const QString kStartCaption = QStringLiteral("Start Search");
// Often enough to see the peak of a page's load, seldom enough to cost the load nothing.
constexpr std::chrono::milliseconds kMemorySampleInterval(50);

double secondsBetween(WindowSession::Clock::time_point from, WindowSession::Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

// Members are initialised in the order of their declaration, so the close watcher exists before
// the program does. Nothing is shown until start().
WindowSession::WindowSession(const QString& dataFolder, std::chrono::milliseconds limit, Watchdog& watchdog)
    : dataFolder_(dataFolder),
      limit_(limit),
      watchdog_(watchdog),
      closes_(systemPathOf(dataFolder), kResultPage.toStdString()),
      program_(std::make_unique<Application>(dataFolder))
{
}

WindowSession::~WindowSession()
{
    // The load watcher was built on the program's page, so it goes first. Objects handed to
    // deleteLater() during the shutdown are then deleted here, without needing another turn of an
    // event loop.
    loads_.reset();
    program_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WindowSession::start()
{
    program_->start();
    // The watcher is new, so the search for the start page's load begins at entry 0.
    loads_ = std::make_unique<FrameLoadWatcher>(*page());
    (void)waitForLoad(kFirstPage, 0, "the start page");
    const auto* splashTimer = program_->browserWindow()->findChild<QTimer*>(QStringLiteral("timTimer1"));
    // The splash stays at least until its timer's first tick.
    waitUntil([splashTimer] { return !splashTimer->isActive(); }, "the splash to go",
              limit_ + std::chrono::milliseconds(BrowserWindow::kSplashPollMs));

    auto* toolBar = program_->browserWindow()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
    QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Search"))), Qt::LeftButton);
    waitUntil([this] { return dialog() != nullptr; }, "the Search dialog");
}

WindowSession::SearchTimes WindowSession::search(const QString& optionName, const QString& text)
{
    QTest::mouseClick(dialogControl<QRadioButton>(optionName), Qt::LeftButton);
    dialogControl<QComboBox>(QStringLiteral("cboSearchText"))->setEditText(text);
    auto* button = dialogControl<QPushButton>(QStringLiteral("cmdStartSearch"));
    // The old counts serve as the positions of the first new entries: with 3 closes so far, the
    // wait ends when closes() exceeds 3, and closeAt(3) is the fourth, this search's own.
    const std::size_t closesBefore = closes_.closes();
    const std::size_t loadsBefore = loads_->loads().size();

    // mouseClick() returns only after the button's handlers have run, and until then no deadline
    // of waitUntil() is looked at. The watchdog covers that stretch.
    watchdog_.arm(limit_, "the press of \"Start Search\"");
    const Clock::time_point pressed = Clock::now();
    QTest::mouseClick(button, Qt::LeftButton);
    watchdog_.disarm();

    waitUntil([&] { return closes_.closes() > closesBefore; }, "result.html to be closed");
    const Clock::time_point shown = waitForLoad(kResultPage, loadsBefore, "the result page");
    const Clock::time_point lit = waitForCount();
    // This wait comes after the last time is taken, so it adds nothing to the results; it only
    // keeps the next step from starting while the dialog is still busy.
    waitUntil([button] { return button->text() == kStartCaption; }, "the dialog to come to rest");
    return {secondsBetween(pressed, *closes_.closeAt(closesBefore)), secondsBetween(pressed, shown),
            secondsBetween(pressed, lit)};
}

double WindowSession::showResultPage(const QString& text)
{
    return showInMainFrame(kResultPage, text);
}

double WindowSession::sortResultPage()
{
    auto* findBar = program_->browserWindow()->findChild<FindBar*>(QStringLiteral("fraFind"));
    // The find bar may still show the count of the unsorted page, which would satisfy
    // waitForCount() at once. Waiting first for a matchesCounted signal proves that a count has
    // ended since the sort was asked for.
    int counts = 0;
    const QMetaObject::Connection counting =
        QObject::connect(findBar, &FindBar::matchesCounted, [&counts] { ++counts; });
    const Clock::time_point asked = Clock::now();
    // In a function of its own, so that the frameset's window keeps no hold on the page it sorts.
    page()->runJavaScript(QStringLiteral("(function () { var form = window.frames['mainFrame'].document.forms[0];"
                                         " form.sortby[1].checked = true; form.sortresults.click(); })();"));
    waitUntil([&counts] { return counts > 0; }, "the sorted page's count");
    const Clock::time_point lit = waitForCount();
    QObject::disconnect(counting);
    return secondsBetween(asked, lit);
}

// Takes the resident size from Linux's process status, where it is given in kB: "VmRSS:   2048 kB"
// is cut to "2048" and gives 2097152 bytes. An unreadable file or a missing line gives 0, which
// can't raise the peak.
std::uint64_t WindowSession::drawingProcessBytes() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(page()->renderProcessPid()));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toULongLong() * 1024;
        }
    }
    return 0;
}

void WindowSession::resetDrawingProcessPeak()
{
    // The peak restarts at the present size, not at 0, so it is meaningful even if no wait
    // follows.
    peakBytes_ = drawingProcessBytes();
    sampledAt_ = Clock::now();
}

void WindowSession::idle(std::chrono::milliseconds pause) const
{
    // The limit is the pause plus the usual limit, so a pause longer than limit_ doesn't count as
    // a timeout.
    const Clock::time_point until = Clock::now() + pause;
    waitUntil([until] { return Clock::now() >= until; }, "a pause", pause + limit_);
}

// Not as a search's page: the window keeps a copy of each of those as a page of its own.
void WindowSession::showWelcomePage()
{
    const std::size_t loadsBefore = loads_->loads().size();
    auto* view = program_->browserWindow()->findChild<PageView*>(QStringLiteral("brwWebBrowser"));
    // Resolving against the top page's address gives the file beside the frameset.
    view->openInContentFrame(page()->url().resolved(QUrl(kFirstPage)));
    (void)waitForLoad(kFirstPage, loadsBefore, kFirstPage.toStdString());
}

double WindowSession::showInMainFrame(const QString& fileName, const QString& searchText)
{
    const std::size_t loadsBefore = loads_->loads().size();
    const Clock::time_point asked = Clock::now();
    program_->browserWindow()->showResult(dataFolder_ + QLatin1Char('/') + fileName, searchText, QString());
    const Clock::time_point loaded = waitForLoad(fileName, loadsBefore, fileName.toStdString());
    return secondsBetween(asked, loaded);
}

void WindowSession::waitUntil(const std::function<bool()>& condition, const std::string& what) const
{
    waitUntil(condition, what, limit_);
}

void WindowSession::waitUntil(const std::function<bool()>& condition, const std::string& what,
                              std::chrono::milliseconds limit) const
{
    // The condition is tested before the deadline, so one that already holds returns at once,
    // without running events, and one that comes true on the last pass still counts.
    const QDeadlineTimer deadline(limit);
    while (!condition()) {
        // Passes can be about 1 ms apart; the interval keeps most of them from reading the status
        // file.
        if (Clock::now() - sampledAt_ >= kMemorySampleInterval) {
            peakBytes_ = std::max(peakBytes_, drawingProcessBytes());
            sampledAt_ = Clock::now();
        }
        if (deadline.hasExpired()) {
            throw std::runtime_error("timed out waiting for " + what);
        }
        // A short nested loop lets the program work between tests. A plain sleep would block the
        // very events the condition waits for.
        QEventLoop pause;
        QTimer::singleShot(1, &pause, &QEventLoop::quit);
        pause.exec();
    }
}

WindowSession::Clock::time_point WindowSession::waitForLoad(const QString& fileName, std::size_t from,
                                                            const std::string& what) const
{
    // Without `from`, an earlier load of the same file would end the wait immediately. The result
    // is the watcher's time for the load, not the moment the polling noticed it.
    waitUntil([&] { return loads_->loadOf(kResultFrame, fileName, from).has_value(); }, what + " in \"mainFrame\"");
    return *loads_->loadOf(kResultFrame, fileName, from);
}

// The find bar counts the marks once they are all lit, which is after the page's one layout.
WindowSession::Clock::time_point WindowSession::waitForCount() const
{
    const auto* findBar = program_->browserWindow()->findChild<FindBar*>(QStringLiteral("fraFind"));
    const CataloguePage* shownPage = page();
    // The three must hold in the same pass. The time returned is that of this pass, so it can
    // trail the real end slightly.
    waitUntil([&] { return !shownPage->isBusy() && !findBar->matchesText().isEmpty() && !findBar->isCounting(); },
              "the find bar's count");
    return Clock::now();
}

CataloguePage* WindowSession::page() const
{
    return qobject_cast<CataloguePage*>(
        program_->browserWindow()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"))->page());
}

QWidget* WindowSession::dialog() const
{
    // Hidden windows are listed too, hence the visibility test.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("frmSearch") && window->isVisible()) {
            return window;
        }
    }
    return nullptr;
}

// Matches both type and name; a closed dialog and a missing control end in the same exception.
template <class Control>
Control* WindowSession::dialogControl(const QString& name) const
{
    QWidget* shown = dialog();
    Control* control = shown != nullptr ? shown->findChild<Control*>(name) : nullptr;
    if (control == nullptr) {
        throw std::runtime_error("no control " + name.toStdString() + " in the Search dialog");
    }
    return control;
}

} // namespace morvane::bench
