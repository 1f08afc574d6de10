#include "shell/windowsettings.h"

#include "tests/shell/qtprinting.h"
#include "tests/shell/tempsettings.h"

#include <gtest/gtest.h>

#include <ostream>

namespace morvane {

// Found by argument lookup, so a failed comparison shows the state readably.
void PrintTo(const BrowserWindowState& state, std::ostream* out)
{
    const auto side = [](const std::optional<float>& value) {
        return value ? WindowSettings::textOf(*value).toStdString() : std::string("unset");
    };
    *out << "{left " << side(state.left) << ", top " << side(state.top) << ", width " << state.width << ", height "
         << state.height << (state.maximized ? ", maximized" : ", normal") << ", zoom " << state.zoom << "}";
}

namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    testing::TempSettings settings;
};

TEST_F(WindowSettingsTest, firstRun_givesTheDefaults)
{
    EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{1000, 1000, 6500, 6500}));
    EXPECT_FALSE(settings.hasAny()) << "loading writes nothing";
}

TEST_F(WindowSettingsTest, savedGeometry_comesBack)
{
    WindowSettings().saveMainWindow(WindowGeometry{120, 240.5F, 9000, 7005});
    EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{120, 240.5F, 9000, 7005}));
}

TEST_F(WindowSettingsTest, save_writesEachSideAsTextUnderItsKey)
{
    WindowSettings().saveMainWindow(WindowGeometry{1000, 1000, 6500, 6500});
    const QByteArray file = settings.fileBytes();
    EXPECT_EQ(file, QByteArray("[Settings]\nMainHeight=6500\nMainLeft=1000\nMainTop=1000\nMainWidth=6500\n"));
}

TEST_F(WindowSettingsTest, storedValueThatIsNoNumber_givesThatSidesDefault)
{
    const char* const cases[] = {"", "abc", "12px", "1,5", "nan", "inf", "-inf", "1e39"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        settings.store(QStringLiteral("MainLeft"), QLatin1String(text));
        settings.store(QStringLiteral("MainTop"), QStringLiteral("25"));
        settings.store(QStringLiteral("MainWidth"), QLatin1String(text));
        settings.store(QStringLiteral("MainHeight"), QStringLiteral("4000"));
        EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{1000, 25, 6500, 4000}));
    }
}

TEST_F(WindowSettingsTest, storedNumbers_readInTheirUsualForms)
{
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1500", 1500}, {"-90", -90}, {"1500.25", 1500.25F}, {" 1500 ", 1500}, {"1.5e3", 1500}, {"0", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        settings.store(QStringLiteral("MainWidth"), QLatin1String(row.text));
        EXPECT_EQ(WindowSettings().loadMainWindow().width, row.value);
    }
}

TEST_F(WindowSettingsTest, browserWindow_firstRun_givesTheSizeThatShowsTheCataloguesFrames_unplacedUnzoomed)
{
    EXPECT_EQ(WindowSettings().loadBrowserWindow(),
              (BrowserWindowState{std::nullopt, std::nullopt, 15600, 15000, false, 1}));
    EXPECT_FALSE(settings.hasAny()) << "loading writes nothing";
}

TEST_F(WindowSettingsTest, browserWindow_savedStateComesBack)
{
    const BrowserWindowState cases[] = {
        {120, 240.5F, 9000, 7005, true, 1.25F},
        {-300, 0, 4500, 3000, false, 0.5F},
        {std::nullopt, std::nullopt, 12000, 9000, false, 1},
    };
    for (const BrowserWindowState& state : cases) {
        SCOPED_TRACE(WindowSettings::textOf(state.width).toStdString());
        WindowSettings().saveBrowserWindow(state);
        EXPECT_EQ(WindowSettings().loadBrowserWindow(), state);
    }
}

TEST_F(WindowSettingsTest, browserWindow_savesUnderItsOwnKeys_andLeavesTheMainWindowsAlone)
{
    settings.store(QStringLiteral("MainLeft"), QStringLiteral("1000"));
    settings.store(QStringLiteral("MainTop"), QStringLiteral("1000"));
    settings.store(QStringLiteral("MainWidth"), QStringLiteral("6500"));
    settings.store(QStringLiteral("MainHeight"), QStringLiteral("6500"));
    WindowSettings().saveBrowserWindow(BrowserWindowState{1500, 750, 12000, 9000, true, 1.5F});
    EXPECT_EQ(settings.fileBytes(), QByteArray("[Settings]\n"
                                               "BrowserHeight=9000\nBrowserLeft=1500\nBrowserState=maximized\n"
                                               "BrowserTop=750\nBrowserWidth=12000\nBrowserZoom=1.5\n"
                                               "MainHeight=6500\nMainLeft=1000\nMainTop=1000\nMainWidth=6500\n"));
    EXPECT_EQ(WindowSettings().loadMainWindow(), WindowSettings::kDefaultGeometry);

    WindowSettings().saveBrowserWindow(BrowserWindowState{std::nullopt, std::nullopt, 12000, 9000, false, 1});
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserState")), QStringLiteral("normal"));
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserLeft")), QString());
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserTop")), QString());
}

TEST_F(WindowSettingsTest, browserWindow_storedValueNotUnderstood_givesItsDefault)
{
    const struct {
        const char* key;
        const char* text;
        BrowserWindowState expected;
    } cases[] = {
        {"BrowserLeft", "abc", {std::nullopt, 200, 6000, 4000, true, 2}},
        {"BrowserTop", "12px", {100, std::nullopt, 6000, 4000, true, 2}},
        {"BrowserWidth", "nan", {100, 200, 15600, 4000, true, 2}},
        {"BrowserHeight", "", {100, 200, 6000, 15000, true, 2}},
        {"BrowserState", "Maximized", {100, 200, 6000, 4000, false, 2}},
        {"BrowserState", "minimized", {100, 200, 6000, 4000, false, 2}},
        {"BrowserZoom", "inf", {100, 200, 6000, 4000, true, 1}},
        {"BrowserZoom", "1,5", {100, 200, 6000, 4000, true, 1}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.text);
        WindowSettings().saveBrowserWindow(BrowserWindowState{100, 200, 6000, 4000, true, 2});
        settings.store(QLatin1String(row.key), QLatin1String(row.text));
        EXPECT_EQ(WindowSettings().loadBrowserWindow(), row.expected);
    }
}

TEST(WindowSettingsText, wholeNumbersHaveNoFraction)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1000, "1000"}, {6500, "6500"},         {0, "0"}, {-15, "-15"}, {1234.5F, "1234.5"},
        {0.1F, "0.1"},  {16777216, "16777216"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(WindowSettings::textOf(row.value), QLatin1String(row.text));
    }
}

} // namespace
} // namespace morvane
