// The desktop's preference for dark or light, as the settings portal on the session bus tells it,
// with a portal of the test's own on the desktop harness's bus.

#include "shell/application.h"
#include "shell/darkpages/darkcolours.h"
#include "shell/darkpages/desktopappearance.h"
#include "shell/window/browserwindow.h"
#include "tests/shell/fakesettingsportal.h"
#include "tests/shell/testcatalogue.h"
#include "tests/support/desktopsession.h"
#include "tests/support/tempsettings.h"
#include "tests/support/webwait.h"

#include <QAction>
#include <QApplication>
#include <QDBusConnection>
#include <QPalette>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace morvane {
namespace {

using testkit::FakeSettingsPortal;
using testkit::PortalAnswers;

// Checks the dark or light choice at two levels: the bare decision for each kind of portal answer,
// then a whole program started under a portal that prefers dark. Both need a session bus, so the
// fixture skips them where there is none; the test that opens windows asks for a desktop itself.
class DesktopAppearanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus: " << testkit::screenReaderBusMissing();
        }
    }

    // The light palette is derived from a white button colour, so neither palette depends on the
    // desktop the tests run on.
    static QPalette palette(bool dark) { return dark ? darkWindowPalette() : QPalette(Qt::white); }
};

TEST_F(DesktopAppearanceTest, theDesktopsColourSchemeDecides_elseThePalettesLightness)
{
    // Where the portal states a preference, the palette says the opposite: scheme 2 with a dark
    // palette must give false, so an answer taken from the palette would fail the row. Schemes 0
    // and 7 state none, and there the palette decides.
    const struct {
        const char* what;
        std::optional<PortalAnswers> portal;
        bool darkPalette;
        bool prefersDark;
    } cases[] = {
        {"a portal that prefers dark", PortalAnswers{1}, false, true},
        {"a portal that prefers light", PortalAnswers{2}, true, false},
        {"a portal with no preference, a dark palette", PortalAnswers{0}, true, true},
        {"a portal with no preference, a light palette", PortalAnswers{0}, false, false},
        {"an older portal, with Read alone", PortalAnswers{1, false}, false, true},
        {"a portal without the setting, a dark palette", PortalAnswers{1, true, false}, true, true},
        {"a scheme of a later kind, a light palette", PortalAnswers{7}, false, false},
        {"no portal, a dark palette", std::nullopt, true, true},
        {"no portal, a light palette", std::nullopt, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        // Lives for one row only, so a portal from an earlier row does not answer in the rows that
        // have none.
        std::optional<FakeSettingsPortal> portal;
        if (row.portal) {
            portal.emplace(*row.portal);
            // With the portal not on the bus, the row would test the palette instead.
            ASSERT_TRUE(portal->isOnTheBus());
        }
        EXPECT_EQ(desktopPrefersDark(QDBusConnection::sessionBus(), palette(row.darkPalette)), row.prefersDark);
    }
}

TEST_F(DesktopAppearanceTest, firstStartOnADarkDesktop_opensWithDarkPages_andKeepsNoChoiceOfItsOwn)
{
    if (!testkit::desktopMissing().empty()) {
        GTEST_SKIP() << testkit::desktopMissing();
    }
    // Settings, catalogue and portal are made before the program and outlive it, since its start
    // reads the preference and the stored settings are looked at after its end.
    const testkit::TempSettings settings;
    const testkit::TestCatalogue catalogue;
    const FakeSettingsPortal portal(PortalAnswers{1});
    ASSERT_TRUE(portal.isOnTheBus());
    {
        Application program(catalogue.folder());
        program.start();
        ASSERT_NE(program.browserWindow(), nullptr);
        const QList<QAction*> keys = program.browserWindow()->actions();
        const auto toggle = std::find_if(keys.begin(), keys.end(), [](const QAction* action) {
            return action->objectName() == QLatin1String("mnuDarkPages");
        });
        // Must stop the test here, as the next line dereferences the iterator.
        ASSERT_NE(toggle, keys.end()) << "the window's keys reach the toggle";
        EXPECT_TRUE((*toggle)->isChecked());
        EXPECT_TRUE(isDarkPalette(QApplication::palette()));
        // The application's palette is dark as soon as start() returns; the window's own is given
        // time to follow.
        EXPECT_TRUE(testkit::waitUntil([&] { return isDarkPalette(program.browserWindow()->palette()); },
                                       "the window's dark palette"));
    }
    EXPECT_TRUE(settings.stored(QStringLiteral("DarkPages")).isEmpty()) << "the desktop is asked at the next start";
    // Looked at once the block has destroyed the program: its dark palette must not stay behind in
    // the application object, which outlives it.
    EXPECT_FALSE(isDarkPalette(QApplication::palette()));
}

} // namespace
} // namespace morvane
