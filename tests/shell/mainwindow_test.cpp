#include "shell/window/mainwindow.h"

#include "shell/window/windowregistry.h"
#include "tests/support/qtprinting.h"
#include "tests/support/tempsettings.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace morvane {
namespace {

// Notes the order in which windows are closed, and every time one is shown.
class WindowWatch final : public QObject {
public:
    QStringList closed;
    QStringList shown;

    void watch(QWidget* window) { window->installEventFilter(this); }

protected:
    // Returns false so that each event still reaches its window; returning true would swallow the
    // close and the window would stay open.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close) {
            closed.append(watched->objectName());
        } else if (event->type() == QEvent::Show) {
            shown.append(watched->objectName());
        }
        return false;
    }
};

class MainWindowTest : public testing::Test {
protected:
    // The widget has no parent. Closing it deletes it later through WA_DeleteOnClose, and TearDown
    // deletes it if it is still registered.
    QWidget* loadWindow(const char* name)
    {
        auto* window = new QWidget;
        window->setObjectName(QLatin1String(name));
        window->setAttribute(Qt::WA_DeleteOnClose);
        watch.watch(window);
        windows.add(window);
        return window;
    }

    void TearDown() override
    {
        // No event loop runs between the tests, so the deletions that closing a window has put off
        // are carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const QPointer<QWidget>& window : windows.loaded()) {
            // The main window belongs to the unique_ptr, so deleting it here would free it twice.
            // A pointer whose window is already gone is null, and deleting null does nothing.
            if (window != main.get()) {
                delete window.data();
            }
        }
    }

    testkit::TempSettings settings;
    WindowWatch watch;
    WindowRegistry windows;
    // Declared last because it is built from `windows`; being last, it is also destroyed before
    // the registry and the settings.
    std::unique_ptr<MainWindow> main = std::make_unique<MainWindow>(windows);
};

TEST_F(MainWindowTest, load_placesTheWindowAtItsSavedGeometry)
{
    settings.store(QStringLiteral("MainLeft"), QStringLiteral("1500"));
    settings.store(QStringLiteral("MainTop"), QStringLiteral("3000"));
    settings.store(QStringLiteral("MainWidth"), QStringLiteral("9000"));
    settings.store(QStringLiteral("MainHeight"), QStringLiteral("not a number"));
    main->load();
    // Settings hold 15 units to a pixel: 1500 gives 100, 3000 gives 200 and 9000 gives 600. The
    // unreadable height falls back to the default of 6500, and 6500 / 15 is 433 after rounding
    // down.
    EXPECT_EQ(main->geometry(), QRect(100, 200, 600, 433));
}

TEST_F(MainWindowTest, firstRun_writesTheDefaultsAtExit)
{
    windows.add(main.get());
    main->load();
    main->unload();
    EXPECT_EQ(settings.stored(QStringLiteral("MainLeft")), QStringLiteral("1000"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainTop")), QStringLiteral("1000"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainWidth")), QStringLiteral("6500"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainHeight")), QStringLiteral("6500"));
}

TEST_F(MainWindowTest, savedValues_areWrittenBackAsTheyWereRead)
{
    settings.store(QStringLiteral("MainLeft"), QStringLiteral("1001"));
    settings.store(QStringLiteral("MainTop"), QStringLiteral("77.5"));
    settings.store(QStringLiteral("MainWidth"), QStringLiteral("1.2e4"));
    settings.store(QStringLiteral("MainHeight"), QStringLiteral("oops"));
    windows.add(main.get());
    main->load();
    main->unload();
    // 1001 is not a whole number of pixels, so working it out again from the window's geometry
    // would give a multiple of 15 instead. Numbers keep their value but not their spelling, as
    // "1.2e4" comes back as "12000", and the unreadable height is stored as the default.
    EXPECT_EQ(settings.stored(QStringLiteral("MainLeft")), QStringLiteral("1001"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainTop")), QStringLiteral("77.5"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainWidth")), QStringLiteral("12000"));
    EXPECT_EQ(settings.stored(QStringLiteral("MainHeight")), QStringLiteral("6500"));
}

TEST_F(MainWindowTest, minimizedAtExit_savesNothing)
{
    windows.add(main.get());
    main->load();
    main->setWindowState(Qt::WindowMinimized);
    main->unload();
    EXPECT_FALSE(settings.hasAny());
}

TEST_F(MainWindowTest, unload_closesEveryOtherWindowLastLoadedFirst_andEndsTheProgramOnce)
{
    windows.add(main.get());
    main->load();
    QPointer<QWidget> browser = loadWindow("browser");
    QPointer<QWidget> splash = loadWindow("splash");
    QPointer<QWidget> search = loadWindow("search");
    browser->show();
    splash->show();
    search->show();
    QSignalSpy ended(main.get(), &MainWindow::unloaded);

    main->unload();
    // The second call must have no effect: the closed list and the single signal below cover both
    // calls.
    main->unload();
    EXPECT_EQ(watch.closed,
              (QStringList{QStringLiteral("search"), QStringLiteral("splash"), QStringLiteral("browser")}));
    EXPECT_EQ(ended.size(), 1);
    // Closed windows leave the registry at once, while the widgets themselves live on until the
    // deferred deletions are sent below.
    EXPECT_EQ(windows.loaded(), QList<QPointer<QWidget>>{main.get()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(browser.isNull() && splash.isNull() && search.isNull()) << "closed windows are unloaded";
    EXPECT_FALSE(main->isVisible());
}

TEST_F(MainWindowTest, windowThatEndsTheProgramAsItCloses_isClosedOnce)
{
    windows.add(main.get());
    main->load();
    QWidget* browser = loadWindow("browser");
    // As the browser window does: its closing unloads the main window, which closes it in turn.
    struct EndsProgramOnClose final : QObject {
        MainWindow* main;
        explicit EndsProgramOnClose(MainWindow* owner)
            : main(owner)
        {
        }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close) {
                main->unload();
            }
            return false;
        }
    } endsProgram(main.get());
    // The filter installed last runs first, so unload() is called before `watch` sees this close.
    // Returning false then lets the event go on to `watch`. The list would have two entries if the
    // nested closing sent a second close event.
    browser->installEventFilter(&endsProgram);
    QSignalSpy ended(main.get(), &MainWindow::unloaded);

    browser->close();
    EXPECT_EQ(watch.closed, QStringList{QStringLiteral("browser")});
    EXPECT_EQ(ended.size(), 1);
    EXPECT_EQ(settings.stored(QStringLiteral("MainWidth")), QStringLiteral("6500"));
}

TEST_F(MainWindowTest, closingTheMainWindow_unloadsIt)
{
    windows.add(main.get());
    main->load();
    loadWindow("browser")->show();
    QSignalSpy ended(main.get(), &MainWindow::unloaded);
    main->close();
    // The main window is not watched, so its own closing does not appear in the list.
    EXPECT_EQ(watch.closed, QStringList{QStringLiteral("browser")});
    EXPECT_EQ(ended.size(), 1);
}

} // namespace
} // namespace morvane
