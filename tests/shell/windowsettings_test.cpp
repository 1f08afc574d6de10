#include "shell/windowsettings.h"

#include "tests/shell/qtprinting.h"
#include "tests/shell/tempsettings.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    testing::TempSettings settings;
};

TEST_F(WindowSettingsTest, firstRun_givesTheDefaults)
{
    EXPECT_EQ(WindowSettings::load(), (WindowGeometry{1000, 1000, 6500, 6500}));
    EXPECT_FALSE(settings.hasAny()) << "loading writes nothing";
}

TEST_F(WindowSettingsTest, savedGeometry_comesBack)
{
    WindowSettings::save(WindowGeometry{120, 240.5F, 9000, 7005});
    EXPECT_EQ(WindowSettings::load(), (WindowGeometry{120, 240.5F, 9000, 7005}));
}

TEST_F(WindowSettingsTest, save_writesEachSideAsTextUnderItsKey)
{
    WindowSettings::save(WindowGeometry{1000, 1000, 6500, 6500});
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
        EXPECT_EQ(WindowSettings::load(), (WindowGeometry{1000, 25, 6500, 4000}));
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
        EXPECT_EQ(WindowSettings::load().width, row.value);
    }
}

TEST(WindowSettingsText, wholeNumbersHaveNoFraction)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {1000, "1000"}, {6500, "6500"}, {0, "0"}, {-15, "-15"}, {1234.5F, "1234.5"},
        {0.1F, "0.1"},  {16777216, "16777216"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(WindowSettings::textOf(row.value), QLatin1String(row.text));
    }
}

} // namespace
} // namespace morvane
