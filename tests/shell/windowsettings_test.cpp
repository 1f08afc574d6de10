/*
 * Checks that window geometry, the dark pages choice and the browser's tabs go into the settings
 * file and come back unchanged, and that a damaged value or file costs as little as possible.
 * Loads and saves go through a fresh WindowSettings each time, so a value that comes back has
 * passed through the store and not through an object's memory. Damaged values are put in with the
 * store's own helper, past the code under test. The strange-file test instead builds the file
 * itself and compares what stands at its path before and after a save.
 */
#include "shell/settings/windowsettings.h"

#include "tests/support/qtprinting.h"
#include "tests/support/strangefiles.h"
#include "tests/support/tempcatalogue.h"
#include "tests/support/tempsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <sys/stat.h>

namespace morvane {

// Found by argument lookup, so a failed comparison shows the state readably.
void PrintTo(const BrowserWindowState& state, std::ostream* out)
{
    // A side without a value prints as "unset", which keeps it apart from a window placed at 0.
    const auto side = [](const std::optional<float>& value) {
        return value ? WindowSettings::textOf(*value).toStdString() : std::string("unset");
    };
    *out << "{left " << side(state.left) << ", top " << side(state.top) << ", width " << state.width << ", height "
         << state.height << (state.maximized ? ", maximized" : ", normal") << ", zoom " << state.zoom << "}";
}

namespace {

// GoogleTest builds a new fixture object for each test, so no test starts with the settings
// another one saved.
class WindowSettingsTest : public testing::Test {
protected:
    testkit::TempSettings settings;
};

TEST_F(WindowSettingsTest, firstRun_givesTheDefaults)
{
    // The sides stand in the order left, top, width, height. The load must not write these
    // defaults back, which the next check holds it to.
    EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{1000, 1000, 6500, 6500}));
    EXPECT_FALSE(settings.hasAny()) << "loading writes nothing";
}

TEST_F(WindowSettingsTest, savedGeometry_comesBack)
{
    // Four different numbers, so that two sides swapped on the way out or in would show; 240.5
    // shows that a fraction survives.
    WindowSettings().saveMainWindow(WindowGeometry{120, 240.5F, 9000, 7005});
    EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{120, 240.5F, 9000, 7005}));
}

TEST_F(WindowSettingsTest, save_writesEachSideAsTextUnderItsKey)
{
    WindowSettings().saveMainWindow(WindowGeometry{1000, 1000, 6500, 6500});
    // The whole file is compared, so an extra key or a number written as 6500.0 fails too. The
    // keys stand in alphabetical order, not in that of the struct's sides.
    const QByteArray file = settings.fileBytes();
    EXPECT_EQ(file, QByteArray("[Settings]\nMainHeight=6500\nMainLeft=1000\nMainTop=1000\nMainWidth=6500\n"));
}

TEST_F(WindowSettingsTest, darkPages_isNoChoiceAtFirst_thenKeptAsTheReaderChose_besideTheOtherSettings)
{
    // "Never chosen" has to stay distinct from "chosen off": the first is nullopt, the second,
    // further down, is false.
    EXPECT_EQ(WindowSettings().loadDarkPages(), std::nullopt);
    WindowSettings().saveMainWindow(WindowGeometry{1000, 1000, 6500, 6500});
    WindowSettings().saveDarkPages(true);
    EXPECT_EQ(WindowSettings().loadDarkPages(), true);
    EXPECT_EQ(settings.fileBytes(),
              QByteArray("[Settings]\nDarkPages=on\nMainHeight=6500\nMainLeft=1000\nMainTop=1000\nMainWidth=6500\n"));
    // Choosing light pages stores a choice of its own. Were the key merely removed, the load below
    // would give nullopt again.
    WindowSettings().saveDarkPages(false);
    EXPECT_EQ(WindowSettings().loadDarkPages(), false);
    EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{1000, 1000, 6500, 6500}));
}

TEST_F(WindowSettingsTest, storedValueThatIsNoNumber_givesThatSidesDefault)
{
    // "1,5" has a decimal comma. "nan" and the infinities are texts many number parsers accept, so
    // they need turning away on purpose, and 1e39 lies beyond the largest float, about 3.4e38,
    // though a double would hold it.
    const char* const cases[] = {"", "abc", "12px", "1,5", "nan", "inf", "-inf", "1e39"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        // Left and width get the bad text while top and height get good numbers. The expected
        // {1000, 25, 6500, 4000} thus shows that a bad side falls back alone and doesn't take its
        // neighbours with it.
        settings.store(QStringLiteral("MainLeft"), QLatin1String(text));
        settings.store(QStringLiteral("MainTop"), QStringLiteral("25"));
        settings.store(QStringLiteral("MainWidth"), QLatin1String(text));
        settings.store(QStringLiteral("MainHeight"), QStringLiteral("4000"));
        EXPECT_EQ(WindowSettings().loadMainWindow(), (WindowGeometry{1000, 25, 6500, 4000}));
    }
}

