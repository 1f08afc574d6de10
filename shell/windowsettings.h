#pragma once

#include <QSettings>
#include <QString>

#include <optional>

namespace morvane {

// A window's place and size in twips, as the saved settings hold them.
struct WindowGeometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// What the browser window keeps from one run to the next: its place and size in twips (the size
// it has when it is not maximized), whether it is maximized, and the zoom of its pages.
struct BrowserWindowState {
    std::optional<float> left; // without both left and top, the desktop places the window
    std::optional<float> top;
    // The first size shows the catalogue's frames whole: the column of letters and compilations
    // at the left without a scroll bar, beside the text of a page.
    float width = 15600;
    float height = 15000;
    bool maximized = false;
    float zoom = 1;

    friend bool operator==(const BrowserWindowState&, const BrowserWindowState&) = default;
};

// The saved settings: the per-user settings of application (and owner) productName(), section
// kSection, one text value per key. The hidden main window keeps its geometry under its four keys;
// the browser window keeps its own state under keys of its own. Every name they are kept under is
// here.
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

    static constexpr WindowGeometry kDefaultGeometry{1000, 1000, 6500, 6500};

    // Opens the reader's settings at their section.
    WindowSettings();

    // The main window's geometry. A side that is missing, or whose text is not a finite number,
    // gives its default.
    WindowGeometry loadMainWindow() const;
    void saveMainWindow(const WindowGeometry& geometry);

    // The browser window's state. A value that is missing or not understood gives its default.
    BrowserWindowState loadBrowserWindow() const;
    void saveBrowserWindow(const BrowserWindowState& state);

    // A saved length in twips as logical pixels. A saved side may hold any number; on screen it is
    // held to what a window can take.
    static int pixelsOf(float twips);

    // The text a number is saved as: the shortest decimal that reads back as the same number, so a
    // whole number has no fraction.
    static QString textOf(float value);

private:
    std::optional<float> numberAt(const char* key) const;
    float numberOrDefault(const char* key, float fallback) const;
    void setNumber(const char* key, float value);

    QSettings settings_;
};

} // namespace morvane
