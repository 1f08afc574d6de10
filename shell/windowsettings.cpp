#include "shell/windowsettings.h"

#include "shell/productname.h"

#include <QSettings>

#include <array>
#include <charconv>
#include <cmath>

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

float sideOrDefault(const QSettings& settings, const QString& key, float fallback)
{
    bool isNumber = false;
    const float value = settings.value(key).toString().toFloat(&isNumber);
    return isNumber && std::isfinite(value) ? value : fallback;
}

} // namespace

WindowGeometry WindowSettings::load()
{
    QSettings settings(productName(), productName());
    settings.beginGroup(kSection);
    WindowGeometry geometry;
    for (const Side& side : kSides) {
        geometry.*side.value = sideOrDefault(settings, QLatin1String(side.key), kDefaultGeometry.*side.value);
    }
    return geometry;
}

void WindowSettings::save(const WindowGeometry& geometry)
{
    QSettings settings(productName(), productName());
    settings.beginGroup(kSection);
    for (const Side& side : kSides) {
        settings.setValue(QLatin1String(side.key), textOf(geometry.*side.value));
    }
}

QString WindowSettings::textOf(float value)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    return QString::fromLatin1(text.data(), written.ptr - text.data());
}

} // namespace morvane