TEST_F(WindowSettingsTest, storedNumbers_readInTheirUsualForms)
{
    // Blanks around a number and exponents are accepted, and 0 and -90 come back as they are, so
    // loading sets no lower bound on a width. The values listed are exact in binary, which is why
    // plain equality is enough.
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
    // Without a saved position both left and top are nullopt rather than some default number; only
    // the size has one, 15600 by 15000.
    EXPECT_EQ(WindowSettings().loadBrowserWindow(),
              (BrowserWindowState{std::nullopt, std::nullopt, 15600, 15000, false, 1}));
    EXPECT_FALSE(settings.hasAny()) << "loading writes nothing";
}

TEST_F(WindowSettingsTest, browserWindow_savedStateComesBack)
{
    // The order matters: the last state has no position and follows two that have one, so it comes
    // back equal only if saving it also does away with the left and top stored before.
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
    // The main window's values are stored as raw text, not through saveMainWindow, so this test
    // rests on the browser window's save alone.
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

    // Saving over a placed, maximized window: the 1500 and 750 from the first save must not
    // linger, or the window would come back placed where nobody left it.
    WindowSettings().saveBrowserWindow(BrowserWindowState{std::nullopt, std::nullopt, 12000, 9000, false, 1});
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserState")), QStringLiteral("normal"));
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserLeft")), QString());
    EXPECT_EQ(settings.stored(QStringLiteral("BrowserTop")), QString());
}

TEST_F(WindowSettingsTest, browserWindow_storedValueNotUnderstood_givesItsDefault)
{
    // Each row spoils one key and expects just that field to fall back. "Maximized" counts as not
    // understood because the state's text is matched by case, and an unknown state means a normal
    // window.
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
        // Saved anew in each round to mend the key the round before spoiled. Its values all differ
        // from the defaults, so a fallback can't pass for a value that was read.
        WindowSettings().saveBrowserWindow(BrowserWindowState{100, 200, 6000, 4000, true, 2});
        settings.store(QLatin1String(row.key), QLatin1String(row.text));
        EXPECT_EQ(WindowSettings().loadBrowserWindow(), row.expected);
    }
}

TEST_F(WindowSettingsTest, browserWindow_tabsComeBack_andFewerSavedLeaveNoneOfTheOthersBehind)
{
    const QUrl frameset(QStringLiteral("morvane://catalogue/morvane.html"));
    // The encoded blank has to stay %20 in the file, since a plain blank is what separates the two
    // addresses of one tab.
    const QUrl page(QStringLiteral("morvane://catalogue/a%20b.html#later"));
    const QUrl result(QStringLiteral("morvane://catalogue/result.html?search=12"));
    BrowserWindowState state{std::nullopt, std::nullopt, 12000, 9000, false, 1};
    state.tabs = {SavedTab{frameset, result}, SavedTab{page}, SavedTab{frameset, page}};
    // Counted from 0 here but from 1 in the file, like the Tab keys: index 2, the third tab, is
    // stored as "3".
    state.currentTab = 2;
    WindowSettings().saveBrowserWindow(state);
    EXPECT_EQ(settings.stored(QStringLiteral("Tab1")),
              QStringLiteral("morvane://catalogue/morvane.html morvane://catalogue/result.html?search=12"));
    EXPECT_EQ(settings.stored(QStringLiteral("Tab2")), QStringLiteral("morvane://catalogue/a%20b.html#later"));
    EXPECT_EQ(settings.stored(QStringLiteral("CurrentTab")), QStringLiteral("3"));
    EXPECT_EQ(WindowSettings().loadBrowserWindow(), state);

    // Going from three tabs to none must remove the numbered keys as well; a leftover Tab3 could
    // otherwise turn up again in a later load.
    state.tabs.clear();
    state.currentTab = 0;
    WindowSettings().saveBrowserWindow(state);
    for (const char* key : {"Tab1", "Tab2", "Tab3", "CurrentTab"}) {
        EXPECT_EQ(settings.stored(QLatin1String(key)), QString()) << key;
    }
    EXPECT_EQ(WindowSettings().loadBrowserWindow(), state);
}

