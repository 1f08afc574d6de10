#pragma once

#include <QKeySequence>
#include <QMenu>
#include <QString>

#include <functional>
#include <vector>

class QWebEngineContextMenuRequest;
class QWebEnginePage;

namespace morvane {

// One of the window's own steps, which the page's context menu offers as the window's buttons and
// keys do it.
struct WindowStep {
    QString text;
    QKeySequence keys;
    bool enabled;
    std::function<void()> take;
};

// The page's context menu, with only what works in this viewer: where the reader points at the page
// itself, the window's steps (Back, Forward, Reload); else copying what is pointed at (the
// selection, a link's address, a picture or its address), or the editing of a form's text field.
// Saving, the page's source and new windows are not offered: the viewer has none of them.
class PageMenu final : public QMenu {
    Q_OBJECT

public:
    // `page` must outlive the menu, which deletes itself once closed; `window` shows it.
    PageMenu(QWebEnginePage* page, const QWebEngineContextMenuRequest& request, const std::vector<WindowStep>& steps,
             QWidget* window);

    // Screen readers walk a program's windows from the window down, and a popup menu is no part
    // of any window unless a control lists it, as a tool button lists its own. Windows of
    // `windowClass` list the page's menu among their parts while it is open. Call before the
    // first such window is shown.
    static void listInWindowsOf(const QMetaObject& windowClass);

private:
    void addWindowSteps(const std::vector<WindowStep>& steps);
    void addEngineActions(QWebEnginePage* page, const QWebEngineContextMenuRequest& request);
};

} // namespace morvane
