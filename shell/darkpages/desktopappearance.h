#pragma once

#include <optional>

class QDBusConnection;
class QPalette;

namespace morvane {

// Whether the desktop asks programs for dark colours: the freedesktop appearance setting
// "color-scheme" as the desktop's settings portal on the session bus `bus` gives it, else, where
// no portal answers or it states no preference, whether `palette`, the one the desktop gives the
// program's windows, has light text on a dark ground.
bool desktopPrefersDark(const QDBusConnection& bus, const QPalette& palette);

// The portal's part of it alone: dark or light, or nothing where no portal answers, it does not
// know the setting or the desktop states no preference.
std::optional<bool> portalPrefersDark(const QDBusConnection& bus);

} // namespace morvane
