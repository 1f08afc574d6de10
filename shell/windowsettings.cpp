/*
 * Reads and writes the window state as text values in one settings group, which the constructor
 * opens and leaves open, so the keys used later are relative to it. Loading numbers goes through
 * numberAt(), which turns missing or unusable text into no value, and numberOrDefault(), which
 * fills that gap. Saving them goes through setNumber() and textOf(), whose text for a finite
 * number reads back as the same float.
 */
#include "shell/windowsettings.h"

#include "dialog/twips.h"
#include "shell/productname.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvane {
namespace {

// Ties a key to the member it fills, so loading and saving walk one table and cannot disagree
// about a side.
struct Side {
    const char* key;
    float WindowGeometry::*value;
};

constexpr std::array kSides{
    Side{WindowSettings::kMainLeftKey, &WindowGeometry::left},
    Side{WindowSettings::kMainTopKey, &WindowGeometry::top},
    Side{WindowSettings::kMainWidthKey, &WindowGeometry::width},
    Side{WindowSettings::kMainHeightKey, &WindowGeometry::height},
};

} // namespace

WindowSettings::WindowSettings()
    : settings_(productName(), productName())
{
    settings_.beginGroup(QLatin1String(kSection));
}

WindowGeometry WindowSettings::loadMainWindow() const
{
    WindowGeometry geometry;
    for (const Side& side : kSides) {
        geometry.*side.value = numberOrDefault(side.key, kDefaultGeometry.*side.value);
    }
    return geometry;
}

void WindowSettings::saveMainWindow(const WindowGeometry& geometry)
{
    for (const Side& side : kSides) {
        setNumber(side.key, geometry.*side.value);
    }
}

BrowserWindowState WindowSettings::loadBrowserWindow() const
{
    constexpr BrowserWindowState kDefaults;
    BrowserWindowState state;
    // Left and top have no default: each stays empty if its text is missing or bad.
    state.left = numberAt(kBrowserLeftKey);
    state.top = numberAt(kBrowserTopKey);
    state.width = numberOrDefault(kBrowserWidthKey, kDefaults.width);
    state.height = numberOrDefault(kBrowserHeightKey, kDefaults.height);
    state.maximized = settings_.value(QLatin1String(kBrowserStateKey)).toString() == QLatin1String(kMaximizedState);
    state.zoom = numberOrDefault(kBrowserZoomKey, kDefaults.zoom);
    return state;
}

void WindowSettings::saveBrowserWindow(const BrowserWindowState& state)
{
    if (state.left && state.top) {
        setNumber(kBrowserLeftKey, *state.left);
        setNumber(kBrowserTopKey, *state.top);
    } else {
        // With either coordinate absent both keys go; otherwise the next load would bring back an
        // earlier place.
        settings_.remove(QLatin1String(kBrowserLeftKey));
        settings_.remove(QLatin1String(kBrowserTopKey));
    }
    setNumber(kBrowserWidthKey, state.width);
    setNumber(kBrowserHeightKey, state.height);
    settings_.setValue(QLatin1String(kBrowserStateKey),
                       QLatin1String(state.maximized ? kMaximizedState : kNormalState));
    setNumber(kBrowserZoomKey, state.zoom);
}

int WindowSettings::pixelsOf(float twips)
{
    // Clamped while still a double, since casting an out-of-range value to int is undefined. Half
    // the int range lets a position and a size be added without overflow.
    constexpr double kLargest = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(std::round(static_cast<double>(twips) / kTwipsPerPixel), -kLargest, kLargest));
}

QString WindowSettings::textOf(float value)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

std::optional<float> WindowSettings::numberAt(const char* key) const
{
    bool isNumber = false;
    const float value = settings_.value(QLatin1String(key)).toString().toFloat(&isNumber);
    // Text such as "inf" can parse as a number, hence the second test.
    if (!isNumber || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

float WindowSettings::numberOrDefault(const char* key, float fallback) const
{
    return numberAt(key).value_or(fallback);
}

void WindowSettings::setNumber(const char* key, float value)
{
    settings_.setValue(QLatin1String(key), textOf(value));
}

} // namespace morvane
