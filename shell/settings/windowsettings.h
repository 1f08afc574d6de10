#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

class QSettings;

namespace morvane {

// A window's place and size in twips, as the saved settings hold them.
struct WindowGeometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// A tab of the browser window as it is kept: the page it shows, and the page its content frame
// shows there (empty when it shows none).
struct SavedTab {
    QUrl top;
    QUrl content{};

    friend bool operator==(const SavedTab&, const SavedTab&) = default;
};

// What the browser window keeps from one run to the next: its place and size in twips (the size
// it has when it is not maximized), whether it is maximized, the zoom of its pages, and its tabs
// where two or more were open, with the one in front and the catalogue they were open on.
struct BrowserWindowState {
    std::optional<float> left; // without both left and top, the desktop places the window
    std::optional<float> top;
    // The first size shows the catalogue's frames whole: the column of letters and compilations
    // at the left without a scroll bar, beside the text of a page.
    float width = 15600;
    float height = 15000;
    bool maximized = false;
    float zoom = 1;
    std::vector<SavedTab> tabs{};
    int currentTab = 0;
    // The real path of the catalogue folder the tabs show: every catalogue is shown under the same
    // addresses, which say nothing of it.
    QString tabsCatalogue{};

    friend bool operator==(const BrowserWindowState&, const BrowserWindowState&) = default;
};

// The saved settings: the per-user settings of application (and owner) productName(), section
// kSection, one text value per key, in the reader's settings file. The hidden main window keeps its
// geometry under its four keys; the browser window keeps its own state under keys of its own, and
// the reader's choice of dark pages and the catalogues the reader opened last are kept beside them. Every name they are
// kept under is here.
//
// The file is the reader's, yet another program or a broken disk may leave anything in its place.
// It is opened as the catalogue's pages are, and written anew whole as a plain file of the
// reader's own, never through a link to anything else; Qt's settings read and write a copy of it
// in a folder of the program's own. A file that cannot be read (a named pipe, a device, a folder,
// a file larger than any settings) gives the defaults and is left as it is; so is one that holds
// lines that are no settings, after the settings it holds are read.
class WindowSettings final {
public:
    static constexpr const char* kSection = "Settings";

    static constexpr const char* kMainLeftKey = "MainLeft";
    static constexpr const char* kMainTopKey = "MainTop";
    static constexpr const char* kMainWidthKey = "MainWidth";
    static constexpr const char* kMainHeightKey = "MainHeight";

    static constexpr const char* kBrowserLeftKey = "BrowserLeft";
    static constexpr const char* kBrowserTopKey = "BrowserTop";
    static constexpr const char* kBrowserWidthKey = "BrowserWidth";
    static constexpr const char* kBrowserHeightKey = "BrowserHeight";
    static constexpr const char* kBrowserStateKey = "BrowserState";
    static constexpr const char* kBrowserZoomKey = "BrowserZoom";
    static constexpr const char* kNormalState = "normal";
    static constexpr const char* kMaximizedState = "maximized";
    // The tabs, "Tab1" to "Tab<kMostTabs>" with no gap: each the address of its page and, after a
    // space, the one its content frame shows; the number of the tab in front; and the catalogue
    // folder they show.
    static constexpr const char* kTabKeyPrefix = "Tab";
    static constexpr const char* kCurrentTabKey = "CurrentTab";
    static constexpr const char* kTabsCatalogueKey = "TabsCatalogue";
    static constexpr int kMostTabs = 50;

    // Whether the pages are shown dark, once the reader has chosen: "on" or "off".
    static constexpr const char* kDarkPagesKey = "DarkPages";
    static constexpr const char* kOn = "on";
    static constexpr const char* kOff = "off";

    // The catalogue folders the reader opened last, the latest first, under "RecentCatalogue1" and on.
    static constexpr const char* kRecentCatalogueKey = "RecentCatalogue";
    static constexpr int kRecentCatalogues = 8;

    static constexpr WindowGeometry kDefaultGeometry{1000, 1000, 6500, 6500};

    // Morvane/Morvane.conf in the reader's settings folder, $XDG_CONFIG_HOME (else ~/.config).
    static QString file();

    // Reads the reader's settings, at their section.
    WindowSettings();
    ~WindowSettings();
    WindowSettings(const WindowSettings&) = delete;
    WindowSettings& operator=(const WindowSettings&) = delete;

    // The main window's geometry. A side that is missing, or whose text is not a finite number,
    // gives its default.
    WindowGeometry loadMainWindow() const;
    void saveMainWindow(const WindowGeometry& geometry);

    // The browser window's state. A value that is missing or not understood gives its default; a
    // tab whose addresses are not whole URLs is left out.
    BrowserWindowState loadBrowserWindow() const;
    void saveBrowserWindow(const BrowserWindowState& state);

    // The reader's choice of dark pages; nothing before the reader has chosen, or when the saved
    // text is neither "on" nor "off".
    std::optional<bool> loadDarkPages() const;
    void saveDarkPages(bool on);

    // The recent catalogue folders, at most kRecentCatalogues of them, each once; an empty text
    // is none.
    QStringList loadRecentCatalogues() const;
    void saveRecentCatalogues(const QStringList& folders);

    // A saved length in twips as logical pixels. A saved side may hold any number; on screen it is
    // held to what a window can take.
    static int pixelsOf(float twips);

    // The text a number is saved as: the shortest decimal that reads back as the same number, so a
    // whole number has no fraction.
    static QString textOf(float value);

private:
    void readFile();
    void writeFile();
    QString text(const char* key) const;
    QString text(const QString& key) const;
    void setText(const char* key, const QString& text);
    void setText(const QString& key, const QString& text);
    void remove(const char* key);
    void remove(const QString& key);
    std::optional<float> numberAt(const char* key) const;
    float numberOrDefault(const char* key, float fallback) const;
    void setNumber(const char* key, float value);
    std::vector<SavedTab> loadTabs() const;
    void saveTabs(const BrowserWindowState& state);

    QString file_;
    QTemporaryDir copyFolder_;
    // Qt's settings on the copy; none when the file or the copy could not be made.
    std::unique_ptr<QSettings> settings_;
    // The file could not be read whole as settings, and is not written over.
    bool keepFileAsItIs_ = false;
};

} // namespace morvane
