#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace morvane {

// The program's loaded windows in the order they were loaded. A window leaves the list when it is
// unloaded through the list, or when it is destroyed in any other way.
class WindowRegistry final {
public:
    void add(QWidget* window);

    // The windows still loaded, first loaded first.
    QList<QPointer<QWidget>> loaded() const;

    // Takes `window` off the list and closes it; a window that deletes itself on close is then gone.
    void unload(QWidget* window);

private:
    QList<QPointer<QWidget>> windows_;
};

} // namespace morvane
