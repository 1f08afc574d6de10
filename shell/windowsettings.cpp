#include "shell/windowsettings.h"

#include "dialog/twips.h"
#include "shell/productname.h"

#include <QSettings>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace morvane {
namespace {

struct Side {
    const char* key;
    float WindowGeometry::*value;
};

constexpr std::array kSides{
    Side{"MainLeft", &WindowGeometry::left},
    Side{"MainTop", &WindowGeometry::top},
    Side{"MainWidth", &WindowGeometry::width},
    Side{"MainHeight", &WindowGeometry::height},
};

const QString kSection = QStringLiteral("Settings");

// The program's per-user settings, opened at the one section every key lives in.
class SettingsSection final : public QSettings {
public:
    SettingsSection()
        : QSettings(productName(), productName())
    {
        beginGroup(kSection);
    }
};

std::optional<float> numberAt(const QSettings& settings, const char* key)
{
    bool isNumber = false;
    const float value = settings.value(QLatin1String(key)).toString().toFloat(&isNumber);
    if (!isNumber || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

float numberOrDefault(const QSettings& settings, const char* key, float fallback)
{
    return numberAt(settings, key).value_or(fallback);
}

bool isMaximized(const QSettings& settings)
{
    return settings.value(QLatin1String(WindowSettings::kBrowserStateKey)).toString()
        == QLatin1String(WindowSettings::kMaximizedState);
}

void setNumber(QSettings& settings, const char* key, float value)
{
    settings.setValue(QLatin1String(key), WindowSettings::textOf(value));
}

} // namespace

WindowGeometry WindowSettings::load()
{
    SettingsSection settings;
    WindowGeometry geometry;
    for (const Side& side : kSides) {
        geometry.*side.value = numberOrDefault(settings, side.key, kDefaultGeometry.*side.value);
    }
    return geometry;
}

void WindowSettings::save(const WindowGeometry& geometry)
{
    SettingsSection settings;
    for (const Side& side : kSides) {
        setNumber(settings, side.key, geometry.*side.value);
    }
}

BrowserWindowState WindowSettings::loadBrowserWindow()
{
    SettingsSection settings;
    constexpr BrowserWindowState kDefaults;
    BrowserWindowState state;
    state.left = numberAt(settings, kBrowserLeftKey);
    state.top = numberAt(settings, kBrowserTopKey);
    state.width = numberOrDefault(settings, kBrowserWidthKey, kDefaults.width);
    state.height = numberOrDefault(settings, kBrowserHeightKey, kDefaults.height);
    state.maximized = isMaximized(settings);
    state.zoom = numberOrDefault(settings, kBrowserZoomKey, kDefaults.zoom);
    return state;
}

void WindowSettings::saveBrowserWindow(const BrowserWindowState& state)
{
    SettingsSection settings;
    if (state.left && state.top) {
        setNumber(settings, kBrowserLeftKey, *state.left);
        setNumber(settings, kBrowserTopKey, *state.top);
    } else {
        settings.remove(QLatin1String(kBrowserLeftKey));
        settings.remove(QLatin1String(kBrowserTopKey));
    }
    setNumber(settings, kBrowserWidthKey, state.width);
    setNumber(settings, kBrowserHeightKey, state.height);
    settings.setValue(QLatin1String(kBrowserStateKey), QLatin1String(state.maximized ? kMaximizedState : kNormalState));
    setNumber(settings, kBrowserZoomKey, state.zoom);
}

int WindowSettings::pixelsOf(float twips)
{
    constexpr double kLargest = std::numeric_limits<int>::max() / 2;
    return static_cast<int>(std::clamp(std::round(static_cast<double>(twips) / kTwipsPerPixel), -kLargest, kLargest));
}

QString WindowSettings::textOf(float value)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

} // namespace morvane