TEST_F(WindowSettingsTest, browserWindow_tabsAreSavedWithTheirCatalogue_whichGoesWithThem)
{
    // The accented letter, the blank and the comma are there because an ini file has to escape or
    // quote some of them; QSettings would take a bare comma for a list separator.
    const QString catalogue = QStringLiteral("/home/ann/Catalogues/Caf\u00E9 bands, 2026");
    BrowserWindowState state{std::nullopt, std::nullopt, 12000, 9000, false, 1};
    state.tabs = {SavedTab{QUrl(QStringLiteral("morvane://catalogue/a.html"))},
                  SavedTab{QUrl(QStringLiteral("morvane://catalogue/b.html"))}};
    state.tabsCatalogue = catalogue;
    WindowSettings().saveBrowserWindow(state);
    EXPECT_EQ(settings.stored(QStringLiteral("TabsCatalogue")), catalogue);
    EXPECT_EQ(WindowSettings().loadBrowserWindow(), state);

    // Without tabs there is no catalogue of theirs, saved or read.
    state.tabs.clear();
    WindowSettings().saveBrowserWindow(state);
    EXPECT_EQ(settings.stored(QStringLiteral("TabsCatalogue")), QString());
    // Puts a catalogue back without tabs, which a save wouldn't do, to show that the load also
    // checks for tabs and doesn't rely on the save having tidied up.
    settings.store(QStringLiteral("TabsCatalogue"), catalogue);
    EXPECT_EQ(WindowSettings().loadBrowserWindow().tabsCatalogue, QString());
}

TEST_F(WindowSettingsTest, browserWindow_savedTabNotUnderstood_isLeftOut_andTheTabInFrontHeldToThoseThere)
{
    const QUrl a(QStringLiteral("morvane://catalogue/a.html"));
    const QUrl b(QStringLiteral("morvane://catalogue/b.html"));
    // One bad address drops its whole tab, even beside a good one, and so does a third address.
    // The raw blank in "cata logue" splits that text into two parts, of which the second is no
    // full address. A tab number that is out of range or no number gives the first tab, not the
    // nearest one: "3" with two tabs gives index 0, not 1.
    const struct {
        const char* key;
        const char* text;
        std::vector<SavedTab> tabs;
        int currentTab;
    } cases[] = {
        {"Tab2", "b.html", {SavedTab{a}}, 0},
        {"Tab2", "morvane://catalogue/b.html b.html", {SavedTab{a}}, 0},
        {"Tab2", "morvane://catalogue/b.html morvane://catalogue/a.html x", {SavedTab{a}}, 0},
        {"Tab2", "morvane://cata logue/b.html", {SavedTab{a}}, 0},
        {"Tab2", "", {SavedTab{a}}, 0},
        {"CurrentTab", "3", {SavedTab{a}, SavedTab{b}}, 0},
        {"CurrentTab", "0", {SavedTab{a}, SavedTab{b}}, 0},
        {"CurrentTab", "two", {SavedTab{a}, SavedTab{b}}, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.text);
        BrowserWindowState saved;
        saved.tabs = {SavedTab{a}, SavedTab{b}};
        // The second tab is in front, so the 0 expected in each row can't simply be the saved
        // value. Where Tab2 is dropped, the stored number 2 points past the one tab left and falls
        // back to the first.
        saved.currentTab = 1;
        WindowSettings().saveBrowserWindow(saved);
        settings.store(QLatin1String(row.key), QLatin1String(row.text));
        const BrowserWindowState loaded = WindowSettings().loadBrowserWindow();
        EXPECT_EQ(loaded.tabs, row.tabs);
        EXPECT_EQ(loaded.currentTab, row.currentTab);
    }
}

// The settings the reader's file holds in each case that reads, and those saved over them.
const char* const kSavedSettings = "[Settings]\nBrowserHeight=4000\nBrowserWidth=7000\n";
// Only the height and width come from the text above; the other fields are the defaults for keys
// that aren't there.
const BrowserWindowState kSaved{std::nullopt, std::nullopt, 7000, 4000, false, 1};
// Differs from kSaved in position, size, state and zoom, so a save that reached the file only in
// part would show.
const BrowserWindowState kSavedOver{300, 200, 9000, 6000, true, 1.5F};

