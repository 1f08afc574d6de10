/*
 * Lists windows through guarded pointers that turn null when a window is destroyed; loaded() skips
 * those entries and unload() removes them.
 */
#include "shell/window/windowregistry.h"

namespace morvane {

void WindowRegistry::add(QWidget* window)
{
    windows_.append(window);
}

QList<QPointer<QWidget>> WindowRegistry::loaded() const
{
    QList<QPointer<QWidget>> live;
    for (const QPointer<QWidget>& window : windows_) {
        if (window) {
            live.append(window);
        }
    }
    return live;
}

void WindowRegistry::unload(QWidget* window)
{
    // Removed before close(), so code run by the closing no longer finds it listed.
    windows_.removeIf([window](const QPointer<QWidget>& listed) { return listed.isNull() || listed == window; });
    window->close();
}

} // namespace morvane
