#pragma once

#include "dialog/searchdialog.h"
#include "shell/application.h"
#include "shell/window/browserwindow.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/bundledcatalogue.h"
#include "tests/support/readercache.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolBar>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace morvane::testkit {

// The whole program on the bundled catalogue, with settings and a cache of the test's own, started
// and with its Search dialog opened from the toolbar as the reader opens it.
class ProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        program->start();
        ASSERT_TRUE(waitForFrame(page(), QStringLiteral("mainFrame"), TestCatalogue::url("welcome.html")));
        auto* toolBar = program->browserWindow()->findChild<QToolBar*>(QStringLiteral("tbToolBar"));
        QTest::mouseClick(toolBar->widgetForAction(toolBar->findChild<QAction*>(QStringLiteral("Search"))),
                          Qt::LeftButton);
        ASSERT_NE(program->searchDialog(), nullptr);
    }

    void TearDown() override
    {
        program.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QWebEnginePage* page() const
    {
        return program->browserWindow()->findChild<QWebEngineView*>(QStringLiteral("brwWebBrowser"))->page();
    }

    template <typename Control>
    Control* dialogControl(const char* name) const
    {
        return program->searchDialog()->findChild<Control*>(QLatin1String(name));
    }

    void chooseScope(const char* scope) const { QTest::mouseClick(dialogControl<QRadioButton>(scope), Qt::LeftButton); }

    // Starts the search and waits for its page, kept under the next number, in the frame.
    testing::AssertionResult pressStartSearch()
    {
        QTest::mouseClick(dialogControl<QPushButton>("cmdStartSearch"), Qt::LeftButton);
        return waitForFrame(page(), QStringLiteral("mainFrame"), TestCatalogue::keptResultUrl(++searches));
    }

    TempSettings settings;
    // The searches' kept pages go into a cache of the test's own, gone with it.
    const ReaderCache cache;
    BundledCatalogue catalogue;
    // Each search's page is kept, and shown under its number.
    int searches = 0;
    std::unique_ptr<Application> program = std::make_unique<Application>(catalogue.folder());
};

} // namespace morvane::testkit