void writeBytes(const std::string& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. Binary mode keeps line ends and zero bytes as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

// What stands at a path: what it is, where a link leads and what a plain file there holds.
struct Place {
    // The type of what stands at the path itself: a link counts as a link, whatever it leads to.
    std::filesystem::file_type type = std::filesystem::file_type::none;
    std::filesystem::path linkTarget;
    std::string bytes;

    friend bool operator==(const Place&, const Place&) = default;
};

Place placeAt(const std::string& path)
{
    // symlink_status doesn't follow a link, unlike the is_regular_file below, so a link to a plain
    // file yields its target and that file's bytes.
    Place place{std::filesystem::symlink_status(path).type(), {}, {}};
    if (place.type == std::filesystem::file_type::symlink) {
        place.linkTarget = std::filesystem::read_symlink(path);
    }
    std::error_code ignored;
    // Keeps the helper from reading a pipe or the zero device, where a read might not end, and
    // from loading the huge file. The bytes then stay empty, so a small file saved in such a place
    // would still show as a difference.
    if (std::filesystem::is_regular_file(path, ignored) && std::filesystem::file_size(path, ignored) < 4096) {
        place.bytes = testkit::readBytes(path);
    }
    return place;
}

struct SettingsFileCase {
    const char* name;
    // Makes the settings file at `file`, with `elsewhere` for what a link leads to.
    std::function<void(const std::string& file, const testkit::TempCatalogue& elsewhere)> make;
    bool read;    // the settings come from the file, else they are the defaults
    bool written; // a save reaches the file, else it is left as it is, and what it holds stays
};

// Reading and writing are separate answers: the last case is read but not written, because a save
// would lose the lines that are no settings.
const SettingsFileCase kSettingsFileCases[] = {
    {"a plain file", [](const std::string& file, const auto&) { writeBytes(file, kSavedSettings); }, true, true},
    {"a named pipe", [](const std::string& file, const auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, false,
     false},
    {"a symbolic link to a zero device",
     [](const std::string& file, const testkit::TempCatalogue& elsewhere) {
         std::filesystem::create_symlink(testkit::zeroDevice(elsewhere), file);
     },
     false, false},
    {"a symbolic link to a settings file of the reader's own",
     [](const std::string& file, const testkit::TempCatalogue& elsewhere) {
         elsewhere.write("dotfiles/Morvane.conf", kSavedSettings);
         std::filesystem::create_symlink(elsewhere.path("dotfiles/Morvane.conf"), file);
     },
     true, true},
    {"a folder", [](const std::string& file, const auto&) { std::filesystem::create_directory(file); }, false, false},
    {"a file that claims 100 GB",
     [](const std::string& file, const auto&) {
         writeBytes(file, "");
         // 100 shifted by 30 bits is 107374182400 bytes, too many for a 32-bit int, hence the
         // wider type. The file is only stretched, not filled, so on file systems with sparse
         // files it takes hardly any room.
         std::filesystem::resize_file(file, std::uintmax_t{100} << 30);
     },
     false, false},
    {"garbage",
     [](const std::string& file, const auto&) {
         // The length is passed because the text holds zero bytes, at the first of which a plain C
         // string would end. The literal is split after \x7f since the E would otherwise be read
         // as one more hex digit.
         writeBytes(file, std::string("\x7f"
                                      "ELF\x02\x01\x01\0\0[Settings\n=\xff\xfe\r\n\0BrowserWidth",
                                      30));
     },
     false, false},
    {"settings among lines that are none",
     [](const std::string& file, const auto&) {
         writeBytes(file, std::string("; a note\n[Settings]\nBrowserHeight=4000\nnot a setting\nBrowserWidth=7000\n"));
     },
     true, false},
};

TEST_F(WindowSettingsTest, aStrangeFileInItsPlace_givesTheDefaultsWithoutWaiting_andIsOnlyWrittenWhenReadWhole)
{
    for (const SettingsFileCase& c : kSettingsFileCases) {
        SCOPED_TRACE(c.name);
        const testkit::TempSettings own;
        const testkit::TempCatalogue elsewhere;
        // The cases create the file directly, which fails if its folder isn't there yet.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(own.file()).absolutePath()));
        const std::string file = QFile::encodeName(own.file()).toStdString();
        c.make(file, elsewhere);
        // Taken before the first load, so a load that alters the file is caught as well as a save
        // that does.
        const Place before = placeAt(file);

        // Opening a pipe for reading normally waits for a writer, and here there is none: a load
        // that did so would hang the test instead of failing it.
        EXPECT_EQ(WindowSettings().loadBrowserWindow(), c.read ? kSaved : BrowserWindowState{});
        WindowSettings().saveBrowserWindow(kSavedOver);
        const Place after = placeAt(file);
        if (!c.written) {
            EXPECT_EQ(after, before) << "left as it is";
            EXPECT_EQ(WindowSettings().loadBrowserWindow(), c.read ? kSaved : BrowserWindowState{});
            continue;
        }
        // A save that put a new file in the link's place would leave no link target here. For a
        // plain file both targets are empty.
        EXPECT_EQ(after.linkTarget, before.linkTarget) << "a link stays, to the same file";
        EXPECT_EQ(WindowSettings().loadBrowserWindow(), kSavedOver);
    }
}

TEST(WindowSettingsText, wholeNumbersHaveNoFraction)
{
    // 16777216 is 2 to the 24th; printing with six significant digits would give 1.67772e+07. 0.1F
    // isn't exactly 0.1, and its text must not show the digits of that difference.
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
