#pragma once

#include "shell/darkpages/darkpages.h"
#include "shell/web/cataloguepage.h"
#include "shell/window/browserwindow.h"
#include "tests/shell/catalogueprofile.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <utility>

namespace morvane::testkit {

inline const QString kMainFrame = QStringLiteral("mainFrame");

// A browser window on a test catalogue of its own, with the actions it asks of the program counted.
class BrowserWindowTest : public testing::Test {
protected:
    void SetUp() override { createWindow(); }

    // A window of its own, as the program makes one at its start.
    void createWindow()
    {
        BrowserActions actions{[this] { ++searchesOpened; }, [this] { ++programEnds; }, [this] { ++splashEnds; },
                               [this](const QString& folder) {
                                   // As the program does: the addresses lead there.
                                   web.addresses = CatalogueAddress(folder);
                                   cataloguesOpened.append(folder);
                               }};
        actions.keepResult = keepResult;
        window = new BrowserWindow(web.profile(), web.addresses, std::move(actions), darkPages);
    }

    void TearDown() override
    {
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <typename Control>
    Control* control(const char* name) const
    {
        auto* found = window->findChild<Control*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << "no control " << name;
        return found;
    }

    QWebEngineView* view() const { return control<QWebEngineView>("brwWebBrowser"); }
    CataloguePage* page() const { return qobject_cast<CataloguePage*>(view()->page()); }
    QComboBox* addressBox() const { return control<QComboBox>("cboAddress"); }
    QTimer* busyTimer() const { return control<QTimer>("timTimer"); }
    QTimer* splashTimer() const { return control<QTimer>("timTimer1"); }
    QString location() const { return view()->url().toString(); }

    // Shows the window on `startingAddress` and waits for the page to load.
    testing::AssertionResult showAt(const QString& startingAddress)
    {
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        window->setStartingAddress(startingAddress);
        window->show();
        return received(finished);
    }

    testing::AssertionResult showOnStartPage()
    {
        testing::AssertionResult shown = showAt(web.catalogue.path("morvane.html"));
        if (shown) {
            shown = waitForFrame(page(), kMainFrame, TestCatalogue::url("welcome.html"));
        }
        return shown;
    }

    // Types into the address box as the reader does: the keys go where the keyboard focus is, which
    // is the box itself, not its text field.
    void typeAddress(const QString& text) const
    {
        addressBox()->setFocus();
        addressBox()->lineEdit()->clear();
        QTest::keyClicks(addressBox(), text);
        QTest::keyClick(addressBox(), Qt::Key_Return);
    }

    testing::AssertionResult enterAddress(const QString& text) const
    {
        QSignalSpy finished(page(), &QWebEnginePage::loadFinished);
        typeAddress(text);
        return received(finished);
    }

    void clickButton(const char* key) const
    {
        auto* toolBar = control<QToolBar>("tbToolBar");
        QAction* button = toolBar->findChild<QAction*>(QLatin1String(key));
        ASSERT_NE(button, nullptr) << "no button " << key;
        QTest::mouseClick(toolBar->widgetForAction(button), Qt::LeftButton);
    }

    // Brings the window to the front with the keyboard in the page, as the reader has it while reading.
    testing::AssertionResult activateWithFocusInThePage() const
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window)) {
            return testing::AssertionFailure() << "the browser window never became active";
        }
        view()->setFocus();
        return waitUntil(
            [this] {
                return QApplication::focusWidget() != nullptr && QApplication::focusWidget()->parentWidget() == view();
            },
            "the keyboard in the page");
    }

    // The start page shown, and the window in front with the keyboard in the page.
    testing::AssertionResult shownInTheWindow()
    {
        testing::AssertionResult shown = showOnStartPage();
        if (shown) {
            shown = activateWithFocusInThePage();
        }
        return shown;
    }

    // Presses `keys` where the keyboard is.
    void press(QKeyCombination keys) const
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus != nullptr ? focus : window.data(), keys.key(), keys.keyboardModifiers());
    }

    // Turns the mouse wheel over the page with Ctrl held, by `notches` (away from the reader when
    // more than 0); a 0 turns it by half a notch.
    void turnWheelWithCtrl(int notches) const
    {
        QWidget* surface = view()->focusProxy();
        const QPointF inside(10, 10);
        const int turn = notches == 0 ? 60 : notches * 120;
        QWheelEvent wheel(inside, surface->mapToGlobal(inside), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(surface, &wheel);
    }

    testing::AssertionResult busyTimerStopped() const
    {
        return waitUntil([this] { return !busyTimer()->isActive(); }, "the busy timer's end");
    }

    testing::AssertionResult showResultPage()
    {
        window->showResult(web.catalogue.path("result.html"), QStringLiteral("Result"), QStringLiteral("all-text"));
        return waitForFrame(page(), kMainFrame, TestCatalogue::url("result.html"));
    }

    TempSettings settings;
    // Light, as on a desktop that prefers light, until a test turns it over.
    DarkPages darkPages{[] { return false; }};
    CatalogueProfile web;
    // How the window keeps a search's result page: by default it keeps none.
    std::function<std::optional<QUrl>(const QString&)> keepResult;
    int searchesOpened = 0;
    int programEnds = 0;
    int splashEnds = 0;
    QStringList cataloguesOpened;
    QPointer<BrowserWindow> window;
};

} // namespace morvane::testkit
