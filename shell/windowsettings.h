#pragma once

#include <QString>

namespace morvane {

// A window's place and size in twips, as the saved settings hold them.
struct WindowGeometry {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// The saved geometry of the main window: the per-user settings of application "Morvane",
// section "Settings", one text value per side.
class WindowSettings final {
public:
    static constexpr WindowGeometry kDefaultGeometry{1000, 1000, 6500, 6500};

    // A side that is missing, or whose text is not a finite number, gives its default.
    static WindowGeometry load();
    static void save(const WindowGeometry& geometry);

    // The text a side is saved as: the shortest decimal that reads back as the same number, so a
    // whole number has no fraction.
    static QString textOf(float value);
};

} // namespace morvane
